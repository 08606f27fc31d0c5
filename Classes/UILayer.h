/// The HUD layer of the play scene ("UILayer"): it holds the map's bars and the in-game bars, slides
/// one set out and the other in when a game starts or ends, and starts the tutorials that belong to
/// those moments. The card table talks to the in-game bars through it.
#pragma once

#include <string>
#include <vector>

#include "CardTableHUD.h"
#include "HUDComponents.h"
#include "MapHUD.h"
#include "MapUIHUDDown.h"
#include "MapUIHUDUp.h"
#include "engine/scene/Scene.h"

/// The HUD layer; its bars are made once and only slide.
class UILayer : public engine::Layer, public CardTableHUD, public MapHUD {
public:
    /// Seconds a bar takes to travel its own height.
    static constexpr float SLIDE_SECONDS_PER_HEIGHT = 0.25f;

    ENGINE_CREATE_FUNC(UILayer)
    /// Makes the five bars parked off screen, starts the first map tutorial and names the layer.
    bool init() override;
    /// Remembers the tutorial base point, slides the map bars in and announces "event_user_info_updated".
    void onEnter() override;
    /// Lays every bar out for the screen and puts the set in use at its edges (run again whenever the
    /// screen changes shape).
    void layout();
    /// True from showGameUI until showMapUI.
    bool isGameUIShown() const { return gameBarsShown_; }

    virtual MapUIHUDUp* getMapUIHUDUp() const { return mapUp_.get(); }
    virtual MapUIHUDDown* getMapUIHUDDown() const { return mapDown_.get(); }
    virtual GameUIHUDUp* getGameUIHUDUp() const { return gameUp_.get(); }
    virtual GameUIHUDDown* getGameUIHUDDown() const { return gameDown_.get(); }
    virtual MapUIRight* getMapUIRight() const { return mapRight_.get(); }

    /// Map bars out, game bars in, the right panel hidden; then the tutorials of a new game.
    void showGameUI() override;
    /// Game bars out, map bars in, the right panel shown.
    void showMapUI() override;
    /// Refreshes every desert of the right panel.
    void updateAllRightData() override;
    /// Refreshes one desert of the right panel.
    void updateRightData(int index) override;

    /// The tutorial starters; each answers whether its tutorial was shown. The level instructions.
    bool createTutorial();
    /// The step counter, pointing at the move counter.
    bool createStepTutorial();
    bool createMagicTreeTutorial() override;
    /// When not shown, the map music starts instead.
    bool createLevOrderTutorial() override;
    /// Where the step-counter tutorial points: the move counter as it stands when the bar is shown.
    const engine::Vec2& getTutorialBasePoint() const { return tutorialBasePoint_; }

    // What the card table asks of the in-game bars.
    void onGameBegin() override;
    void showAndHideButtons(const std::vector<std::string>& show,
                            const std::vector<std::string>& hide) override;
    bool isButtonActive(const std::string& name) const override;
    void setLevel(int level) override;
    int getLevel() const override;
    void addMove(int count) override;
    int getMoveCount() const override;
    void addScore(int delta, bool immediately) override;
    int getCurrentScore() const override;
    void startTiming() override;
    void stopTiming() override;
    int getElapsedSeconds() const override;

    const char* getDescription() const override { return "UILayer"; }

private:
    /// Slides the leaving pair out and then the arriving pair in.
    void swapBars(engine::Node* leavingTop, engine::Node* leavingBottom, engine::Node* arrivingTop,
                  engine::Node* arrivingBottom);
    /// The step-counter tutorial's base point: one bar height below the move counter in place.
    engine::Vec2 getStepTutorialBasePoint() const;
    /// Loads and starts a tutorial when it is still to be shown.
    bool startTutorial(const std::string& key, int actionId);

    engine::RefPtr<MapUIHUDUp> mapUp_;
    engine::RefPtr<MapUIHUDDown> mapDown_;
    engine::RefPtr<MapUIRight> mapRight_;
    engine::RefPtr<GameUIHUDUp> gameUp_;
    engine::RefPtr<GameUIHUDDown> gameDown_;
    engine::Vec2 tutorialBasePoint_;
    bool gameBarsShown_ = false;
};
