// The calibration bot must play only on what a player sees.
#include <gtest/gtest.h>

#include "Board.h"
#include "Bot.h"
#include "DealUtils.h"

using namespace klondike;

namespace {

// Moves of the game before the card dealt at `position` of the file is first seen face up.
size_t movesBeforeSeen(const Deal& deal, const std::vector<GameMove>& log, int position) {
    Board b;
    b.setUpDeal(deal, 1);
    const int code = deal[position];
    for (size_t i = 0; i < log.size(); ++i) {
        b.applyMove(log[i]);
        for (int p = PILE_WASTE; p <= PILE_LAST_FOUNDATION; ++p)
            for (const PileCard& c : b.getPile(p))
                if (c.code == code && c.faceUp) return i;
    }
    return log.size();
}

}  // namespace

TEST(Bot, PlaysTheSameUntilAHiddenCardComesToLight) {
    // Two deals that differ only in two face-down cards of column 7, or in two stock cards, must be
    // played alike (same seed) until one of those cards is seen.
    const Deal deal = createRandomDeal(7301, 17);
    for (auto [a, b] : {std::pair{21, 22}, std::pair{28, 29}}) {
        Deal other = deal;
        std::swap(other[a], other[b]);
        const BotGame first = playWithoutPeeking(deal, 1, 5);
        const BotGame second = playWithoutPeeking(other, 1, 5);
        const size_t same =
            std::min(movesBeforeSeen(deal, first.log, a), movesBeforeSeen(deal, first.log, b));
        ASSERT_GT(same, 5u);
        ASSERT_GE(second.log.size(), same);
        for (size_t i = 0; i < same; ++i)
            ASSERT_EQ(first.log[i], second.log[i]) << "positions " << a << ", " << b << ", move " << i;
    }
}

TEST(Bot, WinsAnEasyDealAndItsMovesReplay) {
    const Deal deal = createRandomDeal(7301, 19);  // shortest solution 92 moves
    const BotGame game = playWithoutPeeking(deal, 1, 1);
    ASSERT_TRUE(game.won);
    EXPECT_GE(game.moves, 92);
    // Without take-backs the log replays to the same count; with them the counter also holds the undos.
    Board b;
    b.setUpDeal(deal, 1);
    for (const GameMove& m : game.log) b.applyMove(m);
    EXPECT_LE(b.getMoveCount(), game.moves);
}
