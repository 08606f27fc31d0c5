// Fixture of the hint tests: the play scene headless with a dealt game, hand-built positions on its
// card table, moves made through the move controller, and short ways to write expected hint steps.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CardsLayer.h"
#include "HintStep.h"
#include "support/CardTableHarness.h"

class HintLayer;

namespace hintstest {

using zvtest::Placed;

/// A card laid face down.
inline Placed down(int code) { return {code, false}; }

/// A position: pile identifier to its cards, bottom first.
using zvtest::Layout;

/// A move of `count` cards from position `start` of pile `from` to pile `to`.
inline HintMove mv(int from, int to, int start, int count = 1) { return HintMove{from, to, start, count}; }
inline HintStep one(const HintMove& m) { return HintStep::of(m); }
inline HintStep two(const HintMove& a, const HintMove& b) { return HintStep::of(a, b); }

/// Readable form of steps for failure messages: "[4>11 @2x1] [11>5 @0x1, 6>5 @1x2]".
std::string describe(const HintSteps& steps);

class HintTableTest : public zvtest::CardTableHarness {
protected:
    void SetUp() override;

    /// Starts level 1 (a plain ordered deck) under a rule and draw count and waits until it is stable.
    void startGame(int rule = 0, int drawCount = 1);
    /// Clears every pile, lays the given cards out and settles in the stable state; other cards hide.
    /// The waste takes its cards one at a time.
    void layOut(const Layout& piles) { CardTableHarness::layOut(piles, WasteFill::CardByCard); }
    /// Moves `count` cards from position `start` of `from` to `to` through the controller, as a drop.
    void play(int from, int start, int count, int to);
    /// The top `count` cards of `from` to `to`.
    void playTop(int from, int count, int to);
    /// The search result without touching the hint history.
    HintSteps search(bool* isCycle = nullptr);
    /// The six of hearts can go between two face-down sevens of clubs and spades (a hand-built table:
    /// in play the seven it uncovers would turn up, so the tests turn it down again), with the given
    /// stock. The ace of diamonds goes home first, so the table records the first suggestion.
    void layOutPingPong(std::vector<Placed> stock);
    /// Advances frame by frame until the automatic hint shows up; the seconds it took, or -1 when it
    /// has not come within `limit`.
    float waitForHint(float limit);

    /// The hint layer on the running scene, or null.
    HintLayer* hintLayer() const;
};

}  // namespace hintstest
