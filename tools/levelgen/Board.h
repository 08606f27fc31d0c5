#pragma once
// The table as the game keeps it: fourteen numbered piles, the placement rules, and the move
// counter with its exceptions. Solutions are replayed here, so it is the referee of the tools.

#include <array>
#include <string>
#include <vector>

#include "Cards.h"
#include "Position.h"

namespace klondike {

/// Pile numbers as the game uses them.
enum PILE_IDS : int {
    PILE_NONE = 0,
    PILE_DEAL = 1,
    PILE_WASTE = 2,
    PILE_STOCK = 3,
    PILE_FIRST_COLUMN = 4,
    PILE_LAST_COLUMN = 10,
    PILE_FIRST_FOUNDATION = 11,
    PILE_LAST_FOUNDATION = 14,
};

/// One step of play: `count` cards from the top of `from` to `to`, or the automatic completion.
struct GameMove {
    int from = PILE_NONE;
    int to = PILE_NONE;
    /// Cards taken from a tableau column; 1 for every other source (a draw takes what the draw count gives).
    int count = 1;
    /// The automatic completion offered once every card lies face up and the hand is in order.
    bool isAutoComplete = false;

    bool operator==(const GameMove&) const = default;
};

/// A card in a pile with its side.
struct PileCard {
    int code = 0;
    bool faceUp = false;
};

/// The fourteen piles and the move counter of one game.
class Board {
public:
    /// Lays out a level's 52 codes as the card table deals them.
    void setUpDeal(const Deal& deal, int drawCount);
    /// Lays out a neutral position (suit s of the foundations goes to pile 11 + s).
    void setUpPosition(const Position& position);

    /// Whether the move is allowed by the placement rules right now.
    bool isLegal(const GameMove& move) const;
    /// Whether the game's move counter counts this (legal) move.
    bool isCounted(const GameMove& move) const;
    /// Carries out a legal move and counts it; false (and nothing changes) when it is illegal.
    bool applyMove(const GameMove& move);

    /// Whether the automatic completion is on offer.
    bool canAutoComplete() const;
    /// Whether all 52 cards lie on the foundations.
    bool isWon() const;

    /// Every legal move, including those that change nothing worth having (for exhaustive checks).
    void listLegalMoves(std::vector<GameMove>& out) const;

    /// The cards of a pile, bottom first.
    const std::vector<PileCard>& getPile(int pileId) const { return piles_[pileId]; }
    /// The moves counted so far.
    int getMoveCount() const { return moveCount_; }
    /// Sets the counter, for players that undo (the game counts every undo as a move).
    void setMoveCount(int count) { moveCount_ = count; }
    /// Cards per draw.
    int getDrawCount() const { return drawCount_; }
    /// An exact text key of the position (pile by pile), for tests and reference searches.
    std::string getKey() const;
    /// The neutral form of the current position.
    Position toPosition() const;

private:
    bool acceptsOnTableau(int pileId, int firstCode) const;
    bool acceptsOnFoundation(int pileId, int code) const;
    bool isHandOrdered() const;
    void turnUpTop(int pileId);
    void runAutoComplete();

    std::array<std::vector<PileCard>, 15> piles_;
    int drawCount_ = 1;
    int moveCount_ = 0;
};

/// True for the seven tableau piles.
inline bool isColumnPile(int pileId) { return pileId >= PILE_FIRST_COLUMN && pileId <= PILE_LAST_COLUMN; }
/// True for the four foundations.
inline bool isFoundationPile(int pileId) {
    return pileId >= PILE_FIRST_FOUNDATION && pileId <= PILE_LAST_FOUNDATION;
}

}  // namespace klondike
