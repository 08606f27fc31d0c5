// The board is the referee of every solution: its placement rules and move counter must be the game's.
#include <gtest/gtest.h>

#include "Board.h"
#include "DealUtils.h"

using namespace klondike;

namespace {

Deal orderedDeal() {
    Deal d;
    for (int i = 0; i < DECK_SIZE; ++i) d[i] = getCodeOfIndex(i);
    return d;
}

}  // namespace

TEST(Board, DealLaysOutColumnsAndStockAsTheCardTable) {
    Board b;
    const Deal deal = orderedDeal();
    b.setUpDeal(deal, 1);
    ASSERT_EQ(b.getPile(PILE_FIRST_COLUMN).size(), 1u);
    EXPECT_EQ(b.getPile(PILE_FIRST_COLUMN)[0].code, deal[0]);
    EXPECT_TRUE(b.getPile(PILE_FIRST_COLUMN)[0].faceUp);
    const auto& col7 = b.getPile(PILE_LAST_COLUMN);
    ASSERT_EQ(col7.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(col7[i].code, deal[21 + i]);
        EXPECT_EQ(col7[i].faceUp, i == 6);
    }
    const auto& stock = b.getPile(PILE_STOCK);
    ASSERT_EQ(stock.size(), 24u);
    EXPECT_EQ(stock.back().code, deal[51]);
    EXPECT_EQ(stock.front().code, deal[28]);
    EXPECT_FALSE(stock.back().faceUp);
}

TEST(Board, DrawingThreeLeavesTheThirdCardOnTop) {
    Position p;
    p.drawCount = 3;
    p.foundation = {13, 13, 13, 8};
    p.talon = {309, 310, 311, 312, 313};  // first drawn first: 9S is the stock's top card
    Board b;
    b.setUpPosition(p);
    ASSERT_TRUE(b.applyMove({PILE_STOCK, PILE_WASTE}));
    const auto& waste = b.getPile(PILE_WASTE);
    ASSERT_EQ(waste.size(), 3u);
    EXPECT_EQ(waste[0].code, 309);
    EXPECT_EQ(waste[2].code, 311);
    EXPECT_EQ(b.getMoveCount(), 1);
    ASSERT_TRUE(b.applyMove({PILE_STOCK, PILE_WASTE}));  // only two cards are left
    EXPECT_EQ(b.getPile(PILE_WASTE).back().code, 313);
    EXPECT_EQ(b.getMoveCount(), 2);
}

struct RuleCase {
    const char* name;
    GameMove move;
    bool legal;
    int counted;  // moves added to the counter when legal
};

// Columns: 4 = [KH face down, QS], 5 = [10S face down, KC, QH, JS], 6 = empty, 7 = [5D],
// 8 = [JD]; waste 9S then 10C on top; foundations (pile 11 + suit): hearts to 10, clubs to 9,
// diamonds to 4, spades to 8.
class BoardRules : public testing::TestWithParam<RuleCase> {
protected:
    void SetUp() override {
        Position p;
        p.foundation = {10, 9, 4, 8};
        p.faceDown[0] = {13};          // KH
        p.faceUp[0] = {312};           // QS
        p.faceDown[1] = {310};         // 10S
        p.faceUp[1] = {113, 12, 311};  // KC QH JS
        p.faceUp[3] = {205};           // 5D
        p.faceUp[4] = {211};           // JD
        p.talon = {309, 110, 212, 213, 206, 207, 208, 209, 210, 11, 111, 112, 313};
        p.wasteCount = 2;
        ASSERT_EQ(p.validate(), "");
        board.setUpPosition(p);
    }
    Board board;
};

TEST_P(BoardRules, FollowsThePlacementRulesAndTheMoveCounter) {
    const RuleCase& c = GetParam();
    const int before = board.getMoveCount();
    ASSERT_EQ(board.isLegal(c.move), c.legal) << c.name;
    EXPECT_EQ(board.applyMove(c.move), c.legal) << c.name;
    EXPECT_EQ(board.getMoveCount() - before, c.legal ? c.counted : 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Moves, BoardRules,
    testing::Values(RuleCase{"draw counts one", {3, 2, 1}, true, 1},
                    RuleCase{"recycling needs an empty stock", {2, 3, 1}, false, 0},
                    RuleCase{"waste takes only stock cards", {7, 2, 1}, false, 0},
                    RuleCase{"waste top to its foundation counts", {2, 12, 1}, true, 1},
                    RuleCase{"waste card onto a red jack counts", {2, 8, 1}, true, 1},
                    RuleCase{"same colour is refused", {2, 5, 1}, false, 0},
                    RuleCase{"jack onto a queen of the other colour counts", {8, 4, 1}, true, 1},
                    RuleCase{"foundation takes one card only", {5, 14, 2}, false, 0},
                    RuleCase{"king run off a face-down card onto an empty column counts", {5, 6, 3}, true, 1},
                    RuleCase{"queen cannot open an empty column", {4, 6, 1}, false, 0},
                    RuleCase{"face-down cards cannot be taken", {4, 6, 2}, false, 0},
                    RuleCase{"foundation card back onto the tableau counts", {11, 5, 1}, true, 1},
                    RuleCase{"foundation card needs a fitting column", {14, 7, 1}, false, 0},
                    RuleCase{"a pile cannot move onto itself", {5, 5, 1}, false, 0}),
    [](const testing::TestParamInfo<RuleCase>& i) {
        std::string n = i.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Board, RecyclingAndWholeColumnMovesCountNothingAndTurningUpIsFree) {
    Position p;
    p.foundation = {13, 13, 11, 11};
    p.faceDown[0] = {212};  // QD under the king of spades
    p.faceUp[0] = {313};    // KS
    p.faceUp[1] = {213};    // KD alone: a whole column
    p.talon = {312};        // QS in the waste
    p.wasteCount = 1;
    ASSERT_EQ(p.validate(), "");
    Board b;
    b.setUpPosition(p);
    // KD's whole column onto the empty third column: nothing counted.
    ASSERT_TRUE(b.applyMove({5, 6, 1}));
    EXPECT_EQ(b.getMoveCount(), 0);
    // KS onto the now empty second column: counted, and QD turns up for free.
    ASSERT_TRUE(b.applyMove({4, 5, 1}));
    EXPECT_EQ(b.getMoveCount(), 1);
    EXPECT_TRUE(b.getPile(4).back().faceUp);
    // The waste goes back onto the empty stock for free, then a draw counts.
    ASSERT_TRUE(b.applyMove({2, 3, 1}));
    EXPECT_EQ(b.getMoveCount(), 1);
    EXPECT_TRUE(b.getPile(PILE_WASTE).empty());
    ASSERT_TRUE(b.applyMove({3, 2, 1}));
    EXPECT_EQ(b.getMoveCount(), 2);
    // An ace carried from one foundation to another empty one counts nothing.
    Position q;
    q.foundation = {1, 0, 13, 13};
    q.faceDown[0] = {101, 102, 103, 104, 105, 106};
    q.faceUp[0] = {107};
    q.faceDown[1] = {108, 109, 110, 111, 112};
    q.faceUp[1] = {113};
    q.talon = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    ASSERT_EQ(q.validate(), "");
    Board c;
    c.setUpPosition(q);
    ASSERT_TRUE(c.applyMove({11, 12, 1}));
    EXPECT_EQ(c.getMoveCount(), 0);
}

TEST(Board, AutoCompletionNeedsEveryCardFaceUpAndAnOrderedHand) {
    Position p;
    p.foundation = {10, 13, 13, 13};
    p.faceUp[0] = {13};
    p.talon = {12, 11};  // stock top QH then JH: falling ranks
    Board b;
    b.setUpPosition(p);
    ASSERT_TRUE(b.canAutoComplete());
    ASSERT_TRUE(b.applyMove({0, 0, 1, true}));
    EXPECT_TRUE(b.isWon());
    EXPECT_EQ(b.getMoveCount(), 1 + 3);  // the whole stock in one move, then three cards home
    Position q = p;
    q.talon = {11, 12};  // JH drawn before QH: rising, not in order
    Board c;
    c.setUpPosition(q);
    EXPECT_FALSE(c.canAutoComplete());
}
