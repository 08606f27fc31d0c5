/*
 * Makes, checks and converts deals. createRandomDeal hashes seed and index into a generator state,
 * which nextBelow draws from for each swap of the shuffle. parseDeal passes what it read to
 * isValidDeal, the single test for a full deck.
 */
#include "DealUtils.h"

#include <cctype>

namespace klondike {
namespace {

uint64_t splitMix64(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Unbiased value in [0, bound) by rejection.
uint64_t nextBelow(uint64_t& state, uint64_t bound) {
    // The limit is a multiple of bound, so each remainder is equally likely; bound must not be
    // zero.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    uint64_t v;
    do {
        v = splitMix64(state);
    } while (v >= limit);
    return v % bound;
}

}  // namespace

bool isValidDeal(const Deal& deal) {
    bool seen[DECK_SIZE] = {};
    for (int code : deal) {
        // The code is checked first because getIndex would give an index outside seen for some
        // invalid codes.
        if (!isValidCode(code) || seen[getIndex(code)]) return false;
        seen[getIndex(code)] = true;
    }
    return true;
}

Deal createRandomDeal(uint64_t seed, uint64_t index) {
    uint64_t mix = seed;
    uint64_t state = splitMix64(mix) ^ (index * 0xD1B54A32D192ED03ull);
    splitMix64(state);
    Deal deal;
    for (int i = 0; i < DECK_SIZE; ++i) deal[i] = getCodeOfIndex(i);
    // Fisher-Yates: position i swaps with a j in 0 to i, itself included, which a uniform shuffle
    // needs.
    for (int i = DECK_SIZE - 1; i > 0; --i) {
        const int j = static_cast<int>(nextBelow(state, static_cast<uint64_t>(i) + 1));
        std::swap(deal[i], deal[j]);
    }
    return deal;
}

bool parseDeal(const std::string& text, Deal& deal) {
    int count = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            const char c = text[i];
            if (c != ' ' && c != ',' && c != '[' && c != ']' && c != '"' && c != '\t' && c != '\n' &&
                c != '\r')
                return false;
            ++i;
            continue;
        }
        long value = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            value = value * 10 + (text[i] - '0');
            // Stops long digit runs before value can overflow; 1000 is already above the highest
            // code, 313.
            if (value > 1000) return false;
            ++i;
        }
        if (count >= DECK_SIZE) return false;
        deal[count++] = static_cast<int>(value);
    }
    return count == DECK_SIZE && isValidDeal(deal);
}

std::string formatDeal(const Deal& deal) {
    std::string out;
    for (int i = 0; i < DECK_SIZE; ++i) {
        if (i) out += ' ';
        out += std::to_string(deal[i]);
    }
    return out;
}

}  // namespace klondike
