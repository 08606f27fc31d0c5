// The hint search on hand-built positions: which steps it suggests, in which order, and when it falls
// back to the stock. Card codes: hearts 1-13, clubs 101-113, diamonds 201-213, spades 301-313.
#include "HintTableFixture.h"

namespace hintstest {
namespace {

Placed down(int code) { return {code, false}; }

std::vector<Placed> run(std::initializer_list<int> codes) {
    std::vector<Placed> out;
    for (int code : codes) out.push_back({code});
    return out;
}

class SearchTest : public HintTableTest {
protected:
    void SetUp() override {
        HintTableTest::SetUp();
        startGame();
    }
};

TEST_F(SearchTest, AceOnTheWasteGoesOnlyToAFoundation) {
    layOut({{PILE_ID_STOCK, run({107})}, {PILE_ID_WASTE, run({205, 1})}, {PILE_ID_TABLEAU_1, run({102})}});
    // The column would take the ace by the placement rules alone.
    ASSERT_TRUE(pile(PILE_ID_TABLEAU_1)->couldAddCards({engine::RefPtr<Card>(card(1))}));
    const HintSteps steps = search();
    EXPECT_EQ(steps, (HintSteps{one(mv(PILE_ID_WASTE, 11, 1))})) << describe(steps);
}

TEST_F(SearchTest, KingAtTheBottomStaysAndKingOverHiddenCardsGoesToAnEmptyColumn) {
    layOut({{PILE_ID_STOCK, run({105})},
            {PILE_ID_TABLEAU_1, run({313})},
            {PILE_ID_TABLEAU_3, {down(106), {213}}},
            {PILE_ID_TABLEAU_4, run({107})},
            {PILE_ID_TABLEAU_5, run({108})},
            {PILE_ID_TABLEAU_6, run({109})},
            {PILE_ID_TABLEAU_7, run({110})}});
    const HintSteps steps = search();
    EXPECT_EQ(steps, (HintSteps{one(mv(PILE_ID_TABLEAU_3, PILE_ID_TABLEAU_2, 1))})) << describe(steps);
}

TEST_F(SearchTest, RunIsSuggestedOnlyWhenMovingItHelps) {
    // A red six on a black seven, another black seven free: the move helps only when the seven under
    // the six is face down or can go home.
    struct Case {
        const char* name;
        Placed below;
        std::vector<Placed> clubsHome;
        HintSteps expected;
    };
    const HintSteps moveSix{one(mv(PILE_ID_TABLEAU_1, PILE_ID_TABLEAU_2, 1))};
    const Case cases[] = {
        {"face down below", down(107), {}, moveSix},
        {"playable below", {107}, run({101, 102, 103, 104, 105, 106}), moveSix},
        {"stuck below", {107}, {}, {HintStep::draw()}},
    };
    for (const Case& c : cases) {
        layOut({{PILE_ID_STOCK, run({110})},
                {PILE_ID_TABLEAU_1, {c.below, {6}}},
                {PILE_ID_TABLEAU_2, run({307})},
                {PILE_ID_FOUNDATION_1, c.clubsHome}});
        const HintSteps steps = search();
        EXPECT_EQ(steps, c.expected) << c.name << ": " << describe(steps);
    }
}

TEST_F(SearchTest, StepKindsComeInTheirOrder) {
    layOut({{PILE_ID_STOCK, run({110})},
            {PILE_ID_WASTE, run({304})},
            {PILE_ID_FOUNDATION_1, run({1, 2, 3, 4, 5})},
            {PILE_ID_TABLEAU_1, {down(310), {301}}},
            {PILE_ID_TABLEAU_2, {down(311), {306}}},
            {PILE_ID_TABLEAU_3, {down(312), {104}}},
            {PILE_ID_TABLEAU_4, {down(313), {205}}}});
    const HintSteps steps = search();
    const HintSteps expected{
        // The ace goes to the first foundation that takes it.
        one(mv(PILE_ID_TABLEAU_1, PILE_ID_FOUNDATION_2, 1)),
        // The four of clubs: onto the five of hearts brought down from its foundation, or onto the five
        // of diamonds.
        two(mv(PILE_ID_FOUNDATION_1, PILE_ID_TABLEAU_2, 4), mv(PILE_ID_TABLEAU_3, PILE_ID_TABLEAU_2, 1)),
        one(mv(PILE_ID_TABLEAU_3, PILE_ID_TABLEAU_4, 1)),
        one(mv(PILE_ID_TABLEAU_4, PILE_ID_TABLEAU_2, 1)),
        // The waste's four of spades, the same two ways.
        two(mv(PILE_ID_FOUNDATION_1, PILE_ID_TABLEAU_2, 4), mv(PILE_ID_WASTE, PILE_ID_TABLEAU_2, 0)),
        one(mv(PILE_ID_WASTE, PILE_ID_TABLEAU_4, 0)),
    };
    EXPECT_EQ(steps, expected) << describe(steps);
}

TEST_F(SearchTest, NothingToSuggestFallsBackToTheStock) {
    struct Case {
        const char* name;
        int rule, drawCount;
        std::vector<Placed> stock, waste;
        HintSteps expected;
    };
    const Case cases[] = {
        {"cards in the stock", 0, 1, run({105, 106}), {}, {HintStep::draw()}},
        {"nothing left", 0, 1, {}, {}, {}},
        {"a playable card in the waste", 0, 1, {}, run({1, 105}), {HintStep::recycle()}},
        {"nothing playable in the waste", 0, 1, {}, run({105, 106}), {}},
        {"no recycle under Vegas drawing one", 2, 1, {}, run({1, 105}), {}},
        {"Vegas drawing three may recycle", 2, 3, {}, run({105, 106, 1, 107}), {HintStep::recycle()}},
    };
    for (const Case& c : cases) {
        startGame(c.rule, c.drawCount);
        layOut({{PILE_ID_STOCK, c.stock}, {PILE_ID_WASTE, c.waste}, {PILE_ID_TABLEAU_1, {down(313), {312}}}});
        bool isCycle = true;
        const HintSteps steps = search(&isCycle);
        EXPECT_EQ(steps, c.expected) << c.name << ": " << describe(steps);
        // An empty list counts as a cycle; the stock's steps never do.
        EXPECT_EQ(isCycle, steps.empty()) << c.name;
    }
}

TEST_F(SearchTest, StockOrWasteIsUsefulWhenADrawBringsAPlayableCardOnTop) {
    // The ace of hearts is the only playable card; the others are clubs with nowhere to go.
    struct Case {
        int drawCount;
        std::vector<int> stock, waste;  // bottom first
        bool useful;
    };
    const Case cases[] = {
        {1, {105, 106, 1, 107}, {}, true},          // the second draw shows it
        {3, {105, 106, 1, 107, 108}, {}, true},     // lands on top after the first draw of three
        {3, {105, 106, 107, 1, 108}, {}, false},    // always under another card this pass
        {3, {1, 105, 106, 107, 108}, {}, true},     // the last, short draw shows it
        {3, {105, 106, 107, 1, 108}, {109}, true},  // the next pass shows it
        {3, {}, {1, 105, 106}, false},              // the next pass covers it
        {3, {}, {105, 106, 1}, true},
        {3, {}, {105, 1}, true},  // the next pass's last, short draw
        {1, {}, {105, 1, 106}, true},
        {1, {105, 106}, {107, 108}, false},
    };
    for (const Case& c : cases) {
        startGame(0, c.drawCount);
        Layout layout{{PILE_ID_TABLEAU_1, {down(313), {312}}}};
        for (int code : c.stock) layout[PILE_ID_STOCK].push_back({code, false});
        for (int code : c.waste) layout[PILE_ID_WASTE].push_back({code});
        layOut(layout);
        EXPECT_EQ(table()->canMoveStockOrWasteCards(), c.useful)
            << "draw " << c.drawCount << ", stock " << c.stock.size() << ", waste " << c.waste.size();
    }
}

}  // namespace
}  // namespace hintstest
