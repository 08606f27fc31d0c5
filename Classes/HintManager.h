/// The card table's hints: the search for useful moves, the cycle test over earlier hints, the
/// dead-end test run after every move, the hint button and the automatic hint timer.
#pragma once

#include "Card.h"
#include "HintStep.h"

class CardsLayer;
class Move;

/// Carries out the card table's hint operations (the table forwards to it).
class HintManager {
public:
    /// The useful moves of the position, in the order they are suggested; isCycle is set when the
    /// position only repeats moves made by following earlier hints. `record` writes the hint history.
    static void collectHintSteps(CardsLayer& table, HintSteps& steps, bool& isCycle, bool record);
    /// Whether the steps (a copy the test may shorten) only repeat moves made by following earlier hints.
    static bool checkIsCycleHint(CardsLayer& table, HintSteps& steps, bool record);
    /// Whether drawing through the stock, this pass or the next, brings up a card that can be played.
    static bool canMoveStockOrWasteCards(const CardsLayer& table);
    /// True, once per game, when the position has no useful move left or only cycles.
    static bool checkNoUsefulMoves(CardsLayer& table);
    /// Whether this game has already offered the no-useful-moves window.
    static bool isNoUsefulMovesReported(const CardsLayer& table);

    /// The hint button: every step in turn as ghost cards, or the "no more moves" tip.
    static void hint(CardsLayer& table);
    /// Restarts the 10 s inactivity timer (reset also clears a pending skip).
    static void scheduleAutoHint(CardsLayer& table, bool reset);
    /// Cancels the inactivity timer.
    static void unscheduleAutoHint(CardsLayer& table);
    /// Cancels the timer and skips its next scheduling.
    static void setSkipAutoHint(CardsLayer& table);
    /// The timer fired: shows the first suggested move, blinking.
    static void autoHintScheduler(CardsLayer& table);

    /// The real cards a hint move takes, bottom first (none for a draw or a recycle).
    static CardVector getMoveCards(const CardsLayer& table, const HintMove& move);
    /// Whether a suggested move and a recorded move have the same piles and the same card codes.
    static bool isSameMove(const CardsLayer& table, const HintMove& hinted, const Move& recorded);
    /// Whether the suggested move goes back the way the recorded one came, with the same cards.
    static bool isReverseMove(const CardsLayer& table, const HintMove& hinted, const Move& recorded);

    /// Offers the player to give up or go on when no useful move is left.
    static void openNoUsefulMovesWindow();
    /// Seconds the automatic hint waits for the player.
    static constexpr float kAutoHintDelay = 10.0f;
    /// Scheduler key of the automatic hint on the card table.
    static constexpr const char* kAutoHintKey = "autoHintScheduler";

private:
    static void searchSteps(const CardsLayer& table, HintSteps& steps);
    static void pushMarker(CardsLayer& table, bool record);
    static bool isPlayable(const CardsLayer& table, Card* card);
    static void showNoMoreMovesTip();
};
