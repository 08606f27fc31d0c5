// The score and time displays: counting pending points in steps, clamping by rule, the cumulative
// Vegas total, the timed rule's penalty, the floating score text and the win after the count.
#include <gtest/gtest.h>

#include "AudioCues.h"
#include "GameConfigManager.h"
#include "HudFixture.h"
#include "SecureMapStorageUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

using engine::Vec2;

namespace hudtest {
namespace {

// Builds the scene but deals no level: the tests start the displays through beginGameUnder() and
// feed points straight to the score element.
class ScoreTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        buildPlayScene();
    }
    std::string shown() const { return score()->getNumberLabel()->getString(); }
    // Reads the store itself rather than the display, so a test can tell what has been saved from
    // what is only shown.
    static std::string stored() {
        return SecureMapStorageUtils::getInstance()->getItem(ScoreElement::VEGAS_TOTAL_KEY);
    }
};

TEST_F(ScoreTest, PendingPointsArriveInStepsOfAtMost500WithTheSoundOnTheCappedOnes) {
    beginGameUnder(0);
    score()->addScore(1234, false);
    // The current score includes the pending points at once, while getScore() follows step by
    // step.
    EXPECT_EQ(score()->getCurrentScore(), 1234);
    // Record every change of the shown score with the number of increase sounds heard so far.
    std::vector<std::pair<int, size_t>> steps;
    for (int frame = 0; frame < 60; ++frame) {
        const int before = score()->getScore();
        step();
        if (score()->getScore() != before)
            steps.emplace_back(score()->getScore(), playsOf(AudioCues::SCORE_INCREASE));
        if (frame == 30) {
            EXPECT_EQ(floatingTexts(), (std::vector<std::string>{"+500", "+500", "+234"}));
        }
    }
    // 1234 is counted as 500, 500 and 234. The sound count stays at 2 on the last step because 234
    // is below the cap.
    EXPECT_EQ(steps, (std::vector<std::pair<int, size_t>>{{500, 1}, {1000, 2}, {1234, 2}}));
    EXPECT_EQ(shown(), "1234");
    EXPECT_EQ(score()->getPendingScore(), 0);
    EXPECT_FALSE(score()->isCounting());
    advance(0.2f);  // the last text lives 0.6 s
    EXPECT_TRUE(floatingTexts().empty());
}

TEST_F(ScoreTest, TheFirstStepComesAfterOneTick) {
    beginGameUnder(0);
    score()->addScore(30, false);
    advance(0.13f);
    // The two waits put the first tick between 0.13 s and 0.18 s after the points were added.
    EXPECT_EQ(score()->getScore(), 0);
    advance(0.05f);
    EXPECT_EQ(score()->getScore(), 30);
    // Points that cancel before the tick leave nothing to count.
    score()->addScore(10, false);
    // The pending points sum to 10 - 10 = 0, so the shown score stays at 30 even after several
    // ticks' time.
    score()->addScore(-10, false);
    advance(0.5f);
    EXPECT_EQ(score()->getScore(), 30);
}

TEST_F(ScoreTest, OnlyTheVegasRulesShowAScoreBelowZero) {
    struct Case {
        int rule;
        int expected;
    };
    // Rules 0 and 1 stop at zero, since 10 - 25 would be -15. Rules 2 and 3 start at -52 and reach
    // -52 + 10 - 25 = -67. Rule 3 comes out the same here because no earlier total has been
    // stored.
    for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{2, -52 + 10 - 25}, Case{3, -52 + 10 - 25}}) {
        SCOPED_TRACE(c.rule);
        beginGameUnder(c.rule);
        score()->addScore(10, false);
        advance(0.2f);
        score()->addScore(-25, false);  // a move that costs more than the player has
        advance(0.2f);
        EXPECT_EQ(score()->getScore(), c.expected);
        EXPECT_EQ(shown(), std::to_string(c.expected));
        EXPECT_EQ(score()->getCurrentScore(), c.expected);
    }
}

TEST_F(ScoreTest, CumulativeVegasStartsFromTheStoredTotalAndStoresAtOnce) {
    SecureMapStorageUtils::getInstance()->setItem(ScoreElement::VEGAS_TOTAL_KEY, "100");
    beginGameUnder(3);
    // The stake of 52 is taken from the stored 100 and the result is saved as the game begins,
    // before any points are made.
    EXPECT_EQ(shown(), "48");
    EXPECT_EQ(stored(), "48");
    score()->addScore(5, false);
    // Pending points are not saved yet; the total becomes 53 only when the tick has counted them.
    EXPECT_EQ(stored(), "48");
    advance(0.2f);
    EXPECT_EQ(stored(), "53");
    // With true the points skip the count, so 53 - 2 = 51 is stored without running a frame.
    score()->addScore(-2, true);
    EXPECT_EQ(stored(), "51");

    // Plain Vegas leaves the running total alone.
    beginGameUnder(2);
    score()->addScore(5, false);
    advance(0.2f);
    // Rule 2 starts from -52 whatever the store holds: -52 + 5 = -47.
    EXPECT_EQ(shown(), "-47");
    EXPECT_EQ(stored(), "51");
}

TEST_F(ScoreTest, ANewGameDropsPointsStillCountingFromTheLastOne) {
    beginGameUnder(0);
    score()->addScore(2000, false);
    advance(0.2f);
    // 2000 points need four steps of 500, so most of them are still pending after 0.2 s. The
    // second that follows would be long enough for leftovers to show up in the new game's score.
    beginGameUnder(0);
    advance(1.0f);
    EXPECT_EQ(score()->getScore(), 0);
    EXPECT_FALSE(score()->isCounting());
}

TEST_F(ScoreTest, TheFloatingTextRisesForGainsAndFallsForLosses) {
    struct Case {
        int points;
        const char* text;
        engine::Color4B color;
        float fromY, toY;
    };
    // 0.3 of the 1280-high screen is 384.
    for (const Case& c : {Case{7, "+7", engine::Color4B::WHITE, 384, 534},
                          Case{-7, "-7", engine::Color4B(255, 169, 67, 255), 534, 384}}) {
        SCOPED_TRACE(c.text);
        // Called directly, this shows the text without changing the score, so each case sees one
        // label only.
        score()->showAddScoreVFX(c.points);
        auto* label = hud()->getChildByName<engine::Label>(ScoreElement::FLOATING_TEXT_NAME);
        ASSERT_TRUE(label) << "the floating text lies on the HUD layer, below any window";
        EXPECT_EQ(label->getString(), c.text);
        EXPECT_EQ(label->getTextColor(), c.color);
        EXPECT_EQ(label->getOutlineColor(), engine::Color4B(125, 125, 125, 255));
        EXPECT_EQ(label->getOpacity(), 0);
        EXPECT_EQ(label->getPosition(), Vec2(360, c.fromY));
        advance(0.3f);  // half-way: fully shown, half moved, half grown
        EXPECT_EQ(label->getOpacity(), 255);
        // A gain travels from 384 to 534 and a loss the other way, so both pass 459 at half time.
        EXPECT_NEAR(label->getPositionY(), (c.fromY + c.toY) / 2, 0.5);
        EXPECT_NEAR(label->getScale(), 1.5f, 0.01);
        // This brings the total to 0.65 s, past the text's life of 0.6 s. The label must be gone
        // before the next case, which looks its own up by the same name.
        advance(0.35f);
        EXPECT_TRUE(floatingTexts().empty());
    }
    score()->showAddScoreVFX(0);
    EXPECT_TRUE(floatingTexts().empty());
}

TEST_F(ScoreTest, MovesNeverDropBelowZero) {
    MoveElement* moves = up()->getMoveElement();
    moves->addMove(2);
    // 2 - 5 is held at 0 and the shortfall is not remembered, so the next move shows 1 and not -2.
    moves->addMove(-5);
    EXPECT_EQ(moves->getMoveCount(), 0);
    moves->addMove(1);
    EXPECT_EQ(moves->getNumberLabel()->getString(), "1");
    up()->onGameBegin();
    EXPECT_EQ(moves->getNumberLabel()->getString(), "0");
}

class TimedRuleTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // The bar gets its clock when it is made under a timed rule.
        GameConfigManager::getInstance()->setScoringRule(GameConfigManager::SCORING_RULE_STANDARD_TIMED);
        buildPlayScene();
    }
};

TEST_F(TimedRuleTest, EveryTenthSecondCosts2PointsAtOnceWithoutFloatingText) {
    TimingElement* clock = up()->getTimingElement();
    ASSERT_TRUE(clock);
    beginGameUnder(1);
    // Added at once, so the 100 points are in the score before the clock runs and nothing is
    // pending when the penalty is checked.
    score()->addScore(100, true);
    EXPECT_EQ(clock->getNumberLabel()->getString(), "0:00");

    up()->startTiming();  // no game in progress yet
    EXPECT_FALSE(clock->isTiming());
    table()->getFSM()->changeState(FSM_STATE_MOVE_CARDS);  // the first card move starts the clock
    EXPECT_TRUE(clock->isTiming());

    // The waits stop just short of the tenth second and then just past it, which ties the loss of
    // 2 points to that second and not to a frame nearby.
    advance(9.95f);
    EXPECT_EQ(score()->getScore(), 100);
    EXPECT_EQ(clock->getNumberLabel()->getString(), "0:09");
    advance(0.1f);
    EXPECT_EQ(score()->getScore(), 98);
    EXPECT_EQ(score()->getPendingScore(), 0);
    EXPECT_TRUE(floatingTexts().empty());
    EXPECT_EQ(clock->getNumberLabel()->getString(), "0:10");
    advance(10.0f);
    EXPECT_EQ(score()->getScore(), 96);
    EXPECT_EQ(clock->getNumberLabel()->getString(), "0:20");

    up()->stopTiming();
    // Neither this wait nor the 50 s below counts, because the clock is stopped: the elapsed time
    // stays at 20 s and no penalty falls due.
    advance(15.0f);
    EXPECT_EQ(score()->getScore(), 96);
    EXPECT_EQ(hud()->getElapsedSeconds(), 20);
    advance(50.0f);
    up()->startTiming();
    // 20 s from before the stop and 50 s from now make 70 s, shown as 1:10. The extra half second
    // keeps the check away from the change of second.
    advance(50.5f);
    EXPECT_EQ(clock->getNumberLabel()->getString(), "1:10");

    up()->onGameBegin();
    EXPECT_FALSE(clock->isTiming());
    EXPECT_EQ(clock->getNumberLabel()->getString(), "0:00");
}

// The parameter is the scoring rule the level is started under.
class WinTest : public HudTest, public testing::WithParamInterface<int> {};

TEST_P(WinTest, AWonGameReachesTheWinStateWhenTheLastPendingPointIsCounted) {
    buildPlayScene();
    startLevel(GetParam());
    // Everything on the foundations but the king of hearts, which stands alone in the first column.
    std::map<int, std::vector<Placed>> piles;
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank)
            if (suit != 0 || rank != 13) piles[PILE_ID_FOUNDATION_1 + suit].push_back({suit * 100 + rank});
    // Codes are suit * 100 + rank, so 13 is the king of suit 0, the one card the loop left out.
    // Its foundation holds ace to queen and can take it.
    piles[PILE_ID_TABLEAU_1] = {{13}};
    layOut(piles);
    // The bonus of 700 is more than the 500 one step can count, so the balance has to last for
    // more than one step.
    up()->getMoveElement()->addMove(999);  // a bonus of 700000 / 1000 under the standard rule

    // Auto-complete's button stands where undo was; pressing it finishes the game.
    down()->showAndHideButtons({"button_complete"}, {"button_undo"});
    advance(0.3f);
    engine::Node* complete = down()->getButton("button_complete");
    tap(worldPos(complete));
    EXPECT_EQ(playsOf(AudioCues::OPEN_CLOSE_TAP), 1u);

    bool sawBalance = false;
    int framesBalancedWithNothingToCount = 0;
    // The limit of 600 frames ends the loop if the win never comes; the state check after it then
    // fails instead of the test hanging.
    for (int frame = 0; frame < 60 * 10 && state() != FSM_STATE_GAME_WIN; ++frame) {
        step();
        if (state() != FSM_STATE_BALANCE) continue;
        sawBalance = true;
        // A balance frame with nothing pending would mean the win came later than the last counted
        // point, so there must be none.
        if (score()->getPendingScore() == 0) ++framesBalancedWithNothingToCount;
    }
    EXPECT_EQ(framesBalancedWithNothingToCount, 0);
    EXPECT_TRUE(sawBalance);
    EXPECT_EQ(state(), FSM_STATE_GAME_WIN);
    EXPECT_EQ(score()->getPendingScore(), 0);
}

// Runs the win once with a score that starts at 0 and once with one that starts at -52.
INSTANTIATE_TEST_SUITE_P(Rules, WinTest, testing::Values(0, 2));

}  // namespace
}  // namespace hudtest
