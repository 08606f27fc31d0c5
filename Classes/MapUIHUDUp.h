/// The map's top bar: the lives button (life count and the time to the next life) and the gold button
/// (the balance). The lives and purchase windows make a non-interactive copy that shows only the gold.
#pragma once

#include "MapUIHUDUpButton.h"
#include "engine/scene/Node.h"

/// The top bar of the map.
class MapUIHUDUp : public engine::Node {
public:
    /// Seconds the gold button slides and the lives button waits before it grows.
    static constexpr float SLIDE_SECONDS = 0.2f;

    /// An interactive bar follows the lives windows' show and hide notices; the other has its buttons off.
    static engine::RefPtr<MapUIHUDUp> create(bool interactive);
    bool init(bool interactive);
    ~MapUIHUDUp() override;
    /// Sizes the bar for the screen and puts its buttons in place (scale (18r - 2) / 30).
    void layout();

    /// Brings the lives button back and slides the gold button to its own place.
    void showSeedAnimation();
    /// Hides the lives button and slides the gold button into its place.
    void hideSeedAnimation();
    /// Only the gold, in the lives button's place and without its plus sign.
    void uiDisplayOnlyGold();

    /// Lives button tapped: the lives window that matches the lives now.
    void onBtnPurchaseSeedCallback();
    /// Gold button tapped: the gold shop.
    void onBtnPurchaseGoldCallback();

    void onEnergyCountChanged(engine::Ref* object);
    /// Object: the seconds to the next life.
    void onEnergyTimeChanged(engine::Ref* object);
    /// Object: show (true) or hide (false) the lives button.
    void onEventAnimationShowSeedCallback(engine::Ref* object);
    /// Object: show or hide both buttons.
    void onEventAnimationShowSeedAndGoldCallback(engine::Ref* object);
    void onEventGoldNumberChangedCallback(engine::Ref* object);

    MapUIHUDUpButton* getLivesButton() const { return lives_.get(); }
    MapUIHUDUpButton* getGoldButton() const { return gold_.get(); }
    float getRowY() const { return rowY_; }
    float getLivesX() const { return livesX_; }
    float getGoldX() const { return goldX_; }
    float getScaleK() const { return k_; }
    bool isInteractive() const { return interactive_; }

    const char* getDescription() const override { return "MapUIHUDUp"; }

private:
    engine::RefPtr<MapUIHUDUpButton> makeButton(const char* icon);

    engine::RefPtr<MapUIHUDUpButton> gold_;
    engine::RefPtr<MapUIHUDUpButton> lives_;
    float rowY_ = 0;
    float livesX_ = 0;
    float goldX_ = 0;
    float k_ = 1;
    bool interactive_ = false;
};
