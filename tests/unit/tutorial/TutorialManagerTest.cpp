// The tutorial manager without a renderer: once-only flags, counters, the eight scripts and the way a
// tutorial starts (or is skipped without spending its flag).
#include <gtest/gtest.h>

#include "GameConfigManager.h"
#include "SecureMapStorageUtils.h"
#include "TutorialManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "support/HeadlessApp.h"

namespace {

using engine::Vec2;

/// A presentation that records what its starter asked of it.
class FakeScreen : public engine::Node, public TutorialScreen {
public:
    // Supplies the create() that the factories in the last two tests call.
    ENGINE_CREATE_FUNC(FakeScreen)
    engine::Node* getScreenNode() override { return this; }
    void setActionID(int id) override { actionId = id; }
    int getActionID() const override { return actionId; }
    void setPlayMapAudio(bool play) override { mapAudio = play; }
    bool getPlayMapAudio() const override { return mapAudio; }
    // Only counts the calls and pops no step, so started tells how often startTutorial asked for
    // the first step.
    void nextStepHandler() override { ++started; }
    int actionId = 0;
    bool mapAudio = false;
    int started = 0;
};

// The manager is a singleton, so whatever one test leaves in it would reach the next. The fixture
// therefore puts the store, the screen factory, the configuration and the base point back to a
// known state before each test.
class TutorialManagerTest : public zvtest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Drops the store object, so its next use builds a new one. This alone does not forget a
        // spent flag: the first test makes the same call and still finds its flag spent.
        SecureMapStorageUtils::destroyInstance();
        TutorialScreen::setFactory(nullptr);
        // Replaces the manager's configuration as a whole. Tests that count steps rely on starting
        // with none loaded.
        manager()->getTutorialConfig() = TutorialConfig();
        // One test moves the base point to (120, 900), so it has to return to the origin here.
        manager()->setBasePos(Vec2());
    }
    void TearDown() override {
        // The factory is static and would otherwise go on making FakeScreens for tests that expect
        // none.
        TutorialScreen::setFactory(nullptr);
        SecureMapStorageUtils::destroyInstance();
        HeadlessTest::TearDown();
    }
    static TutorialManager* manager() { return TutorialManager::getInstance(); }
    // Drains the manager: it pops until popTutorialStep returns false, so a second call in a row
    // gives an empty list. Loops over several scripts need this, since a loader adds to what is
    // still loaded.
    static std::vector<TutorialStep> popAll() {
        std::vector<TutorialStep> steps;
        TutorialStep step;
        while (manager()->popTutorialStep(step)) steps.push_back(step);
        return steps;
    }
};

// isTutorialPending only looks, while isShowTutorial answers and spends the flag in the same call.
// The order of the checks matters: pending is asked first, the one true answer from isShowTutorial
// stores "NO", and from then on both say false.
TEST_F(TutorialManagerTest, EachFlagAllowsItsTutorialOnceAndIsThenStoredAsNo) {
    for (const char* key : {TutorialManager::KEY_LEV_INST, TutorialManager::KEY_HOW_TO_PLAY}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(manager()->isTutorialPending(key));
        EXPECT_TRUE(manager()->isShowTutorial(key));
        EXPECT_EQ(GameConfigManager::getInstance()->getItem(key), "NO");
        EXPECT_FALSE(manager()->isTutorialPending(key));
        EXPECT_FALSE(manager()->isShowTutorial(key));
    }
    // A flag is kept in the store: a fresh start reads it again.
    SecureMapStorageUtils::destroyInstance();
    // The loop spent KEY_LEV_INST and never touched KEY_STEP, so rebuilding the store must neither
    // revive the first nor spend the second.
    EXPECT_FALSE(manager()->isShowTutorial(TutorialManager::KEY_LEV_INST));
    EXPECT_TRUE(manager()->isShowTutorial(TutorialManager::KEY_STEP));
}

TEST_F(TutorialManagerTest, MarkingAllShownSpendsEveryOnceOnlyFlagAndNoCounter) {
    // Raises one counter beforehand, so that a reset to 0 would show as well as an unwanted
    // increase.
    manager()->addCount(TutorialManager::COUNT_LOST_GAME);
    manager()->markAllShown();
    // The keys are written out instead of taken from the constants, which pins the names under
    // which players' flags are stored.
    for (const char* key :
         {"tutorialLevInst", "tutorialStep", "tutorialWaterDrip", "tutorialMagicTree", "tutorialLevOrder",
          "tutorialEnergyDeduction", "tutorialTryNextLevel", "tutorialHow2Play"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(manager()->isShowTutorial(key));
    }
    EXPECT_EQ(manager()->getCount(TutorialManager::COUNT_LOST_GAME), 1);
    EXPECT_EQ(manager()->getCount(TutorialManager::COUNT_ENTER_GAME), 0);
}

TEST_F(TutorialManagerTest, AnEmptyFlagKeyIsReported) {
    // Has to exist before the call below, or the report would not be recorded.
    engine::AssertionCapture capture;
    manager()->isShowTutorial("");
    // Fatal on purpose: the next line reads the first record, which needs a non-empty list.
    ASSERT_TRUE(capture.has("isShowTutorial"));
    EXPECT_EQ(capture.records()[0].file, "Classes/TutorialManager.cpp");
}

TEST_F(TutorialManagerTest, CountersStartAtZeroAndRiseByOne) {
    EXPECT_EQ(manager()->getCount(TutorialManager::COUNT_ENTER_GAME), 0);
    manager()->addCount(TutorialManager::COUNT_ENTER_GAME);
    manager()->addCount(TutorialManager::COUNT_ENTER_GAME);
    EXPECT_EQ(manager()->getCount(TutorialManager::COUNT_ENTER_GAME), 2);
    // A counter lies in the same store as the flags, as decimal text under its own key.
    EXPECT_EQ(GameConfigManager::getInstance()->getItem(TutorialManager::COUNT_ENTER_GAME), "2");
    EXPECT_EQ(manager()->getCount(TutorialManager::COUNT_LOST_GAME), 0);
}

TEST_F(TutorialManagerTest, EveryScriptHandsOutItsStepsInOrder) {
    struct Case {
        const char* name;
        // Takes no arguments, so a loader that needs one, such as loadHowToPlayConfig, is wrapped
        // in a lambda with its value fixed.
        std::function<void()> load;
        std::vector<std::string> texts;
        // Must have as many entries as texts, because the loop uses one index for both and
        // compares only the size of texts with the steps.
        std::vector<int> kinds;
    };
    const std::vector<Case> cases = {
        {"level instructions",
         [] { manager()->loadLevInst(); },
         {"tutorial_dreamland", "tutorial_aim"},
         {1, 1}},
        {"step counter", [] { manager()->loadStepTutorialConfig(); }, {"tutorial_step"}, {2}},
        {"water drop", [] { manager()->loadWaterTipConfig(); }, {"tutorial_water_drop"}, {1}},
        {"magic tree", [] { manager()->loadMagicTreeConfig(); }, {"tutorial_big_tree"}, {1}},
        {"level order", [] { manager()->loadLevOrderConfig(); }, {"tutorial_lev_order"}, {1}},
        {"life deduction",
         [] { manager()->loadLoseGameConfig(); },
         {"tutorial_energy_deduction", "tutorial_energy_resume"},
         {3, 4}},
        {"try next", [] { manager()->loadTryNextLevConfig(); }, {"tutorial_try_next"}, {4}},
        {"how to play", [] { manager()->loadHowToPlayConfig(0.8f); }, {"tutorial_how_to_play"}, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.load();
        const auto steps = popAll();
        // Stops the whole test on a wrong count, since the loop below would otherwise index past
        // the expected texts.
        ASSERT_EQ(steps.size(), c.texts.size());
        for (size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].text, c.texts[i]);
            EXPECT_EQ(steps[i].kind, c.kinds[i]);
            EXPECT_FALSE(steps[i].openAreas.empty()) << "every step opens a hole";
        }
        TutorialStep none;
        // Asking again after the list has run dry must keep returning false.
        EXPECT_FALSE(manager()->popTutorialStep(none));
    }
}

TEST_F(TutorialManagerTest, TheLevelInstructionsOpenTheTwentyFiveLevelButtons) {
    // The starting x of 7 must become 0, which shows that this script sets its own base point
    // instead of using the caller's.
    manager()->setBasePos(Vec2(7, 7));
    manager()->loadLevInst();
    EXPECT_GT(manager()->getBasePos().y, 0) << "above the map's bottom bar";
    EXPECT_EQ(manager()->getBasePos().x, 0);
    const auto steps = popAll();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_FLOAT_EQ(steps[0].stepDelay, 2.3f);
    EXPECT_EQ(steps[0].entrance, 1);
    EXPECT_TRUE(steps[0].buttonShown);
    EXPECT_EQ(steps[0].buttonText, "button_next");
    EXPECT_FALSE(steps[1].buttonShown);
    EXPECT_TRUE(steps[1].handShown);
    ASSERT_EQ(steps[1].openAreas.size(), 25u);
    for (const OpenArea& a : steps[1].openAreas) {
        EXPECT_TRUE(a.touchable);
        EXPECT_EQ(a.mask, "res/tutorial/level_mask.png");
    }
    // The first and last holes lie in the same row, y = 90, with x running from 45 to 585.
    EXPECT_EQ(steps[1].openAreas.front().position, Vec2(45, 90));
    EXPECT_EQ(steps[1].openAreas.back().position, Vec2(585, 90));
}

// Unlike the level instructions, the step counter script leaves the base point alone, so a caller
// has to set it before loading.
TEST_F(TutorialManagerTest, ScriptsLoadedOverTheCallersBasePointKeepIt) {
    manager()->setBasePos(Vec2(120, 900));
    manager()->loadStepTutorialConfig();
    EXPECT_EQ(manager()->getBasePos(), Vec2(120, 900));
    const auto steps = popAll();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_FLOAT_EQ(steps[0].tapAnywhereDelay, 0.8f);
    EXPECT_FLOAT_EQ(steps[0].stepDelay, 1.26f);
}

// Loaders append and do not clear. The life deduction script gives steps 0 and 1, so the try-next
// step comes out at index 2.
TEST_F(TutorialManagerTest, TheTryNextScriptFollowsWhatIsStillLoaded) {
    manager()->loadLoseGameConfig();
    manager()->loadTryNextLevConfig();
    const auto steps = popAll();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].text, "tutorial_energy_deduction");
    EXPECT_EQ(steps[2].text, "tutorial_try_next");
}

TEST_F(TutorialManagerTest, HowToPlayMirrorsForTheLeftHand) {
    struct Case {
        const char* habit;
        float popupX, arrowX;
        bool flipX;
    };
    // Only the x values and the flip depend on the hand; the y values stay 380 and 0. The left
    // values are not the right ones negated: the popup goes from 80 to -110 and the arrow from
    // -630 to -430.
    for (const Case& c : {Case{"right", 80, -630, false}, Case{"left", -110, -430, true}}) {
        SCOPED_TRACE(c.habit);
        GameConfigManager::getInstance()->setItem("game_config_hand_habit", c.habit);
        // Confirms that the stored setting reaches the getter, so a failure further down points to
        // the script. The habit is set before loading because the positions are checked on the
        // loaded step.
        ASSERT_EQ(GameConfigManager::getInstance()->getHandHabit(), c.habit);
        manager()->loadHowToPlayConfig(0.5f);
        const auto steps = popAll();
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].position, Vec2(c.popupX, 380));
        EXPECT_EQ(steps[0].arrowPosition, Vec2(c.arrowX, 0));
        EXPECT_EQ(steps[0].arrowFlipX, c.flipX);
        EXPECT_FLOAT_EQ(steps[0].scale, 0.5f);
        ASSERT_EQ(steps[0].openAreas.size(), 1u);
        // The argument 0.5 must arrive both as the step's scale and as the hole's factor, while
        // the hole's own scale is expected to be 0.24.
        EXPECT_FLOAT_EQ(steps[0].openAreas[0].factor, 0.5f);
        EXPECT_FLOAT_EQ(steps[0].openAreas[0].scale, 0.24f);
    }
}

TEST_F(TutorialManagerTest, WithoutALayerATutorialIsSkippedAndItsFlagKept) {
    engine::AssertionCapture capture;
    auto parent = engine::Node::create();
    int loads = 0;
    // SetUp cleared the factory, so no layer can be made. The loader must not run, because its
    // steps would stay behind and come out with the next tutorial.
    EXPECT_FALSE(manager()->startTutorial(TutorialManager::KEY_LEV_INST, 1, parent.get(), [&] { ++loads; }));
    EXPECT_EQ(loads, 0);
    EXPECT_TRUE(manager()->isTutorialPending(TutorialManager::KEY_LEV_INST));
    EXPECT_TRUE(parent->getChildren().empty());

    // A factory that cannot make its layer changes nothing either.
    TutorialScreen::setFactory([] { return engine::RefPtr<engine::Ref>(); });
    EXPECT_FALSE(manager()->startTutorial(TutorialManager::KEY_LEV_INST, 1, parent.get(), [&] { ++loads; }));
    EXPECT_TRUE(manager()->isTutorialPending(TutorialManager::KEY_LEV_INST));
    // Nor does a missing starting node.
    TutorialScreen::setFactory([] { return engine::RefPtr<engine::Ref>(FakeScreen::create()); });
    // The factory works this time, which leaves the null parent as the only reason to refuse.
    EXPECT_FALSE(manager()->startTutorial(TutorialManager::KEY_LEV_INST, 1, nullptr, [&] { ++loads; }));
    // A flag allows its tutorial once, so spending it on a refused start would lose the tutorial
    // for good.
    EXPECT_TRUE(manager()->isTutorialPending(TutorialManager::KEY_LEV_INST));
    EXPECT_EQ(loads, 0);
}

TEST_F(TutorialManagerTest, AStartedTutorialSpendsItsFlagAndShowsItsFirstStepOnce) {
    TutorialScreen::setFactory([] { return engine::RefPtr<engine::Ref>(FakeScreen::create()); });
    auto parent = engine::Node::create();
    int loads = 0;
    // The last argument is the map audio choice, which is expected to arrive at the screen
    // together with the action id.
    ASSERT_TRUE(manager()->startTutorial(
        TutorialManager::KEY_LEV_ORDER, TutorialManager::ACTION_LEV_ORDER, parent.get(), [&] { ++loads; },
        true));
    EXPECT_EQ(loads, 1);
    ASSERT_EQ(parent->getChildren().size(), 1u);
    // The parent's child list holds plain nodes, so the cast is needed to read what the fake
    // recorded.
    auto* screen = dynamic_cast<FakeScreen*>(parent->getChildren()[0].get());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen, manager()->getLastTutorial());
    EXPECT_EQ(screen->actionId, 5);
    EXPECT_TRUE(screen->mapAudio);
    EXPECT_EQ(screen->started, 1);
    EXPECT_FALSE(manager()->isTutorialPending(TutorialManager::KEY_LEV_ORDER));

    // The factory and the parent are still valid, so the spent flag is what refuses this start: no
    // second load and no second child.
    EXPECT_FALSE(manager()->startTutorial(TutorialManager::KEY_LEV_ORDER, 5, parent.get(), [&] { ++loads; }));
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(parent->getChildren().size(), 1u);
}

}  // namespace
