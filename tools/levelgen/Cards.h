#pragma once
// Card codes as the level files and the game use them: suit * 100 + rank, suit 0 hearts,
// 1 clubs, 2 diamonds, 3 spades; rank 1 (ace) to 13 (king); black when the suit is odd.

#include <array>
#include <cstdint>
#include <string>

namespace klondike {

/// Number of cards in the deck.
inline constexpr int DECK_SIZE = 52;
/// Cards dealt to the seven columns; the rest form the stock.
inline constexpr int TABLEAU_CARDS = 28;
/// Cards in the stock after the deal.
inline constexpr int STOCK_CARDS = 24;

/// The suit of a card code (0..3).
inline constexpr int getSuit(int code) { return code / 100; }
/// The rank of a card code (1..13).
inline constexpr int getRank(int code) { return code % 100; }
/// True for clubs and spades.
inline constexpr bool isBlack(int code) { return (getSuit(code) & 1) != 0; }
/// The card code of a suit and rank.
inline constexpr int makeCode(int suit, int rank) { return suit * 100 + rank; }
/// True when the code names one of the 52 cards.
inline constexpr bool isValidCode(int code) {
    return code >= 0 && getSuit(code) <= 3 && getRank(code) >= 1 && getRank(code) <= 13;
}
/// Dense index 0..51 of a valid code (suit * 13 + rank - 1), used by tables inside the solver.
inline constexpr int getIndex(int code) { return getSuit(code) * 13 + getRank(code) - 1; }
/// The code of a dense index.
inline constexpr int getCodeOfIndex(int index) { return makeCode(index / 13, index % 13 + 1); }

/// A short readable name such as "QS" or "10H", for logs and messages.
std::string getCardName(int code);

/// The 52 codes of a level file, in file order.
using Deal = std::array<int, DECK_SIZE>;

}  // namespace klondike
