/// The lists of cards and moves that the table, its piles, its moves and its interface pass around.
#pragma once

#include <vector>

#include "engine/core/Ref.h"

class Card;
class Move;

/// Cards, retained, bottom first.
using CardVector = std::vector<engine::RefPtr<Card>>;
/// Moves, retained, oldest first.
using MoveVector = std::vector<engine::RefPtr<Move>>;
