#pragma once
// A Klondike position in a neutral form: what the solver starts from and what hand-made
// test positions are written in. Cards are card codes; every list runs bottom to top.

#include <array>
#include <string>
#include <vector>

#include "Cards.h"

namespace klondike {

/// One position of the table, independent of which foundation pile holds which suit.
struct Position {
    /// Face-down cards of each column, bottom first.
    std::array<std::vector<int>, 7> faceDown;
    /// Face-up cards of each column, bottom first; always a descending run of alternating colours.
    std::array<std::vector<int>, 7> faceUp;
    /// Stock and waste as one list in the order the cards come off the stock: the first
    /// `wasteCount` cards lie in the waste (bottom to top), the rest in the stock (top to bottom).
    std::vector<int> talon;
    /// How many cards of `talon` lie in the waste.
    int wasteCount = 0;
    /// Highest rank on the foundation of each suit (0 when empty).
    std::array<int, 4> foundation{};
    /// Cards turned from the stock per draw: 1 or 3.
    int drawCount = 1;

    /// The position right after the deal, laid out as the card table lays out a level's cards.
    static Position createFromDeal(const Deal& deal, int drawCount);
    /// Empty text when the position is sound (every card once, runs valid, sizes in range);
    /// otherwise what is wrong.
    std::string validate() const;
};

}  // namespace klondike
