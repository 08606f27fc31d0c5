/// The card table's hint search: the useful moves of a position, the cycle test over earlier hints and
/// the dead-end test run after every move. It reads the table through its interface and changes
/// nothing but the hint history; showing hints and their timer belong to the card table.
#pragma once

#include "Card.h"
#include "HintStep.h"

class CardTable;
class Move;

/// The hint search over a card table.
class HintManager {
public:
    /// The useful moves of the position, in the order they are suggested; isCycle is set when the
    /// position only repeats moves made by following earlier hints. `record` writes the hint history.
    static void collectHintSteps(CardTable& table, HintSteps& steps, bool& isCycle, bool record);
    /// Whether the steps (a copy the test may shorten) only repeat moves made by following earlier hints.
    static bool checkIsCycleHint(CardTable& table, HintSteps& steps, bool record);
    /// Whether drawing through the stock, this pass or the next, brings up a card that can be played.
    static bool canMoveStockOrWasteCards(const CardTable& table);
    /// True when the position has no useful move left or only cycles (writes the hint history).
    static bool isStuck(CardTable& table);
    /// Whether this game has already offered the no-useful-moves window.
    static bool isNoUsefulMovesReported(const CardTable& table);
    /// True in the stable state while the game is neither completing itself nor in its balance.
    static bool isInPlay(const CardTable& table);

    /// The real cards a hint move takes, bottom first (none for a draw or a recycle).
    static CardVector getMoveCards(const CardTable& table, const HintMove& move);
    /// Whether a suggested move and a recorded move have the same piles and the same card codes.
    static bool isSameMove(const CardTable& table, const HintMove& hinted, const Move& recorded);
    /// Whether the suggested move goes back the way the recorded one came, with the same cards.
    static bool isReverseMove(const CardTable& table, const HintMove& hinted, const Move& recorded);

    /// Seconds the automatic hint waits for the player.
    static constexpr float kAutoHintDelay = 10.0f;
    /// Scheduler key of the automatic hint on the card table.
    static constexpr const char* kAutoHintKey = "autoHintScheduler";

private:
    static void searchSteps(const CardTable& table, HintSteps& steps);
    static void pushMarker(CardTable& table, bool record);
    static bool isPlayable(const CardTable& table, Card* card);
};
