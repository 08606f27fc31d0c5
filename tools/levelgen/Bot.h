#pragma once
// A player that sees only what a real player sees: the face-up cards and the waste, never the
// face-down tableau cards or the order of the stock. It plays by the usual rules of thumb (turn
// cards up, keep low cards moving home, free columns for kings), with random tie-breaks, and
// is used to judge how many moves good but uninformed play takes on a deal.

#include <cstdint>
#include <vector>

#include "Board.h"
#include "Cards.h"

namespace klondike {

/// How one game of the bot went.
struct BotGame {
    bool won = false;
    /// Moves on the game's move counter when it ended.
    int moves = 0;
    /// Every move made, in order, including those later taken back.
    std::vector<GameMove> log;
};

/// Plays one game of the deal; `seed` picks among equally good moves.
BotGame playWithoutPeeking(const Deal& deal, int drawCount, uint64_t seed);

}  // namespace klondike
