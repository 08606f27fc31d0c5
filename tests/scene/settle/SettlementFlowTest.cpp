// Where the settlement's buttons lead: the flying water number and the map's drop, the prompt when the
// next desert stays locked or the map ends, the next level's window, the back button and the back key,
// the magic tree's wait for "EventNextLevel", and a scene without a map.
#include "AudioCues.h"
#include "DesertChangeOasisWindow.h"
#include "GameConfigManager.h"
#include "LocaleManager.h"
#include "MapLevelWindow.h"
#include "PromptPopupWindow.h"
#include "SettleFixture.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"

namespace settletest {
namespace {

using engine::Vec2;

// Long enough for any drop, unlock and page move to end.
constexpr float kAllDone = 8.0f;

class SettlementFlowTest : public SettleTest {
protected:
    // The flying copy is a child of the scene, not of the settlement, and is looked up afresh by
    // name on each call. Null means that it was never made or has already been removed.
    engine::Label* flyingWater() const {
        return dynamic_cast<engine::Label*>(scene()->getChildByName(SettlementWindow::FLYING_WATER_NAME));
    }
    /// Level numbers of the level windows in the scene.
    std::vector<unsigned> levelWindows() const {
        std::vector<unsigned> levels;
        for (auto* w : childrenOf<MapLevelWindow>()) levels.push_back(w->getLevel());
        return levels;
    }
    std::vector<std::string> prompts() const {
        std::vector<std::string> texts;
        for (auto* p : childrenOf<PromptPopupWindow>()) texts.push_back(p->getTextLabel()->getString());
        return texts;
    }
    static std::string text(const char* key) { return LocaleManager::getInstance()->getText(key); }
    /// Records whether the drop sprite of the map ever shows while time passes.
    bool dropShowsWithin(float seconds) {
        // The sprite is sampled every 0.05 s because a drop that comes and goes would be missed by
        // one look at the end. The sampling moves the clock on, so the caller's next check happens
        // that many seconds later. It needs the real map.
        bool shown = false;
        for (float t = 0; t < seconds; t += 0.05f) {
            advance(0.05f);
            shown = shown || map_->getWaterDropSprite()->isVisible();
        }
        return shown;
    }
};

TEST_F(SettlementFlowTest, NoWaterMeansNoFlyingNumberAndNoDrop) {
    // The three ways a win brings no water: a replay that does not beat the stored trees (counted as a
    // loss of one), an equal replay, and a win while the next desert is open already.
    struct Case {
        const char* name;
        int openDesert2;
        int water;
    } cases[] = {{"worse replay", 0, -1}, {"equal replay", 0, 0}, {"next desert open", 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshStart();
        // Fourteen levels of 3 trees make 42, past the 40 that open desert 2. Five make 15, and
        // level 20 brings that to 18, so desert 2 stays locked in the two replay cases.
        storeThrees(1, c.openDesert2 ? 14 : 5);
        storeWin(20, 3);
        buildPlayScene();
        const int poolBefore = poolStars(1);
        auto* w = openSettlement(20, 2, c.water);
        ASSERT_TRUE(w);
        EXPECT_FALSE(w->getWaterCaption());
        EXPECT_EQ(w->getScoreLabel()->getPositionX(), 480);
        tapCentre(w->getNextButton());
        EXPECT_TRUE(w->isHidden());
        EXPECT_FALSE(flyingWater());
        EXPECT_FALSE(dropShowsWithin(2.0f)) << "no drop animation";
        // The comparison is with the value read before the window opened, so it holds for a pool
        // with water in it as well as for a pool that is gone.
        EXPECT_EQ(poolStars(1), poolBefore);
        EXPECT_EQ(playsOf(AudioCues::DROP), 0u);
        // The 2 s spent watching for a drop are also the time in which the next level's window has
        // to arrive.
        EXPECT_EQ(levelWindows(), std::vector<unsigned>{21});
    }
}

TEST_F(SettlementFlowTest, AReplayFromOneToThreeTreesPoursTwoWhileTheNumberShowsThree) {
    // Three levels of 3 trees and one of 1 make the 10 checked below. The play scene is built
    // before the better result is stored; otherwise the pool would already include it and the
    // later 12 would prove nothing about the pour.
    storeThrees(1, 3);
    storeWin(4, 1);
    buildPlayScene();
    ASSERT_EQ(poolStars(1), 10);
    storeWin(4, 3);  // what the won game stored before the settlement opened
    auto* w = openSettlement(4, 3, 2);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->getWaterNumLabel()->getString(), "3");
    tapCentre(w->getNextButton());
    ASSERT_TRUE(flyingWater());
    EXPECT_EQ(flyingWater()->getString(), "3");
    // The number sits at (580, 320) in the window's content, while its copy is a child of the
    // scene. The point therefore goes through world space before the two positions can be
    // compared.
    EXPECT_EQ(flyingWater()->getPosition(),
              scene()->convertToNodeSpace(w->getContent()->convertToWorldSpace(Vec2(580, 320))))
        << "the copy starts where the number stands";
    EXPECT_TRUE(map_->getIsWaterDrop()) << "the map holds still for the drop";

    // The copy flies for 0.5 s to just above the pool, then sinks and fades.
    Vec2 pool;
    ASSERT_TRUE(map_->getWaterDropPos(pool));
    // At 0.55 s the flight has been over for 0.05 s. The copy has reached its final x and half
    // size, and has just begun to sink and fade, which is why height and opacity are checked as
    // ranges and not as exact values.
    advance(0.55f);
    ASSERT_TRUE(flyingWater());
    EXPECT_NEAR(flyingWater()->getPositionX(), pool.x - 4, 0.01);
    EXPECT_NEAR(flyingWater()->getScale(), 0.5f, 1e-4);
    EXPECT_LT(flyingWater()->getPositionY(), pool.y + 95) << "sinking from its end point";
    EXPECT_GT(flyingWater()->getPositionY(), pool.y - 5);
    EXPECT_LT(flyingWater()->getOpacity(), 255);
    // This brings the time since the tap to 0.9 s, by which the fade must have ended and the copy
    // must be gone.
    advance(0.35f);
    EXPECT_FALSE(flyingWater()) << "gone after its fade";

    advance(kAllDone);
    EXPECT_EQ(poolStars(1), 12) << "the pool is given the 2 new trees, not the 3 shown";
    EXPECT_EQ(playsOf(AudioCues::DROP), 1u);
    EXPECT_FALSE(map_->getIsWaterDrop());
    EXPECT_EQ(levelWindows(), std::vector<unsigned>{5});
    EXPECT_FALSE(inScene(w)) << "the settlement removes itself";
}

TEST_F(SettlementFlowTest, LevelTwentyFiveEndsWithThePromptWhileDesertTwoStaysLockedAndWithLevel26OnceOpen) {
    struct Case {
        int threesBefore;
        bool opens;
    } cases[] = {{12, false}, {13, true}};  // 36 + 3 < 40, 39 + 3 >= 40
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opens ? "the win opens desert 2" : "desert 2 stays locked");
        freshStart();
        // Levels 14 to 24 have no result in either case, so winning level 25 does not finish the
        // desert. That keeps the oasis window out of this test and leaves the lock of desert 2 as
        // the one thing that differs.
        storeThrees(1, c.threesBefore);
        buildPlayScene();
        storeWin(25, 3);
        // The lock follows the stored results and has changed as soon as the win is stored, before
        // the pool on the map has received any water.
        ASSERT_EQ(LevelManager::getInstance()->isLock(2), !c.opens);
        auto* w = openSettlement(25, 3, 3);
        ASSERT_TRUE(w);
        tapCentre(w->getNextButton());
        // The number's flight takes 0.5 s, so at 0.6 s it has landed but the drop is still under
        // way. A prompt or a level window at this point would have come too early.
        advance(0.6f);
        EXPECT_TRUE(prompts().empty()) << "nothing is said before the water has dropped";
        EXPECT_TRUE(levelWindows().empty());
        advance(kAllDone);
        EXPECT_EQ(poolStars(1), c.opens ? -1 : 39) << "the pool took the 3 trees (a full pool is gone)";
        if (c.opens) {
            EXPECT_TRUE(prompts().empty());
            EXPECT_EQ(levelWindows(), std::vector<unsigned>{26});
            EXPECT_EQ(map_->getCurPage(), 2u) << "the map went on to the opened desert";
        } else {
            EXPECT_EQ(prompts(), std::vector<std::string>{text("label_unlock_not_condition")});
            // The prompt about the locked desert rests at a quarter of the height, the one about
            // the last page in the middle. The position is thus a second sign of which branch was
            // taken.
            EXPECT_EQ(childrenOf<PromptPopupWindow>().front()->getRestFractions(), Vec2(0.5f, 0.25f));
            EXPECT_TRUE(levelWindows().empty());
        }
        EXPECT_FALSE(map_->getIsWaterDrop());
    }
}

TEST_F(SettlementFlowTest, TheLastLevelOfTheLastDesertNeverOpensALevelWindow) {
    // Without water the settlement goes straight on, with water it first waits for the drop. Both
    // ways have to end at the same prompt.
    for (int water : {0, 2}) {
        SCOPED_TRACE(testing::Message() << "water " << water);
        freshStart();
        // Level 100 is the 25th of desert 4, so there is neither a next level nor a next desert to
        // open.
        storeWin(100, 2);
        buildPlayScene();
        auto* w = openSettlement(100, 2, water);
        ASSERT_TRUE(w);
        tapCentre(w->getNextButton());
        advance(kAllDone);
        EXPECT_EQ(prompts(), std::vector<std::string>{text("label_last_page")});
        EXPECT_EQ(childrenOf<PromptPopupWindow>().front()->getRestFractions(), Vec2(0.5f, 0.5f));
        EXPECT_TRUE(levelWindows().empty());
        EXPECT_FALSE(inScene(w));
    }
}

TEST_F(SettlementFlowTest, BackButtonAndBackKeyBothReturnToTheMapWithTheWater) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "back button");
        freshStart();
        storeThrees(1, 3);
        buildPlayScene();
        // A game is started and the map closed first, so that going back has something to undo.
        // The checks further down that the map is open and the table hidden depend on it.
        table_->startGame(1);
        advance(3.0f);
        map_->closeTileMap();
        advance(2.0f);
        // Stored after the scene was built, so the pool still holds the 9 trees of levels 1 to 3.
        // The drop then adds 2 and makes the 11 expected below.
        storeWin(4, 2);
        auto* w = openSettlement(4, 2, 2);
        ASSERT_TRUE(w);
        if (byKey)
            key(6);
        else
            tapCentre(w->getBackButton());
        EXPECT_TRUE(w->isHidden());
        // Back and next both hide the window and let the water fly; this flag is what tells them
        // apart once the drop has ended.
        EXPECT_FALSE(w->isNextChosen());
        EXPECT_TRUE(map_->getOpenMap()) << "the map rises";
        EXPECT_FALSE(table_->isVisible()) << "the game on the table ends";
        ASSERT_TRUE(flyingWater());
        EXPECT_EQ(flyingWater()->getString(), "2");
        key(6);  // a second back key goes past the hidden window
        advance(kAllDone);
        EXPECT_EQ(poolStars(1), 11);
        EXPECT_EQ(playsOf(AudioCues::DROP), 1u) << "one drop, not two";
        EXPECT_TRUE(levelWindows().empty());
        EXPECT_TRUE(prompts().empty());
        EXPECT_FALSE(inScene(w));
        EXPECT_FALSE(map_->getIsWaterDrop());
    }
}

TEST_F(SettlementFlowTest, TheFirstFullPoolWaitsForTheMagicTreeBeforeTheNextLevel) {
    // 39 of the 40 drops are in; one more makes the first desert's magic tree grow.
    struct Case {
        const char* name;
        bool next;
        bool raiseEvent;
        std::vector<unsigned> levelWindows;
    } cases[] = {
        {"next, tutorial ends", true, true, {15}},
        {"next, no tutorial to wait for", true, false, {15}},
        {"back, then the tutorial ends", false, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshStart();
        // Thirteen levels of 3 trees make 39, and the single tree of level 14 fills the pool at
        // exactly 40.
        storeThrees(1, 13);
        buildPlayScene();
        storeWin(14, 1);
        auto* w = openSettlement(14, 1, 1);
        ASSERT_TRUE(w);
        // Guards the set-up: if one more drop did not make the tree grow, the cases below would
        // pass through the ordinary drop and never meet the wait.
        ASSERT_TRUE(map_->isFirstMagicTreeDevelop(1));
        tapCentre(c.next ? w->getNextButton() : w->getBackButton());
        EXPECT_TRUE(w->isHidden());
        ASSERT_TRUE(flyingWater());
        // The number has landed, yet no level window may be there, because the tree comes first.
        // The event is raised at this moment, while the settlement is still waiting; in the case
        // without it, next has to get to level 15 unaided.
        advance(0.6f);
        EXPECT_TRUE(levelWindows().empty());
        if (c.raiseEvent)
            engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
                SettlementWindow::EVENT_NEXT_LEVEL);
        advance(kAllDone);
        EXPECT_EQ(poolStars(1), -1) << "the drop filled the pool";
        EXPECT_EQ(levelWindows(), c.levelWindows);
        // After back, the window waits hidden for good: the event finds next not chosen.
        EXPECT_EQ(inScene(w), !c.next);
    }
}

TEST_F(SettlementFlowTest, AWinThatFillsThePoolAndIsTheDesertsLastLevelGreensAfterTheMagicTree) {
    // 37 of the 40 drops are in and level 25 is the only one left: its three trees fill the pool of
    // desert 1 and finish the desert at once.
    struct Case {
        const char* name;
        bool next;
        bool raiseEvent;
    } cases[] = {
        {"next, tutorial ends", true, true},
        {"next, no tutorial to wait for", true, false},
        {"back, then the tutorial ends", false, true},
        {"back, no tutorial to wait for", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshStart();
        // Levels 1 to 11 give one tree each and levels 12 to 24 two each: 11 + 26 = 37. The 3
        // trees of level 25 then make exactly 40.
        for (int level = 1; level <= 24; ++level) storeWin(level, level <= 11 ? 1 : 2);
        buildPlayScene();
        storeWin(25, 3);
        BaseWorld* world = map_->getWorld(1);
        ASSERT_TRUE(world);
        auto* w = openSettlement(25, 3, 3);
        ASSERT_TRUE(w);
        ASSERT_TRUE(map_->isFirstMagicTreeDevelop(3));
        // Both conditions have to hold together, since the test is about their order: the tree
        // grows first, and the greening must not be lost because of it.
        ASSERT_TRUE(map_->isNeedChangeGreensward(1));
        tapCentre(c.next ? w->getNextButton() : w->getBackButton());
        advance(0.6f);
        EXPECT_FALSE(findOpenWindow<DesertChangeOasisWindow>()) << "the tree comes first";
        if (c.raiseEvent)
            engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
                SettlementWindow::EVENT_NEXT_LEVEL);
        advance(kAllDone);
        EXPECT_EQ(poolStars(1), -1) << "the drop filled the pool";
        // After back the settlement is gone here too, unlike in the test before, where it stays
        // hidden. The pending greening gives it something to do after the tree even when next was
        // not chosen.
        EXPECT_FALSE(inScene(w));
        // The win has opened desert 2, so level 26 could be entered. The settlement must still not
        // open its window, or it would appear together with the oasis window.
        EXPECT_TRUE(levelWindows().empty()) << "the oasis window leads on, not the settlement";
        auto* oasis = findOpenWindow<DesertChangeOasisWindow>();
        ASSERT_TRUE(oasis) << "the greening was skipped";
        EXPECT_EQ(oasis->getLevel(), 25);
        // The oasis window has to be told which button was used, since its own way out depends on
        // that: only after next does it lead on.
        EXPECT_EQ(oasis->isContinue(), c.next);
        tapCentre(oasis->getButton(DesertChangeOasisWindow::BACK));
        advance(kAllDone);
        EXPECT_TRUE(world->getGreenswardState(1));
    }
}

TEST_F(SettlementFlowTest, WinningTheLastOpenLevelOfADesertEndsWithTheOasisWindowAndItsGreening) {
    // Desert 2 stays locked (25 trees of 40): after next, leaving the oasis window says why the way ends.
    for (bool next : {true, false}) {
        SCOPED_TRACE(next ? "next" : "back");
        freshStart();
        // One tree on each of 24 levels, and one more from level 25, finish the desert with 25
        // trees. The pool does not fill, so no magic tree comes between the drop and the oasis
        // window.
        for (int level = 1; level <= 24; ++level) storeWin(level, 1);
        buildPlayScene();
        storeWin(25, 1);
        BaseWorld* world = map_->getWorld(1);
        ASSERT_TRUE(world);
        ASSERT_FALSE(world->getGreenswardState(1));
        auto* w = openSettlement(25, 1, 1);
        ASSERT_TRUE(w);
        tapCentre(next ? w->getNextButton() : w->getBackButton());
        // Long enough for the drop to end and for the oasis window to arrive with working buttons,
        // which the tap on its back button below needs.
        advance(kAllDone);
        EXPECT_FALSE(inScene(w));
        EXPECT_EQ(poolStars(1), 25);
        EXPECT_FALSE(map_->getIsWaterDrop());
        auto* oasis = findOpenWindow<DesertChangeOasisWindow>();
        ASSERT_TRUE(oasis) << "the oasis window follows the drop";
        EXPECT_EQ(oasis->getLevel(), 25);
        EXPECT_EQ(oasis->isContinue(), next);
        EXPECT_FALSE(world->getGreenswardState(1)) << "the desert greens once the window is left";

        tapCentre(oasis->getButton(DesertChangeOasisWindow::BACK));
        advance(kAllDone);
        EXPECT_TRUE(world->getGreenswardState(1));
        EXPECT_FALSE(inScene(oasis));
        EXPECT_TRUE(levelWindows().empty()) << "desert 2 is locked: no level window";
        // The prompt answers a wish to go on, so it belongs to next alone. After back the player
        // just returns to the map and is told nothing.
        EXPECT_EQ(prompts(), next ? std::vector<std::string>{text("label_unlock_not_condition")}
                                  : std::vector<std::string>{});
    }
}

TEST_F(SettlementFlowTest, WithoutAMapTheButtonsStillEndAndTheMissingMapIsReported) {
    // A bare scene: no map, no HUD, no card table.
    engine::AssertionCapture capture;
    auto window = SettlementWindow::create(LevelResult{7, 90, 10, 3, true}, 3);
    ASSERT_TRUE(window);
    scene()->addChild(window.get());
    advance(kWindowReady);
    tapCentre(window->getNextButton());
    EXPECT_TRUE(capture.has("nextButtonCallback"));
    ASSERT_FALSE(capture.records().empty());
    // Searching backwards from position 0 can match only at the start, so this is a "begins with"
    // test. The first report has to come from the settlement's own source and not from a call
    // further down.
    EXPECT_EQ(capture.records().front().file.rfind("Classes/SettlementWindow", 0), 0u)
        << capture.records().front().file;
    EXPECT_FALSE(flyingWater()) << "no pool to fly to";
    // One second is enough here, since without a map there is no drop to wait for. Level 7 leads
    // to 8, which shows that the missing map stops neither the next level nor the window's own
    // removal.
    advance(1.0f);
    EXPECT_EQ(levelWindows(), std::vector<unsigned>{8});
    EXPECT_FALSE(inScene(window.get()));
}

}  // namespace
}  // namespace settletest

namespace settletest {
namespace {

TEST_F(SettlementFlowTest, NextClearsTheFinishedGameAndBringsTheMapBarsBeforeTheDrop) {
    storeThrees(1, 3);
    // The scene is built and a level dealt so that the table and the in-game bars are really
    // showing. The checks before the window opens make sure of that; without them the later
    // "hidden" checks could pass for nothing.
    buildPlayScene();
    dealLevel(4, 3.0f);
    UILayer* hud = findHudLayer();
    ASSERT_TRUE(hud);
    ASSERT_TRUE(table()->isVisible());
    ASSERT_TRUE(hud->isGameUIShown());
    auto* w = openSettlement(4, 3, 3);
    ASSERT_TRUE(w);
    tapCentre(w->getNextButton());
    // The table and the game UI are checked right after the tap, before the test lets more time
    // pass: they have to be put away by the button itself and not at the end of the drop.
    EXPECT_FALSE(table()->isVisible()) << "the finished table stays behind the drop";
    EXPECT_FALSE(hud->isGameUIShown());
    advance(1.0f);
    const float h = engine::Director::getInstance()->getWinSize().height;
    // The heights are read after 1 s because the bars slide. With y growing upwards, a top bar at
    // or above the window height is out of sight and one below it is in; a bottom bar is out at 0
    // or less.
    EXPECT_GE(hud->getGameUIHUDUp()->getPositionY(), h) << "the in-game top bar has left";
    EXPECT_LE(hud->getGameUIHUDDown()->getPositionY(), 0) << "the in-game buttons have left";
    EXPECT_LT(hud->getMapUIHUDUp()->getPositionY(), h) << "the map's bar is in";
}

}  // namespace
}  // namespace settletest
