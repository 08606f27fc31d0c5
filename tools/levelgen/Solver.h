#pragma once
// Finds shortest Klondike solutions with full knowledge of the deal, counting moves the way the
// game's move counter does: a draw counts one, recycling the waste, foundation-to-foundation
// moves and carrying a whole column onto an empty column count nothing, turning a card up is free.
// Solutions never accept the automatic completion while cards remain in the stock (see
// README of the tool): they are made of the player's own moves only.
//
// The state is compact and canonical (columns sorted, foundations by suit, stock and waste as one
// ordered "hand" with a boundary). Draws are folded into "play the k-th card of the hand" moves
// whose cost includes the draws; cards that nothing could ever need on the table are played home
// at once. A greedy best-first pass looks for any solution (or proves there is none); then a
// partial-expansion A* finds the shortest one. Its lower bound adds the cards still to go home,
// the cards that must leave their column before a lower card of their suit beneath them (or the
// fewest moves between columns of a relaxed game over the columns' starting cards), the stock
// cards still to draw and the hand cards that cannot all be played home in one pass.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Board.h"
#include "Position.h"

namespace klondike {

/// How a search ended.
enum class SOLVE_STATUS {
    /// A solution whose length is proven minimal.
    MINIMAL,
    /// A solution, but the budget ran out before it was proven minimal.
    FOUND,
    /// No solution exists.
    IMPOSSIBLE,
    /// The budget ran out with neither a solution nor a proof that none exists.
    UNDECIDED,
    /// The position given was not sound (see `SolverResult::error`).
    INVALID,
};

/// What a running search reports now and then.
struct SolverProgress {
    /// States stored so far.
    size_t states = 0;
    /// The current proven lower bound on the solution length.
    int lowerBound = 0;
    /// Seconds since the start.
    double seconds = 0;
    /// 0 while looking for any solution, 1 while looking for the shortest.
    int phase = 0;
};

/// Budget and reporting of one search.
struct SolverOptions {
    /// Wall-clock budget in seconds.
    double timeLimit = 30.0;
    /// Memory budget in stored states (about 48 bytes each).
    size_t maxStates = 20'000'000;
    /// A known solution length; longer lines are not explored (0: none known).
    int upperBound = 0;
    /// Called about every `progressInterval` seconds while the search runs.
    std::function<void(const SolverProgress&)> onProgress;
    /// Seconds between progress reports.
    double progressInterval = 5.0;
    /// Share of the time budget the first pass may use looking for any solution (it stops at the
    /// first one, which is quick on most deals; a deal that takes long is mostly an impossible one).
    double firstPassShare = 0.6;
    /// With two threads, the share of the state budget the search for any solution may store before
    /// it gives its thread to the search for the shortest one. Most deals it solves within a small
    /// part of it; those it has not solved by then mostly hold it where there is none, and only
    /// the few impossible deals that take more states are left undecided by stopping there.
    double firstPassStateShare = 0.5;
    /// Threads on this one deal. With two, the search for any solution (which also proves a deal
    /// impossible) runs beside the search for the shortest one, which takes the length of any
    /// solution found as its bound; the state budget is shared. With one they run in turn.
    int threads = 1;
};

/// The outcome of a search.
struct SolverResult {
    SOLVE_STATUS status = SOLVE_STATUS::UNDECIDED;
    /// Counted moves of `moves` (or -1 without a solution).
    int moveCount = -1;
    /// The solution in the game's pile numbers, ready to replay on a `Board`.
    std::vector<GameMove> moves;
    /// Proven lower bound on the solution length (equals `moveCount` when minimal).
    int lowerBound = 0;
    /// States stored and expanded.
    size_t statesStored = 0;
    size_t statesExpanded = 0;
    /// Wall-clock seconds spent.
    double seconds = 0;
    /// Why the position was rejected, for `INVALID`.
    std::string error;
};

/// Searches a shortest solution of a position.
SolverResult solvePosition(const Position& position, const SolverOptions& options = {});
/// Searches a shortest solution of a level's deal (52 codes in file order).
SolverResult solveDeal(const Deal& deal, int drawCount, const SolverOptions& options = {});

/// A readable name of a status ("minimal", "found", "impossible", "undecided", "invalid").
const char* getStatusName(SOLVE_STATUS status);

}  // namespace klondike
