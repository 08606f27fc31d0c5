/// The window after a won game: the level, a tree for the stars, the score and the water this win
/// brings to the next desert's pool. Next sends the water to the map and opens the next level (or says
/// why it cannot); back returns to the map. The back key acts as back.
#pragma once

#include "LevelManager.h"
#include "UIBaseWindow.h"
#include "UIComponentButton.h"
#include "UIGo2ParentBase.h"
#include "engine/event/Event.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

class MapScreen;

/// The settlement window.
class SettlementWindow : public UIBaseWindow, public UIGo2ParentBase {
public:
    /// Panel size before the screen's scale.
    static constexpr float PANEL_WIDTH = 960;
    static constexpr float PANEL_HEIGHT = 726;
    /// The event the magic-tree tutorial raises when it ends.
    static constexpr const char* EVENT_NEXT_LEVEL = "EventNextLevel";
    /// Name of the flying copy of the water number in the running scene.
    static constexpr const char* FLYING_WATER_NAME = "SettlementFlyingWater";
    /// Lead time of the flying water number before the drop starts.
    static constexpr float FLY_LEAD_TIME = 0.5f;

    /// `water`: drops this win adds to the next desert's pool (0 or less: none).
    static engine::RefPtr<SettlementWindow> create(const LevelResult& result, int water);
    bool init(const LevelResult& result, int water);
    ~SettlementWindow() override;

    /// What the won game does next: the window over the running scene with its tutorial, then the map
    /// rises. A result without a level is reported and shows nothing.
    static void showAfterWin(const LevelResult& result, int water);

    /// Starts the water-tip tutorial when it is due; whether it was shown.
    bool createTutorial();
    /// Sends the water and goes on to the next level (or explains why not).
    void nextButtonCallback();
    /// Sends the water and returns to the map.
    void cancelButtonCallback();
    /// The back key: the same as back while the window is shown.
    bool go2Parent() override;
    /// The magic-tree tutorial has ended: the oasis window when the win also greened the desert, else
    /// the next level when next was chosen.
    void nextLev(engine::EventCustom* event);
    /// Ends the water's way: the map may turn the desert green.
    void changeGreen();
    /// The water number flies to the map's pool.
    void waterNumFly();
    /// The first water that makes a desert's magic tree grow: the tree's tutorial, then the drop.
    void createMagicTreeDevelop();
    /// Touches reach the window only while it is shown; once hidden they pass to the map.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    int getLevel() const { return level_; }
    int getWater() const { return water_; }
    int getStars() const { return stars_; }
    bool isNextChosen() const { return nextChosen_; }
    UIComponentButton* getNextButton() const { return nextButton_.get(); }
    UIComponentButton* getBackButton() const { return backButton_.get(); }
    engine::Label* getTitleLabel() const { return titleLabel_.get(); }
    engine::Label* getLevelLabel() const { return levelLabel_.get(); }
    engine::Label* getScoreCaption() const { return scoreCaption_.get(); }
    engine::Label* getScoreLabel() const { return scoreLabel_.get(); }
    /// Null when the win brings no water.
    engine::Label* getWaterCaption() const { return waterCaption_.get(); }
    engine::Label* getWaterNumLabel() const { return waterNumLabel_.get(); }
    /// The copy that flies to the pool; null until the water flies.
    engine::Label* getFlyingWaterLabel() const { return flyingWaterLabel_.get(); }
    /// Null unless the game earned three stars.
    engine::Sprite* getGlow() const { return glow_.get(); }
    engine::Sprite* getTree() const { return tree_.get(); }
    const char* getDescription() const override { return "SettlementWindow"; }

private:
    SettlementWindow() = default;

    bool addTexts(const LevelResult& result);
    void addPictures(int stars);
    bool addButtons();
    /// Adds the flying copy when there is water to fly and a pool to fly to; its lead time.
    float prepareFlyingWater(MapScreen* map);
    /// Hides the panel; touches and the back key go to what is below from now on.
    void hideForMap();
    int getDesert() const { return (level_ - 1) / LevelManager::LEVELS_PER_DESERT + 1; }
    /// The last level of the last desert.
    int getLastLevel() const;
    /// The water number's world position with the panel at rest (the water tip's base point).
    engine::Vec2 getWaterNumRestWorldPos() const;
    /// Opens the level window of the next level over the running scene.
    void openNextLevelWindow();

    engine::RefPtr<UIComponentButton> nextButton_;
    engine::RefPtr<UIComponentButton> backButton_;
    int level_ = 0;
    bool nextChosen_ = false;
    int water_ = 0;
    engine::RefPtr<engine::Label> waterNumLabel_;
    engine::RefPtr<engine::Label> flyingWaterLabel_;
    engine::Vec2 waterDropPos_;
    engine::RefPtr<engine::EventListenerCustom> nextLevelListener_;

    int stars_ = 0;
    bool nextLevStarted_ = false;
    /// Set once the window hid to wait for the magic tree.
    bool treeDeveloping_ = false;
    engine::RefPtr<engine::Label> titleLabel_;
    engine::RefPtr<engine::Label> levelLabel_;
    engine::RefPtr<engine::Label> scoreCaption_;
    engine::RefPtr<engine::Label> scoreLabel_;
    engine::RefPtr<engine::Label> waterCaption_;
    engine::RefPtr<engine::Sprite> glow_;
    engine::RefPtr<engine::Sprite> tree_;
};
