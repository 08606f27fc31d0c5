// Moves through the controller: scores under each rule, what the counter skips, the fold sounds, undo.
#include "AudioCues.h"
#include "CardTableFixture.h"
#include "GameConfigManager.h"

namespace cardstest {
namespace {

using MovesTest = CardTableTest;
// The values are passed to startLevel() as the rule number, so they must match the table's own
// numbering.
enum { STANDARD = 0, VEGAS = 2 };

// Reduces the recorded sounds to their combo steps, 1 to 7, in the order heard. Other sounds are
// dropped and the volume is ignored.
std::vector<int> foldSounds(const std::vector<std::pair<std::string, float>>& sounds) {
    std::vector<int> out;
    for (const auto& [file, volume] : sounds)
        for (int i = 1; i <= 7; ++i)
            if (file == AudioCues::getFoldCue(i)) out.push_back(i);
    return out;
}

TEST_F(MovesTest, WasteToColumnScoresFiveAndItsUndoCostsSeven) {
    startLevel(1, STANDARD);
    layOut({{PILE_ID_WASTE, {{212}}}, {PILE_ID_TABLEAU_1, {{113}}}, kBlocker});
    // Gives the undo a score to take points from; the calls are then cleared so that this one is
    // not counted among the move's.
    hud()->addScore(100, true);
    hud()->clearScoreCalls();
    dragCardTo(212, PILE_ID_TABLEAU_1);
    EXPECT_EQ(codes(PILE_ID_TABLEAU_1), (std::vector<int>{113, 212}));
    EXPECT_EQ(hud()->getScoreCalls(), std::vector<int>{5});
    // The move remembers the score from before its own points: 100, not 105.
    EXPECT_EQ(table()->getCardsController()->getCurrentMove()->getScoreAtThatTime(), 100);
    table()->undo();
    settle();
    EXPECT_EQ(codes(PILE_ID_WASTE), std::vector<int>{212});
    // The undo takes back the 5 and charges 2 more: -5 - 2 = -7.
    EXPECT_EQ(hud()->getScoreCalls(), (std::vector<int>{5, -7}));
    EXPECT_EQ(hud()->getMoveCount(), 2) << "undo counts as a move";
    EXPECT_TRUE(table()->getUsedUndo());
    EXPECT_TRUE(table()->getCardsController()->getMoves().empty());
}

TEST_F(MovesTest, FoundationBackToAColumnCostsFifteenAndItsUndoAtMostTheEarlierScore) {
    startLevel(1, STANDARD);
    layOut({{PILE_ID_FOUNDATION_1, {{1}, {2}}}, {PILE_ID_TABLEAU_2, {{103}}}, kBlocker});
    // A score this low makes the limit show. Undoing would give 15 - 2 = 13, but the score before
    // the move was 6, so 6 is what comes back.
    hud()->addScore(6, true);
    hud()->clearScoreCalls();
    dragCardTo(2, PILE_ID_TABLEAU_2);
    EXPECT_EQ(codes(PILE_ID_TABLEAU_2), (std::vector<int>{103, 2}));
    EXPECT_EQ(hud()->getScoreCalls(), std::vector<int>{-15});
    table()->undo();
    settle();
    EXPECT_EQ(codes(PILE_ID_FOUNDATION_1), (std::vector<int>{1, 2}));
    EXPECT_EQ(hud()->getScoreCalls(), (std::vector<int>{-15, 6})) << "the smaller of 13 and the score of 6";
}

TEST_F(MovesTest, TurningUpAColumnCardScoresOnlyUnderStandardRules) {
    for (int rule : {STANDARD, VEGAS}) {
        SCOPED_TRACE("rule " + std::to_string(rule));
        startLevel(1, rule);
        // The queen is the only face-up card on the king, so dragging it away turns the king up.
        // The move between columns scores nothing itself, which leaves the 5 to the turned card.
        layOut({{PILE_ID_TABLEAU_1, {{13, false}, {112}}}, {PILE_ID_TABLEAU_2, {{213}}}, kBlocker});
        hud()->clearScoreCalls();
        dragCardTo(112, PILE_ID_TABLEAU_2);
        EXPECT_TRUE(card(13)->isFaceUp());
        EXPECT_EQ(hud()->getScoreCalls(), rule == STANDARD ? std::vector<int>{5} : std::vector<int>{});
    }
}

TEST_F(MovesTest, RecyclingCostsByDrawCount) {
    struct Case {
        int drawCount;
        std::vector<int> costs;  // of the first, second, third and fourth recycle
    };
    // Drawing one card, each of the four recycles costs 100. Drawing three, the first two are free
    // and the third and fourth cost 20.
    const Case cases[] = {{1, {-100, -100, -100, -100}}, {3, {0, 0, -20, -20}}};
    for (const auto& c : cases) {
        SCOPED_TRACE("draw " + std::to_string(c.drawCount));
        startLevel(1, STANDARD, c.drawCount);
        layOut({{PILE_ID_WASTE, {{305}, {4}, {110}}}, kBlocker});
        // Every round recycles and then draws the stock empty again, so the next tap meets the
        // recycle mark. Turning the pile over twice restores the waste to 305, 4, 110, which is
        // why one expected order serves all rounds.
        for (size_t i = 0; i < c.costs.size(); ++i) {
            hud()->clearScoreCalls();
            const int movesBefore = hud()->getMoveCount();
            tapStock();  // the recycle mark
            ASSERT_EQ(codes(PILE_ID_STOCK), (std::vector<int>{110, 4, 305})) << "recycle " << i + 1;
            EXPECT_EQ(table()->getCardsController()->getRestoreCount(), static_cast<int>(i) + 1);
            // A free recycle must make no score call at all, not a call with zero.
            EXPECT_EQ(hud()->getScoreCalls(), c.costs[i] ? std::vector<int>{c.costs[i]} : std::vector<int>{});
            EXPECT_EQ(hud()->getMoveCount(), movesBefore) << "a recycle is not counted";
            while (!pile(PILE_ID_STOCK)->isEmpty()) tapStock();
        }
    }
}

TEST_F(MovesTest, VegasUndoTakesBackExactlyTheFive) {
    startLevel(1, VEGAS);
    layOut({{PILE_ID_WASTE, {{101}}}, kBlocker});
    hud()->clearScoreCalls();
    tapCard(101);
    EXPECT_EQ(pile(PILE_ID_FOUNDATION_1)->getTopCard(), card(101));
    table()->undo();
    settle();
    // Unlike the standard rule, this one adds no charge of 2 for the undo.
    EXPECT_EQ(hud()->getScoreCalls(), (std::vector<int>{5, -5}));
    EXPECT_EQ(codes(PILE_ID_WASTE), std::vector<int>{101});
}

TEST_F(MovesTest, MovesTheCounterSkipsAreStillRecorded) {
    startLevel(1, STANDARD);
    // An ace may lie on any foundation, so moving it from the first to the third is legal though
    // it gains nothing.
    layOut({{PILE_ID_TABLEAU_1, {{13}, {112}}}, {PILE_ID_FOUNDATION_1, {{301}}}, kBlocker});
    dragCardTo(13, PILE_ID_TABLEAU_4);  // a king with its run, the whole column, onto an empty column
    EXPECT_EQ(codes(PILE_ID_TABLEAU_4), (std::vector<int>{13, 112}));
    EXPECT_EQ(hud()->getMoveCount(), 0);
    ASSERT_EQ(table()->getCardsController()->getMoves().size(), 1u);
    dragCardTo(301, PILE_ID_FOUNDATION_3);
    EXPECT_EQ(pile(PILE_ID_FOUNDATION_3)->getTopCard(), card(301));
    EXPECT_EQ(hud()->getMoveCount(), 0);
    EXPECT_EQ(table()->getCardsController()->getMoves().size(), 2u);
    // The history is undone from its newest entry: first the ace returns, then the king with its
    // run. Both must work although neither move was counted.
    table()->undo();
    settle();
    table()->undo();
    settle();
    EXPECT_EQ(codes(PILE_ID_TABLEAU_1), (std::vector<int>{13, 112}));
    EXPECT_EQ(codes(PILE_ID_FOUNDATION_1), std::vector<int>{301});
}

TEST_F(MovesTest, FoldSoundsClimbWithinFiveSecondsAndStopAtSeven) {
    startLevel(1, STANDARD);
    // Hand-made layouts need not follow the building rules: ten hearts in one column, with the ace
    // on top, allow ten folds in a row.
    layOut({{PILE_ID_TABLEAU_1, {{10}, {9}, {8}, {7}, {6}, {5}, {4}, {3}, {2}, {1}}}, kBlocker});
    for (int rank = 1; rank <= 5; ++rank) tapCard(rank);
    EXPECT_EQ(foldSounds(getSounds()), (std::vector<int>{1, 2, 3, 4, 5}));
    clearSounds();
    advance(5.0f);
    tapCard(6);
    EXPECT_EQ(foldSounds(getSounds()), std::vector<int>{1}) << "after a pause of 5 s the combo starts over";
    clearSounds();
    for (int rank = 7; rank <= 10; ++rank) tapCard(rank);
    // Taken before the next layout and joined with the later sounds below. The six restarted the
    // combo at 1, so 7 to 10 sound as 2 to 5, the jack as 6, and the queen and king both as 7.
    std::vector<int> heard = foldSounds(getSounds());
    layOut({{PILE_ID_FOUNDATION_1, {{1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}, {9}, {10}}},
            {PILE_ID_TABLEAU_1, {{13}, {12}, {11}}},
            kBlocker});
    for (int rank = 11; rank <= 13; ++rank) tapCard(rank);
    for (int combo : foldSounds(getSounds())) heard.push_back(combo);
    EXPECT_EQ(heard, (std::vector<int>{2, 3, 4, 5, 6, 7, 7}));
}

TEST_F(MovesTest, UndoingADrawOfThreePutsThemBackInTheirOrder) {
    startLevel(1, STANDARD, 3);
    layOut({{PILE_ID_STOCK, {{1, false}, {2, false}, {3, false}, {4, false}, {5, false}}}, kBlocker});
    // The draw takes 5, 4 and 3 one after another, so the waste holds them reversed. The undo has
    // to reverse them again, or the stock would end in 5, 4, 3.
    tapStock();
    ASSERT_EQ(codes(PILE_ID_WASTE), (std::vector<int>{5, 4, 3}));
    table()->undo();
    settle();
    EXPECT_EQ(codes(PILE_ID_STOCK), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(pile(PILE_ID_WASTE)->isEmpty());
    for (int code = 1; code <= 5; ++code) {
        EXPECT_FALSE(card(code)->isFaceUp()) << code;
        // Once they have landed, the cards must have low z-orders again that follow their place in
        // the stock, so that the 5 covers the 4.
        EXPECT_LT(card(code)->getLocalZOrder(), 1000) << code;
    }
    EXPECT_GT(card(5)->getLocalZOrder(), card(4)->getLocalZOrder());
    EXPECT_EQ(state(), FSM_STATE_STABLE);
}

TEST_F(MovesTest, UndoingARecycleRestoresTheWasteAndTheCount) {
    startLevel(1, STANDARD);
    layOut({{PILE_ID_WASTE, {{305}, {4}, {110}, {9}}}, kBlocker});
    hud()->addScore(500, true);
    tapStock();
    ASSERT_EQ(codes(PILE_ID_STOCK), (std::vector<int>{9, 110, 4, 305}));
    ASSERT_EQ(table()->getCardsController()->getRestoreCount(), 1);
    hud()->clearScoreCalls();
    table()->undo();
    settle();
    EXPECT_EQ(codes(PILE_ID_WASTE), (std::vector<int>{305, 4, 110, 9}));
    EXPECT_TRUE(pile(PILE_ID_STOCK)->isEmpty());
    EXPECT_EQ(table()->getCardsController()->getRestoreCount(), 0);
    // The recycle cost 100 and the undo charges 2, which gives 98. The earlier score of 500 is
    // higher, so the limit does not apply here.
    EXPECT_EQ(hud()->getScoreCalls(), std::vector<int>{98}) << "min(500, -2 + 100)";
    const auto* waste = static_cast<WastePile*>(pile(PILE_ID_WASTE));
    // The top three waste cards take the slots, the uppermost in slot 2. The 305 lies beneath them
    // and its place is not checked.
    EXPECT_EQ(card(9)->getPosition(), waste->getSlotPosition(2));
    EXPECT_EQ(card(110)->getPosition(), waste->getSlotPosition(1));
    EXPECT_EQ(card(4)->getPosition(), waste->getSlotPosition(0));
    for (int code : {305, 4, 110, 9}) EXPECT_TRUE(card(code)->isFaceUp()) << code;
}

TEST_F(MovesTest, UndoingAMoveThatTurnedACardTurnsItBackFirst) {
    startLevel(1, STANDARD);
    layOut({{PILE_ID_TABLEAU_1, {{13, false}, {112}, {111}}}, {PILE_ID_TABLEAU_2, {{213}}}, kBlocker});
    const engine::Vec2 kingPlace = card(13)->getPosition();
    dragCardTo(112, PILE_ID_TABLEAU_2);
    ASSERT_TRUE(card(13)->isFaceUp());
    // The move keeps the card it turned up, which is how the undo knows to turn the king down
    // again.
    EXPECT_EQ(table()->getCardsController()->getCurrentMove()->getFlipCard(), card(13));
    hud()->clearScoreCalls();
    table()->undo();
    // Checked before any time passes, because the returning run takes its spacing from the king:
    // 16 units if it is face down, 46 if face up.
    EXPECT_FALSE(card(13)->isFaceUp()) << "turned down before the run comes back";
    settle();
    EXPECT_EQ(codes(PILE_ID_TABLEAU_1), (std::vector<int>{13, 112, 111}));
    EXPECT_EQ(card(112)->getPosition(), kingPlace - engine::Vec2(0, 16))
        << "the run fans from a face-down card";
    // 16 under the face-down king plus 46 under the face-up queen make 62.
    EXPECT_EQ(card(111)->getPosition(), kingPlace - engine::Vec2(0, 62));
    // Two separate calls: 2 for undoing a move that scored nothing, then the 5 earned by the
    // turned card.
    EXPECT_EQ(hud()->getScoreCalls(), (std::vector<int>{-2, -5}));
}

TEST_F(MovesTest, UndoDoesNothingWithoutHistoryOrOutsideTheStableState) {
    startLevel(1, STANDARD);
    tapCard(1);
    // Puts the machine outside the stable state while there is a move to undo, so the state alone
    // must block it. The refused undo must not mark undo as used either.
    table()->getFSM()->changeState(FSM_STATE_MOVE_CARDS);
    table()->undo();
    EXPECT_EQ(table()->getCardsController()->getMoves().size(), 1u);
    EXPECT_FALSE(table()->getUsedUndo());
    table()->getFSM()->changeState(FSM_STATE_STABLE);
    table()->undo();
    settle();
    // Read after the successful undo, which counts as a move itself; the next call finds an empty
    // history and must add nothing.
    const int moves = hud()->getMoveCount();
    table()->undo();
    EXPECT_EQ(hud()->getMoveCount(), moves) << "nothing left to undo";
    EXPECT_EQ(state(), FSM_STATE_STABLE);
    EXPECT_TRUE(table()->getUsedUndo());
}

}  // namespace
}  // namespace cardstest
