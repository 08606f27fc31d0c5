/// Carries out every card movement of a game in three phases (prepare a run, name a destination,
/// complete the move): picks the destination of a tap, scores, counts and records the move, plays its
/// sounds and hands the cards from pile to pile; undo reverses the last recorded move.
#pragma once

#include <cstdint>

#include "Move.h"
#include "Pile.h"
#include "engine/scene/Node.h"

class CardTable;

/// The move controller of one card table (a child of it).
class CardsController : public engine::Node {
public:
    static engine::RefPtr<CardsController> create(CardTable* cardTable);

    /// The game's move history, oldest first.
    virtual const MoveVector& getMoves() const { return moves_; }
    /// How many times the waste went back onto the stock this game.
    virtual int getRestoreCount() const { return restoreCount_; }
    /// Fails without a card table.
    virtual bool init(CardTable* cardTable);

    /// A new game: history, combo, recycle count and step data start over; undo is enabled.
    void onGameBegin();
    /// The game is over: history and step data are dropped.
    void onGameEnd();
    /// Remembers the run and its source (also as destination); an empty run is reported and ignored.
    void onPrepareMoveCards(const CardVector& cards, int sourcePile);
    /// Raises the prepared cards above everything on the table.
    void onAdjustZOrder();
    /// Names the destination when every given card is among the prepared ones.
    void onUpdateDstPile(const CardVector& cards, int pile);
    /// Puts the prepared cards back to their own z-orders and forgets them.
    void onAbortMoveCards();
    /// Completes the prepared move; a tap (no explicit destination) picks one itself.
    void onDidMoveCards(bool explicitDestination);
    /// The pile a tapped run goes to: a foundation if one takes it, else the leftmost column that does,
    /// else its own pile.
    int getPrimeDstPile() const;
    /// Reverses the last recorded move, with its score rule.
    void onUndo();
    /// Undo is off for the rest of the game (automatic completion started).
    void stopUndo() { undoEnabled_ = false; }
    bool isUndoEnabled() const { return undoEnabled_; }
    /// The last recorded move, or null.
    Move* getCurrentMove() const { return moves_.empty() ? nullptr : moves_.back().get(); }
    /// Forgets the prepared run and its piles.
    void clearStepData();

    const CardVector& getPreparedCards() const { return prepared_; }
    int getSourcePile() const { return sourcePile_; }
    int getDestinationPile() const { return destinationPile_; }
    int getFoldCombo() const { return foldCombo_; }

    /// Score delta of a move under a scoring rule (the per-move table; flips are scored by the column).
    /// `hasHUD` tells whether the waste-to-column bonus applies; `restoreCount` is the count after this move.
    static int getScoreDelta(int rule, int fromPile, int toPile, bool hasHUD, int drawCount,
                             int restoreCount);
    /// Whether a real move raises the move counter.
    static bool isCountedMove(int fromPile, int toPile, bool wholeColumnOntoEmpty);
    /// What undo adds to the score for a move of that delta and prior score under a scoring rule.
    static int getUndoScore(int rule, int scoreDelta, int scoreAtThatTime);

    const char* getDescription() const override { return "CardsController"; }

private:
    Pile* getPile(int pileId) const;
    void playFoldSound();

    MoveVector moves_;
    int restoreCount_ = 0;
    CardTable* cardTable_ = nullptr;
    bool undoEnabled_ = true;
    CardVector prepared_;
    int sourcePile_ = PILE_ID_NONE;
    int destinationPile_ = PILE_ID_NONE;
    int64_t lastFoldTime_ = -1;
    int foldCombo_ = 1;
};
