/*
 * Writes move lists as text and reads them back; both directions must agree on the separators, the
 * `x` suffix and `auto`.
 */
#include "SolutionText.h"

#include <cstdlib>
#include <sstream>

namespace klondike {

std::string formatMoves(const std::vector<GameMove>& moves) {
    std::string out;
    for (const GameMove& m : moves) {
        if (!out.empty()) out += ' ';
        if (m.isAutoComplete) {
            out += "auto";
            continue;
        }
        out += std::to_string(m.from) + '-' + std::to_string(m.to);
        if (m.count > 1) out += 'x' + std::to_string(m.count);
    }
    return out;
}

namespace {

// Stops after three digits, so the value cannot overflow: in "1234-5" it reads 123 and the caller
// then fails on the 4.
bool readNumber(const std::string& s, size_t& i, int& value) {
    const size_t start = i;
    value = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - start < 3) value = value * 10 + (s[i++] - '0');
    return i > start;
}

}  // namespace

// Empty text gives true and no moves; on failure `moves` keeps those read before the bad token.
bool parseMoves(const std::string& text, std::vector<GameMove>& moves) {
    moves.clear();
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        if (token == "auto") {
            moves.push_back({PILE_NONE, PILE_NONE, 1, true});
            continue;
        }
        GameMove m;
        size_t i = 0;
        // The length test guards the character read that follows it.
        if (!readNumber(token, i, m.from) || i >= token.size() || token[i++] != '-' ||
            !readNumber(token, i, m.to))
            return false;
        if (i < token.size()) {
            if (token[i++] != 'x' || !readNumber(token, i, m.count) || m.count < 2) return false;
        }
        if (i != token.size()) return false;
        moves.push_back(m);
    }
    return true;
}

}  // namespace klondike
