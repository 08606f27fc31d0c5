/// What the cards, the piles, the move controller, the game states, the hint search and the windows
/// over a game ask of the card table. The card table layer ("CardsLayer") answers it, so none of them
/// needs the layer itself; while the running scene has no card table every such step is skipped.
#pragma once

#include <cstdint>

#include "CardTypes.h"

class CardsController;
class FSM;
class Pile;
struct LevelConfig;

/// The card table as the game's pieces see it.
class CardTable {
public:
    virtual ~CardTable() = default;

    // ---- state of the running game ----
    virtual FSM* getFSM() const = 0;
    virtual CardsController* getCardsController() const = 0;
    /// The pile of that identifier, or null.
    virtual Pile* getPile(int pileId) const = 0;
    /// Epoch milliseconds when the running game started.
    virtual int64_t getLevelStartTime() const = 0;
    /// True once automatic completion has started.
    virtual bool getAutoComplete() const = 0;
    virtual const LevelConfig& getCurrentLevelConfig() const = 0;
    virtual bool getBalanced() const = 0;
    virtual void setBalanced(bool balanced) = 0;
    virtual bool getUsedUndo() const = 0;
    virtual bool getUsedHint() const = 0;
    /// The level had no stored result when the game started.
    virtual bool getIsFirstPlay() const = 0;
    /// The scoring rule fixed for the running game.
    virtual int getScoringRuleForThisRound() const = 0;
    /// Cards turned from the stock per draw in the running game.
    virtual int getDrawCount() const = 0;
    /// Whether the player plays left-handed.
    virtual bool isLeftHanded() const = 0;
    /// The moves made by following hints, with markers between (the cycle test's memory).
    virtual const MoveVector& getHintHistory() const = 0;
    virtual MoveVector& getHintHistory() = 0;
    /// Whether this game has already offered the no-useful-moves window.
    virtual bool isNoUsefulMovesReported() const = 0;
    /// Whether turning the waste over is allowed now (the Vegas rules limit it); updates the recycle mark.
    virtual bool checkRecycleAllowed() = 0;

    // ---- the game's course ----
    /// Starts a game of the level; returns whether it is the level's first play.
    virtual bool startGame(int level) = 0;
    /// Ends the game's display: piles emptied, cards faded out, the table hidden.
    virtual void endGame() = 0;
    /// Lays the level's cards on the deal pile; false when the level cannot be loaded.
    virtual bool prepareCards() = 0;
    /// Deals the tableau and moves the rest to the stock.
    virtual void dealCards() = 0;
    /// Turns the whole waste back onto the stock as one move.
    virtual void restoreWasteCards() = 0;
    /// Undoes the last move (only in the stable state).
    virtual void undo() = 0;
    /// The four foundations hold all 52 cards.
    virtual bool checkAllCardsCollected() const = 0;
    /// Whether the game can be finished automatically now.
    virtual bool checkAutoComplete() const = 0;
    /// Starts collecting every card onto the foundations.
    virtual void autoComplete() = 0;
    /// Offers automatic completion.
    virtual void offerAutoComplete() = 0;
    /// The burst of a suit shown on a foundation.
    virtual void showAddCardVFX(int suit, int pileId) = 0;
    /// Invisible, untouchable copies of cards at the same places, for the hint player.
    virtual CardVector getCardsCopy(const CardVector& cards) = 0;

    // ---- hints ----
    /// After a real move: true, once per game, when no useful move is left.
    virtual bool checkNoUsefulMoves() = 0;
    /// Offers the player to give up or go on when no useful move is left.
    virtual void openNoUsefulMovesWindow() = 0;
    /// The hint button.
    virtual void hint() = 0;
    /// Starts the automatic hint's idle timer again.
    virtual void scheduleAutoHint(bool reset) = 0;
    /// Stops the automatic hint's idle timer.
    virtual void unscheduleAutoHint() = 0;
    /// Stops the timer and skips its next start.
    virtual void setSkipAutoHint() = 0;

    /// The running scene's card table, or null.
    static CardTable* getRunning();
};
