#pragma once
// The text form of a move sequence, as written in the solutions file: moves separated by
// spaces, each "from-to" with the game's pile numbers, "from-toxN" when a column gives N > 1
// cards, and "auto" for the automatic completion.

#include <string>
#include <vector>

#include "Board.h"

namespace klondike {

/// The text of a move sequence.
std::string formatMoves(const std::vector<GameMove>& moves);
/// Reads a move sequence; false on any token it does not understand.
bool parseMoves(const std::string& text, std::vector<GameMove>& moves);

}  // namespace klondike
