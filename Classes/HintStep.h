/// Hint steps as plain data: what the hint search suggests, described by piles and card positions so
/// that searching after every move makes no card copies. The hint layer turns them into ghost cards.
#pragma once

#include <array>
#include <vector>

/// One suggested move: `count` cards from position `start` (bottom first) of the source pile. A draw
/// or a recycle carries no cards (count 0).
struct HintMove {
    int fromPile = 0;
    int toPile = 0;
    int start = 0;
    int count = 0;

    bool operator==(const HintMove& other) const = default;
};

/// One step: a single move, or a pair that only makes sense together (a foundation card put on a
/// column so that the second card can follow it).
struct HintStep {
    std::array<HintMove, 2> moves{};
    int size = 0;

    /// A step of one move.
    static HintStep of(const HintMove& move) {
        HintStep step;
        step.moves[0] = move;
        step.size = 1;
        return step;
    }
    /// A step of two moves, played in this order.
    static HintStep of(const HintMove& first, const HintMove& second) {
        HintStep step;
        step.moves = {first, second};
        step.size = 2;
        return step;
    }
    /// The draw: stock to waste, no cards.
    static HintStep draw() { return of(HintMove{3, 2, 0, 0}); }
    /// The recycle: waste back onto the stock, no cards.
    static HintStep recycle() { return of(HintMove{2, 3, 0, 0}); }

    /// The step is the draw.
    bool isDraw() const { return size == 1 && moves[0].fromPile == 3 && moves[0].toPile == 2; }
    /// The step is the recycle.
    bool isRecycle() const { return size == 1 && moves[0].fromPile == 2 && moves[0].toPile == 3; }

    bool operator==(const HintStep& other) const {
        if (size != other.size) return false;
        for (int i = 0; i < size; ++i)
            if (!(moves[i] == other.moves[i])) return false;
        return true;
    }
};

/// The search result, in the order the steps are suggested.
using HintSteps = std::vector<HintStep>;
