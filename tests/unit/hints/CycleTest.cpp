// The cycle test and the dead-end test run after every real move: moving a run back and forth as the
// hints say counts as being stuck, the no-useful-moves window is offered once per game, and the
// stock is suggested instead while it still holds cards.
#include "HintManager.h"
#include "HintTableFixture.h"

namespace hintstest {
namespace {

class CycleTest : public HintTableTest {
protected:
    void SetUp() override {
        HintTableTest::SetUp();
        startGame();
    }
    bool isReported() const { return HintManager::isNoUsefulMovesReported(*table_); }

    void moveSixAndHideTheSeven(int from, int to) {
        playTop(from, 1, to);
        card(from == PILE_ID_TABLEAU_1 ? 107 : 307)->flipCardWithDuration(false, 0, true);
    }
};

TEST_F(CycleTest, MovingARunBackAndForthAsHintedOpensTheWindowOnce) {
    layOutPingPong({});
    ASSERT_EQ(search(), (HintSteps{one(mv(PILE_ID_TABLEAU_1, PILE_ID_TABLEAU_2, 1))}));
    EXPECT_FALSE(isReported());

    moveSixAndHideTheSeven(PILE_ID_TABLEAU_1, PILE_ID_TABLEAU_2);
    ASSERT_EQ(search(), (HintSteps{one(mv(PILE_ID_TABLEAU_2, PILE_ID_TABLEAU_1, 1))}));
    EXPECT_FALSE(isReported());

    // Back again: the only suggestion now repeats the hinted moves just made.
    moveSixAndHideTheSeven(PILE_ID_TABLEAU_2, PILE_ID_TABLEAU_1);
    EXPECT_TRUE(isReported());
    bool isCycle = false;
    EXPECT_EQ(search(&isCycle), (HintSteps{one(mv(PILE_ID_TABLEAU_1, PILE_ID_TABLEAU_2, 1))}));
    EXPECT_TRUE(isCycle);
    // The cycle left a marker, not the repeated move, in the hint history.
    const MoveVector& history = table()->getHintHistory();
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(history.back()->getFromPile(), PILE_ID_NONE);
    EXPECT_TRUE(history.back()->getCards().empty());

    // Still stuck after more moves, but the window is not offered again in this game.
    moveSixAndHideTheSeven(PILE_ID_TABLEAU_1, PILE_ID_TABLEAU_2);
    moveSixAndHideTheSeven(PILE_ID_TABLEAU_2, PILE_ID_TABLEAU_1);
    EXPECT_FALSE(table()->checkNoUsefulMoves());

    // A new game may offer it again.
    startGame();
    EXPECT_FALSE(isReported());
    layOut({{PILE_ID_TABLEAU_1, {down(313), {312}}}});
    EXPECT_TRUE(table()->checkNoUsefulMoves());
}

TEST_F(CycleTest, WithCardsInTheStockTheCycleSuggestsADraw) {
    layOutPingPong({down(105), down(106)});
    moveSixAndHideTheSeven(PILE_ID_TABLEAU_1, PILE_ID_TABLEAU_2);
    moveSixAndHideTheSeven(PILE_ID_TABLEAU_2, PILE_ID_TABLEAU_1);
    EXPECT_FALSE(isReported());
    bool isCycle = true;
    EXPECT_EQ(search(&isCycle), (HintSteps{HintStep::draw()}));
    EXPECT_FALSE(isCycle);
}

TEST_F(CycleTest, TheReverseOfTheLastMoveIsNotTheWayForward) {
    // Clubs and spades are home up to the six; the six of hearts moves from the seven of clubs onto
    // the seven of spades. Moving it straight back is then set aside, so the one remaining suggestion
    // (the seven of clubs home) is what the hint history records.
    layOut({{PILE_ID_STOCK, {down(110)}},
            {PILE_ID_FOUNDATION_1, {{101}, {102}, {103}, {104}, {105}, {106}}},
            {PILE_ID_FOUNDATION_2, {{301}, {302}, {303}, {304}, {305}}},
            {PILE_ID_TABLEAU_1, {{107}, {6}}},
            {PILE_ID_TABLEAU_2, {{307}}},
            {PILE_ID_TABLEAU_3, {down(313), {306}}},
            {PILE_ID_TABLEAU_4, {down(212)}}});
    playTop(PILE_ID_TABLEAU_3, 1, PILE_ID_FOUNDATION_2);
    playTop(PILE_ID_TABLEAU_1, 1, PILE_ID_TABLEAU_2);

    const HintSteps expected{one(mv(PILE_ID_TABLEAU_1, PILE_ID_FOUNDATION_1, 0)),
                             one(mv(PILE_ID_TABLEAU_2, PILE_ID_TABLEAU_1, 1))};
    EXPECT_EQ(search(), expected) << describe(search());
    const MoveVector& history = table()->getHintHistory();
    ASSERT_FALSE(history.empty());
    const Move& recorded = *history.back();
    EXPECT_EQ(recorded.getFromPile(), PILE_ID_TABLEAU_1);
    EXPECT_EQ(recorded.getToPile(), PILE_ID_FOUNDATION_1);
    ASSERT_EQ(recorded.getCards().size(), 1u);
    EXPECT_EQ(recorded.getCards()[0]->getCode(), 107);
    EXPECT_FALSE(isReported());
}

TEST_F(CycleTest, AfterTheDeadEndTheStockIsSuggestedOnlyWhenItHelps) {
    // Nothing on the table moves and the waste holds nothing playable: a dead end.
    layOut({{PILE_ID_WASTE, {{105}, {106}}}, {PILE_ID_TABLEAU_1, {down(313), {312}}}});
    EXPECT_TRUE(table()->checkNoUsefulMoves());
    // Turned back onto the stock, the same cards would still bring nothing: no draw is suggested.
    table()->restoreWasteCards();
    ASSERT_EQ(pile(PILE_ID_STOCK)->getCardsCount(), 2u);
    EXPECT_EQ(search(), HintSteps{});
    // A playable card in the stock brings the draw back.
    layOut({{PILE_ID_STOCK, {down(1), down(105)}}, {PILE_ID_TABLEAU_1, {down(313), {312}}}});
    EXPECT_EQ(search(), (HintSteps{HintStep::draw()}));
}

}  // namespace
}  // namespace hintstest
