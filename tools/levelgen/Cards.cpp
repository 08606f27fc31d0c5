#include "Cards.h"

namespace klondike {

std::string getCardName(int code) {
    if (!isValidCode(code)) return "??";
    static const char* const RANKS[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    static const char SUITS[] = {'H', 'C', 'D', 'S'};
    return std::string(RANKS[getRank(code)]) + SUITS[getSuit(code)];
}

}  // namespace klondike
