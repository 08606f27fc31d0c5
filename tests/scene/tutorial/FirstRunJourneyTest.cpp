// The first run of the game by touches only: the map's instructions, the first level opened through
// their hole, the how-to-play tip over the first game, level 1 won with its shipped solution, the
// settlement's water tip, the level-order tip back on the map; and a second start of the same data
// that shows none of them again (only the step counter's tip, due at the second game).
#include <gtest/gtest.h>

#include "AudioCues.h"
#include "ExitWindow.h"
#include "GameConfigManager.h"
#include "GamePlayScene.h"
#include "LevelManager.h"
#include "MapLayer.h"
#include "MapLevelButton.h"
#include "MapLevelWindow.h"
#include "SecureMapStorageUtils.h"
#include "SettlementWindow.h"
#include "TutorialLayer.h"
#include "TutorialManager.h"
#include "UIGameSetting.h"
#include "UILayer.h"
#include "UserInfoManager.h"
#include "WorldManager.h"
#include "engine/app/Director.h"
#include "support/CardTableHarness.h"

namespace {

using engine::Vec2;

/// The running tutorial layers anywhere in the scene.
void findTutorials(engine::Node* node, std::vector<TutorialLayer*>& found) {
    for (const auto& child : node->getChildren()) {
        if (auto* t = dynamic_cast<TutorialLayer*>(child.get()); t && !t->isEnding()) found.push_back(t);
        findTutorials(child.get(), found);
    }
}

class FirstRunJourneyTest : public zvtest::CardTableHarness {
protected:
    void SetUp() override {
        CardTableHarness::SetUp();
        if (HasFatalFailure()) return;
        zvtest::markTutorialsShown(false);
        ASSERT_TRUE(UserInfoManager::getInstance()->initialize());
        UserInfoManager::getInstance()->setEnergyValue(10);
        WorldManager::getInstance()->parse(zvtest::shippedWorldsJson({{20, 20, 20, 20}}));

        // The shipped level 1 and its solution; level 2 is the same deal.
        zvtest::ShippedLevel level;
        ASSERT_TRUE(zvtest::readShippedLevel(1, level));
        ASSERT_TRUE(zvtest::parseSolution(level.solution, solution_));
        zvtest::LevelFileOptions options;
        options.optimalMoves = level.optimalMoves;
        options.gidBase = 0;
        writeLevels({1, 2}, level.deal, options);
    }

    std::vector<TutorialLayer*> tutorials() const {
        std::vector<TutorialLayer*> found;
        findTutorials(scene(), found);
        return found;
    }
    /// Waits up to `limit` seconds for a tutorial whose shown step has the text key.
    TutorialLayer* waitForStep(const std::string& textKey, float limit) {
        for (float t = 0; t < limit; t += 0.1f) {
            for (TutorialLayer* layer : tutorials())
                if (layer->getCurrentStep().text == textKey && layer->getPopupWindow()->isVisible() &&
                    layer->getOpacity() == 255)
                    return layer;
            advance(0.1f);
        }
        return nullptr;
    }
    /// Waits until the step's button has faded in, then taps it.
    void tapStepButton(TutorialLayer* layer) {
        UIComponentButton* button = layer->getPopupWindow()->getButton();
        ASSERT_TRUE(button->isVisible());
        for (float t = 0; t < 8 && !button->getTouchListener()->isEnabled(); t += 0.1f) advance(0.1f);
        ASSERT_TRUE(button->getTouchListener()->isEnabled()) << "the button answers once it has faded in";
        advance(0.6f);
        tapCentre(button);
    }
    static Vec2 centreOf(engine::Node* node) {
        const engine::Size s = node->getContentSize();
        return node->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
    }
    MapLevelButton* levelButton(int level) const {
        return dynamic_cast<MapLevelButton*>(
            map_->getWorld(1)->getTileMap()->getChildByName("level_" + std::to_string(level)));
    }
    /// The map's level button, then start in the level window.
    void openAndStart(int level) {
        tap(centreOf(levelButton(level)));
        advance(1.0f);
        MapLevelWindow* window = findOpenWindow<MapLevelWindow>();
        ASSERT_TRUE(window);
        tapCentre(window->getStartButton());
        advance(0.5f);
    }
    /// The play scene with the wall clock following the frames (a card ignores a second touch within
    /// 200 ms of wall-clock time).
    void startGameProcess() {
        zvtest::PlaySceneOptions start;
        start.gameTimeClock = true;
        buildPlayScene(start);
    }

    std::vector<zvtest::SolutionStep> solution_;
};

TEST_F(FirstRunJourneyTest, TheFirstTutorialsRunWhereTheyBelongAndNeverAgain) {
    startGameProcess();
    ASSERT_TRUE(map_);
    auto* manager = TutorialManager::getInstance();

    // The map: welcome, then the level buttons shown through their holes with the hand.
    TutorialLayer* welcome = waitForStep("tutorial_dreamland", 4);
    ASSERT_TRUE(welcome);
    EXPECT_EQ(welcome->getActionID(), TutorialManager::ACTION_LEV_INST);
    EXPECT_EQ(welcome->getParent(), findHudLayer());
    tapStepButton(welcome);
    TutorialLayer* aim = waitForStep("tutorial_aim", 3);
    ASSERT_TRUE(aim);
    ASSERT_EQ(aim->getTouchableArea().size(), 25u);
    EXPECT_TRUE(aim->getTouchableArea()[0].containsPoint(centreOf(levelButton(1))))
        << "the first hole lies on level 1";
    advance(4.0f);
    EXPECT_TRUE(aim->getHand()->isVisible());
    EXPECT_GT(aim->getHand()->getOpacity(), 0);
    // A tap outside the holes is swallowed.
    tap(Vec2(360, map_->getMapBottom() + 700));
    advance(0.5f);
    EXPECT_FALSE(findOpenWindow<MapLevelWindow>());
    EXPECT_FALSE(aim->isEnding());

    // Level 1 through its hole: the tap reaches the button and ends the tutorial.
    openAndStart(1);
    EXPECT_TRUE(tutorials().empty());
    EXPECT_EQ(manager->getCount(TutorialManager::COUNT_ENTER_GAME), 1);

    // The first game: the settings gear unfolds and explains its how-to-play toggle.
    TutorialLayer* howTo = waitForStep("tutorial_how_to_play", 4);
    ASSERT_TRUE(howTo);
    EXPECT_EQ(howTo->getActionID(), TutorialManager::ACTION_HOW_TO_PLAY);
    auto* gear = dynamic_cast<UIGameSetting*>(howTo->getParent());
    ASSERT_TRUE(gear);
    EXPECT_TRUE(gear->isOpen());
    ASSERT_EQ(howTo->getTouchableArea().size(), 1u);
    DualFacesButton* toggle = gear->getSettingWindow()->getHow2PlayButton();
    EXPECT_TRUE(howTo->getTouchableArea()[0].containsPoint(toggle->convertToWorldSpace(
        Vec2(toggle->getContentSize().width / 2, toggle->getContentSize().height / 2))))
        << "the hole lies on the how-to-play toggle";
    advance(0.5f);
    ASSERT_TRUE(howTo->isTapAnywhere());
    // Any tap ends it and also reaches the panel, which folds.
    tap(Vec2(360, 640));
    advance(0.5f);
    EXPECT_TRUE(tutorials().empty());
    EXPECT_FALSE(gear->isOpen());

    // Level 1, played to a win with its solution.
    playSolution(solution_);
    ASSERT_EQ(state(), FSM_STATE_GAME_WIN);

    // The settlement shows the water the win brings, and explains it.
    TutorialLayer* water = waitForStep("tutorial_water_drop", 6);
    ASSERT_TRUE(water);
    auto* settlement = dynamic_cast<SettlementWindow*>(water->getParent());
    ASSERT_TRUE(settlement);
    EXPECT_GT(settlement->getWater(), 0);
    tapStepButton(water);
    advance(0.5f);
    EXPECT_TRUE(tutorials().empty());

    // Back to the map: the level order is explained, and the map music waits for its end.
    clearSounds();
    tapCentre(settlement->getBackButton());
    TutorialLayer* order = waitForStep("tutorial_lev_order", 4);
    ASSERT_TRUE(order);
    EXPECT_EQ(order->getActionID(), TutorialManager::ACTION_LEV_ORDER);
    EXPECT_EQ(playsOf(AudioCues::MAP_MUSIC), 0u);
    tapStepButton(order);
    advance(0.5f);
    EXPECT_TRUE(tutorials().empty());
    EXPECT_EQ(playsOf(AudioCues::MAP_MUSIC), 1u);
    advance(6.0f);

    // A second start of the same data: the settings are read again from the store.
    engine::Director::getInstance()->replaceScene(engine::Scene::create().get());
    advance(0.1f);
    SecureMapStorageUtils::destroyInstance();
    LevelManager::getInstance()->reset();
    LevelManager::getInstance()->initialize();
    map_ = nullptr;
    table_ = nullptr;
    startGameProcess();
    ASSERT_TRUE(map_);
    advance(4.0f);
    EXPECT_TRUE(tutorials().empty()) << "the map's tutorials were shown once";

    // The second game explains the move counter (its tip is due now); the how-to-play one is not shown.
    openAndStart(2);
    TutorialLayer* steps = waitForStep("tutorial_step", 4);
    ASSERT_TRUE(steps);
    EXPECT_EQ(manager->getCount(TutorialManager::COUNT_ENTER_GAME), 2);
    EXPECT_EQ(tutorials().size(), 1u);
    ASSERT_EQ(steps->getHoles()->getChildren().size(), 1u);
    UILayer* hud = findHudLayer();
    ASSERT_TRUE(hud);
    advance(1.0f);
    EXPECT_TRUE(steps->getHoles()->getChildren()[0]->getBoundingBox().containsPoint(
        hud->getGameUIHUDUp()->getMoveElement()->getMoveLabWorldPos()))
        << "the hole lies on the move counter";
    tap(Vec2(360, 640));
    advance(0.5f);
    EXPECT_TRUE(tutorials().empty());
    for (const char* key :
         {TutorialManager::KEY_LEV_INST, TutorialManager::KEY_HOW_TO_PLAY, TutorialManager::KEY_WATER_DRIP,
          TutorialManager::KEY_LEV_ORDER, TutorialManager::KEY_STEP})
        EXPECT_FALSE(manager->isTutorialPending(key)) << key;
}

TEST_F(FirstRunJourneyTest, TheBackKeyDuringTheHowToPlayTipFoldsThePanelAndTakesTheTipWithIt) {
    GameConfigManager::getInstance()->setItem(TutorialManager::KEY_LEV_INST, "NO");
    startGameProcess();
    advance(1.0f);
    openAndStart(1);
    TutorialLayer* howTo = waitForStep("tutorial_how_to_play", 4);
    ASSERT_TRUE(howTo);
    auto* gear = dynamic_cast<UIGameSetting*>(howTo->getParent());
    ASSERT_TRUE(gear);
    key(6);
    advance(0.2f);
    EXPECT_FALSE(gear->isOpen()) << "the open panel answers the back key first";
    EXPECT_TRUE(tutorials().empty()) << "no overlay stays without the panel it explains";
    EXPECT_FALSE(findOpenWindow<ExitWindow>());
    // The next back key is the table's again, once the deal is done.
    for (int i = 0; i < 100 && state() != FSM_STATE_STABLE; ++i) advance(0.05f);
    key(6);
    advance(0.5f);
    EXPECT_TRUE(findOpenWindow<ExitWindow>());
}

}  // namespace
