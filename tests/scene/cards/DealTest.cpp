// Starting a level: the layout on the deal pile, the serpentine deal, and what the deal leaves behind.
#include "AudioCues.h"
#include "CardTableFixture.h"
#include "GameConfigManager.h"

namespace cardstest {
namespace {

using DealTest = CardTableTest;

// Pins when the opening changes state. The layout state holds at 0.25 s and has given way to
// dealing by 0.35 s; the deal still runs at 0.85 s and is stable by 0.95 s. Changing either
// duration means moving these advances too.
TEST_F(DealTest, StatesOfTheOpening) {
    EXPECT_EQ(state(), FSM_STATE_INVALID);
    EXPECT_FALSE(table()->isVisible());
    EXPECT_TRUE(table()->startGame(1)) << "the level has no result yet";
    EXPECT_TRUE(table()->isVisible());
    EXPECT_EQ(state(), FSM_STATE_GAME_START);
    EXPECT_EQ(pile(PILE_ID_DEAL)->getCardsCount(), 52u);
    EXPECT_EQ(hud()->getLevel(), 1);
    EXPECT_EQ(hud()->getGameBeginCount(), 1);
    EXPECT_EQ(hud()->getShownCount(), 1);
    EXPECT_TRUE(hud()->isButtonActive("button_undo"));
    EXPECT_FALSE(hud()->isButtonActive("button_complete"));
    advance(0.25f);
    EXPECT_EQ(state(), FSM_STATE_GAME_START);
    advance(0.1f);
    EXPECT_EQ(state(), FSM_STATE_DEAL_CARDS);
    EXPECT_EQ(countSound(AudioCues::LEVEL_OPENING_DEAL), 1);
    advance(0.5f);
    EXPECT_EQ(state(), FSM_STATE_DEAL_CARDS);
    advance(0.1f);
    EXPECT_EQ(state(), FSM_STATE_STABLE);
}

TEST_F(DealTest, ColumnsHoldTheFileOrderWithOnlyTheirTopCardsUp) {
    startLevel(3);
    const std::vector<int> deal = getTapDeal();
    // Runs on across the columns instead of restarting: column 1 takes index 0, column 2 takes 1
    // and 2, column 7 takes 21 to 27. That uses 28 codes and leaves 24 for the stock.
    int position = 0;
    for (int column = 1; column <= 7; ++column) {
        const int id = PILE_ID_TABLEAU_1 + column - 1;
        ASSERT_EQ(pile(id)->getCardsCount(), static_cast<size_t>(column)) << "column " << column;
        for (int i = 0; i < column; ++i, ++position) {
            Card* c = pile(id)->getCards()[static_cast<size_t>(i)].get();
            EXPECT_EQ(c->getCode(), deal[static_cast<size_t>(position)])
                << "column " << column << " card " << i;
            EXPECT_EQ(c->isFaceUp(), i == column - 1) << "column " << column << " card " << i;
            EXPECT_EQ(c->getPileID(), id);
        }
        // Cards fan down from the column's place: 16 units under a face-down card, 46 under a face-up one.
        const engine::Vec2 columnPlace = GameConfigManager::getInstance()->getPilePosition(id);
        const Card* top = pile(id)->getTopCard();
        // Everything beneath the top card is face down, so only the 16-unit step applies: the top
        // of column 4 lies 3 x 16 = 48 units below the column's place.
        EXPECT_EQ(top->getPosition(), columnPlace - engine::Vec2(0, 16.f * (column - 1)));
        EXPECT_EQ(top->getPositionZ(), 0.f);
        EXPECT_EQ(top->getLocalZOrder(), column - 1);
    }
    const std::vector<int> stock = codes(PILE_ID_STOCK);
    ASSERT_EQ(stock.size(), 24u);
    EXPECT_EQ(stock, std::vector<int>(deal.begin() + 28, deal.end())) << "position 51 lies on top";
    for (const auto& c : pile(PILE_ID_STOCK)->getCards()) {
        EXPECT_FALSE(c->isFaceUp());
        EXPECT_EQ(c->getPosition(), GameConfigManager::getInstance()->getPilePosition(PILE_ID_STOCK));
        // The 24 stock cards share one position, and just the uppermost is expected to show a
        // shadow.
        EXPECT_EQ(c->isShadowVisible(), c.get() == pile(PILE_ID_STOCK)->getTopCard());
    }
    EXPECT_TRUE(pile(PILE_ID_DEAL)->isEmpty());
    EXPECT_TRUE(pile(PILE_ID_WASTE)->isEmpty());
}

TEST_F(DealTest, TheDealIsNeitherRecordedNorCountedNorHeard) {
    table()->startGame(1);
    // Two seconds outlast the whole opening, so the checks see whatever the finished deal left
    // behind.
    settle(2.0f);
    EXPECT_TRUE(table()->getCardsController()->getMoves().empty());
    EXPECT_EQ(hud()->getMoveCount(), 0);
    EXPECT_EQ(countSound(AudioCues::MOVE_CARD), 0);
    EXPECT_EQ(countSound(AudioCues::WARNING_USELESS), 0);
    // Comparing the whole list also catches a call with a delta of zero, which the score itself
    // would not show.
    EXPECT_EQ(hud()->getScoreCalls(), std::vector<int>{});
}

TEST_F(DealTest, ALevelThatCannotBeLoadedLeavesTheTableEmptyInTheLayoutState) {
    EXPECT_TRUE(table()->startGame(77));
    settle(1.0f);
    // A level that loads would be stable by now, so this shows that the machine waits in the
    // layout state although startGame returned true.
    EXPECT_EQ(state(), FSM_STATE_GAME_START);
    for (int id = PILE_ID_DEAL; id <= PILE_ID_FOUNDATION_4; ++id) EXPECT_TRUE(pile(id)->isEmpty()) << id;
}

TEST_F(DealTest, ASecondGameReusesTheSameCards) {
    startLevel(1);
    // Kept across both games: the check after the second start compares pointers, so a card
    // rebuilt with the same code would fail it.
    Card* first = card(1);
    tapCard(1);
    EXPECT_EQ(first->getPileID(), PILE_ID_FOUNDATION_1);
    table()->endGame();
    settle(0.5f);
    EXPECT_FALSE(table()->isVisible());
    EXPECT_TRUE(table()->getCardsController()->getMoves().empty());
    startLevel(2);
    EXPECT_EQ(card(1), first);
    // The automatic deal puts the ace of hearts in column 7, so the card has left the foundation
    // it reached in the first game.
    EXPECT_EQ(first->getPileID(), PILE_ID_TABLEAU_7);
    EXPECT_TRUE(pile(PILE_ID_FOUNDATION_1)->isEmpty());
    EXPECT_EQ(hud()->getMoveCount(), 0);
    EXPECT_EQ(table()->getCardsMap().size(), 52u);
}

}  // namespace
}  // namespace cardstest
