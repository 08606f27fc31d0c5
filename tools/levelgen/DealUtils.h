#pragma once
// Making, checking and reading deals in the level files' card-code order.

#include <cstdint>
#include <string>

#include "Cards.h"

namespace klondike {

/// True when the deal holds each of the 52 card codes exactly once.
bool isValidDeal(const Deal& deal);

/// The deal number `index` of the stream started by `seed`: a uniform shuffle that is the same
/// on every platform (own generator and shuffle, no library distribution).
Deal createRandomDeal(uint64_t seed, uint64_t index);

/// Reads 52 card codes separated by spaces, commas or brackets (quotes are ignored);
/// false when the text does not hold exactly 52 valid, distinct codes.
bool parseDeal(const std::string& text, Deal& deal);

/// The deal as 52 space-separated decimal codes.
std::string formatDeal(const Deal& deal);

}  // namespace klondike
