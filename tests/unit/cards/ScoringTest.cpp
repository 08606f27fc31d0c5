// The per-move scoring table, what counts as a move, undo's score rule, the end bonus, trees gained,
// move comparison and the play report's operations.
#include <gtest/gtest.h>

#include "CardsController.h"
#include "FSMStates.h"
#include "Move.h"
#include "engine/util/WallClock.h"
#include "support/HeadlessApp.h"

namespace {

// The functions under test take the rule as a plain int. These names give the same numbers as the
// stored scoring rule, 0 to 3, and the short pile names keep the tables readable.
enum { STANDARD = 0, TIMED = 1, VEGAS = 2, VEGAS_CUMULATIVE = 3 };
constexpr int W = PILE_ID_WASTE, S = PILE_ID_STOCK, D = PILE_ID_DEAL, T1 = PILE_ID_TABLEAU_1,
              T3 = PILE_ID_TABLEAU_3, F1 = PILE_ID_FOUNDATION_1, F2 = PILE_ID_FOUNDATION_2;

// The hud flag changes only the waste-to-column row, where 5 becomes 0; the foundation's 10 is
// paid either way. Restoring the waste costs 100 when drawing one. When drawing three, the first
// two restores are free and from the third on each costs 20. Vegas charges nothing for it.
TEST(Scoring, EveryRowOfTheMoveTable) {
    struct Case {
        int rule, from, to;
        bool hud;
        int draw, restores, delta;
    };
    const Case cases[] = {
        // Vegas: five for every card brought to a foundation from play.
        {VEGAS, W, F1, true, 1, 0, 5},
        {VEGAS_CUMULATIVE, T1, F1, true, 1, 0, 5},
        {VEGAS, F1, F2, true, 1, 0, 0},
        {VEGAS, D, F1, true, 1, 0, 0},
        {VEGAS, W, T1, true, 1, 0, 0},
        {VEGAS, F1, T1, true, 1, 0, 0},
        {VEGAS, W, S, true, 1, 5, 0},
        // Standard and timed standard.
        {STANDARD, W, T3, true, 1, 0, 5},
        {STANDARD, W, T3, false, 1, 0, 0},
        {TIMED, W, T3, true, 1, 0, 5},
        {STANDARD, W, F1, true, 1, 0, 10},
        {STANDARD, T1, F1, true, 1, 0, 10},
        {TIMED, T1, F1, false, 1, 0, 10},
        {STANDARD, F1, F2, true, 1, 0, 0},
        {STANDARD, D, F1, true, 1, 0, 0},
        {STANDARD, F1, T1, true, 1, 0, -15},
        {STANDARD, W, S, true, 1, 1, -100},
        {STANDARD, W, S, true, 3, 1, 0},
        {STANDARD, W, S, true, 3, 2, 0},
        {STANDARD, W, S, true, 3, 3, -20},
        {TIMED, W, S, true, 3, 4, -20},
        {STANDARD, T1, T3, true, 1, 0, 0},
        {STANDARD, S, W, true, 1, 0, 0},
        {STANDARD, D, T1, true, 1, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CardsController::getScoreDelta(c.rule, c.from, c.to, c.hud, c.draw, c.restores), c.delta)
            << "rule " << c.rule << " " << c.from << "->" << c.to << " draw " << c.draw << " restores "
            << c.restores;
}

// Shifting a card between foundations and turning the waste back into the stock are not counted.
// Between two columns the third argument decides: the same move counts with false and not with
// true.
TEST(Scoring, MovesThatTheCounterSkips) {
    EXPECT_FALSE(CardsController::isCountedMove(F1, F2, false));
    EXPECT_FALSE(CardsController::isCountedMove(T1, T3, true));
    EXPECT_TRUE(CardsController::isCountedMove(T1, T3, false));
    EXPECT_FALSE(CardsController::isCountedMove(W, S, false));
    EXPECT_TRUE(CardsController::isCountedMove(S, W, false));
    EXPECT_TRUE(CardsController::isCountedMove(F1, T1, false));
    EXPECT_TRUE(CardsController::isCountedMove(W, F1, false));
}

TEST(Scoring, UndoTakesBackDeltaPlusTwoUnderStandardAndExactlyTheDeltaUnderVegas) {
    // Under the standard rules the undo gives -(delta + 2): a gain of 5 becomes -7, and a loss of
    // 15 gives back 13. The third argument caps that refund, so with 6 the result is 6 and not 13.
    EXPECT_EQ(CardsController::getUndoScore(STANDARD, 5, 100), -7);
    EXPECT_EQ(CardsController::getUndoScore(STANDARD, -15, 40), 13);
    EXPECT_EQ(CardsController::getUndoScore(STANDARD, -15, 6), 6) << "never more than the score had been";
    EXPECT_EQ(CardsController::getUndoScore(TIMED, 0, 50), -2);
    // The Vegas undo is exactly -delta, and a total below zero does not alter it.
    EXPECT_EQ(CardsController::getUndoScore(VEGAS, 5, -47), -5);
    EXPECT_EQ(CardsController::getUndoScore(VEGAS_CUMULATIVE, 0, 10), 0);
}

TEST(EndBonus, ByScoringRule) {
    // The standard bonus is 700000 divided by the second argument: 700000 / 100 = 7000, and 700000
    // / 99 is cut down to 7070.
    EXPECT_EQ(BalanceFSMState::getEndBonus(STANDARD, 100, 0), 7000);
    EXPECT_EQ(BalanceFSMState::getEndBonus(STANDARD, 99, 0), 7070) << "integer division";
    // The timed rule divides by the third argument instead and pays nothing below 25. At 25 it
    // jumps to 700000 / 25 = 28000, so the limit itself already earns the bonus.
    EXPECT_EQ(BalanceFSMState::getEndBonus(TIMED, 100, 20), 0);
    EXPECT_EQ(BalanceFSMState::getEndBonus(TIMED, 100, 24), 0);
    EXPECT_EQ(BalanceFSMState::getEndBonus(TIMED, 100, 25), 28000);
    EXPECT_EQ(BalanceFSMState::getEndBonus(TIMED, 3, 100), 7000);
    EXPECT_EQ(BalanceFSMState::getEndBonus(VEGAS, 100, 100), 0);
    EXPECT_EQ(BalanceFSMState::getEndBonus(VEGAS_CUMULATIVE, 100, 100), 0);
}

TEST(TreesGained, NewTreesMinusStoredWhileTheNextDesertIsLocked) {
    EXPECT_EQ(GameWinFSMState::getTreesGained(false, 0, 2, true), 2);
    // The result may be negative: 2 new trees against 3 stored give -1. When the last argument is
    // false the result is 0 whatever the counts are.
    EXPECT_EQ(GameWinFSMState::getTreesGained(true, 3, 2, true), -1);
    EXPECT_EQ(GameWinFSMState::getTreesGained(true, 1, 3, true), 2);
    EXPECT_EQ(GameWinFSMState::getTreesGained(true, 3, 2, false), 0);
    EXPECT_EQ(GameWinFSMState::getTreesGained(false, 0, 3, false), 0);
}

class MoveTest : public zvtest::HeadlessTest {
protected:
    // Every call makes new card objects, so two moves built from the same codes share no pointers
    // and can be equal only through their codes.
    static CardVector cards(std::initializer_list<int> codes) {
        CardVector v;
        for (int c : codes) v.push_back(Card::create(c));
        return v;
    }
};

TEST_F(MoveTest, EqualityAndReversalCompareCodesAndPiles) {
    auto a = Move::create(cards({12, 111}), T1, T3, false);
    EXPECT_TRUE(*a == *Move::create(cards({12, 111}), T1, T3, false)) << "other objects, same codes";
    // The order of the cards is part of a move, so the same two codes swapped make a different
    // one.
    EXPECT_FALSE(*a == *Move::create(cards({111, 12}), T1, T3, false));
    EXPECT_FALSE(*a == *Move::create(cards({12}), T1, T3, false));
    EXPECT_FALSE(*a == *Move::create(cards({12, 111}), T1, F1, false));
    // A reversal needs the same cards in the same order with the two piles exchanged. Moving back
    // only part of the run is not one.
    EXPECT_TRUE(a->isReverseOf(*Move::create(cards({12, 111}), T3, T1, false)));
    EXPECT_FALSE(a->isReverseOf(*Move::create(cards({12, 111}), T1, T3, false)));
    EXPECT_FALSE(a->isReverseOf(*Move::create(cards({12}), T3, T1, false)));
    // A new move has no score change and no flipped card until someone sets them.
    EXPECT_EQ(a->getScoreDelta(), 0);
    EXPECT_EQ(a->getFlipCard(), nullptr);
}

TEST_F(MoveTest, PlayReportOperationsCarryDelaysFirstCardAndDestination) {
    // A move takes its time from the wall clock when it is created. The test sets and advances
    // that clock by hand, so the delays come out exact.
    engine::WallClock::setMilliseconds(1'000'000);
    MoveVector moves;
    moves.push_back(Move::create(cards({101}), W, F1, false));
    engine::WallClock::advanceMilliseconds(2500);
    moves.push_back(Move::create(cards({313, 212}), T1, T3, false));
    engine::WallClock::advanceMilliseconds(40);
    moves.push_back(Move::create(cards({7}), S, W, false));
    // The first delay counts from the given start, 1000000 - 999000 = 1000; each later one counts
    // from the move before it.
    const auto ops = buildPlayOperations(moves, 999'000);
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0].DelayMs, 1000);
    EXPECT_EQ(ops[0].Card, 17);
    EXPECT_EQ(ops[0].DstPile, F1);
    EXPECT_EQ(ops[1].DelayMs, 2500);
    // Only the first card of a run is reported: 313 becomes 3 * 16 + 13 = 61, and 212 does not
    // appear.
    EXPECT_EQ(ops[1].Card, 61);
    EXPECT_EQ(ops[2].DelayMs, 40);
    // The text is compared as a whole, so key order and the absence of spaces are part of what
    // this test fixes.
    EXPECT_EQ(getPlayOperationsJson(ops),
              "[{\"DelayMs\":1000,\"Card\":17,\"DstPile\":11},{\"DelayMs\":2500,\"Card\":61,\"DstPile\":6},"
              "{\"DelayMs\":40,\"Card\":7,\"DstPile\":2}]");
    // A game without moves still gives a valid, empty JSON array.
    EXPECT_TRUE(buildPlayOperations({}, 5).empty());
    EXPECT_EQ(getPlayOperationsJson({}), "[]");
}

}  // namespace
