/*
 * Keeps one game as numbered piles of cards, the back of each vector being the top card, and plays
 * moves on it by the rules. A layout comes in through setUpPosition, which also resets the
 * counter, and toPosition turns the current state back into that form. applyMove asks isLegal
 * first, then isCounted while the cards still lie in their old places, and only then moves them.
 * The automatic completion takes a path of its own and does its own counting.
 */
#include "Board.h"

#include <algorithm>

namespace klondike {

void Board::setUpDeal(const Deal& deal, int drawCount) {
    setUpPosition(Position::createFromDeal(deal, drawCount));
}

void Board::setUpPosition(const Position& position) {
    for (auto& pile : piles_) pile.clear();
    drawCount_ = position.drawCount;
    moveCount_ = 0;
    for (int col = 0; col < 7; ++col) {
        auto& pile = piles_[PILE_FIRST_COLUMN + col];
        // Face-down cards go in first, because they lie beneath the face-up run.
        for (int code : position.faceDown[col]) pile.push_back({code, false});
        for (int code : position.faceUp[col]) pile.push_back({code, true});
    }
    // The talon is one list: the first wasteCount cards are the waste from the bottom up, the rest
    // the stock in drawing order. With talon A B C D E and wasteCount 2, the waste is A B with B
    // on top, and the stock is laid E D C, so C is drawn next.
    for (int i = 0; i < position.wasteCount; ++i) piles_[PILE_WASTE].push_back({position.talon[i], true});
    // The stock's top card is the next one to come off, so the list is laid in reverse.
    for (int i = static_cast<int>(position.talon.size()) - 1; i >= position.wasteCount; --i)
        piles_[PILE_STOCK].push_back({position.talon[i], false});
    // A position stores only the top rank per suit, so the pile is rebuilt from the ace: a 3 lays
    // ranks 1, 2 and 3.
    for (int s = 0; s < 4; ++s)
        for (int r = 1; r <= position.foundation[s]; ++r)
            piles_[PILE_FIRST_FOUNDATION + s].push_back({makeCode(s, r), true});
}

bool Board::acceptsOnTableau(int pileId, int firstCode) const {
    const auto& pile = piles_[pileId];
    if (pile.empty()) return getRank(firstCode) == 13;
    const int top = pile.back().code;
    return isBlack(top) != isBlack(firstCode) && getRank(firstCode) + 1 == getRank(top);
}

// An empty foundation takes any ace, so during play a suit is not tied to one pile number.
bool Board::acceptsOnFoundation(int pileId, int code) const {
    const auto& pile = piles_[pileId];
    if (pile.empty()) return getRank(code) == 1;
    const int top = pile.back().code;
    return getSuit(top) == getSuit(code) && getRank(top) + 1 == getRank(code);
}

bool Board::isLegal(const GameMove& move) const {
    if (move.isAutoComplete) return canAutoComplete();
    const int from = move.from;
    const int to = move.to;
    // Besides refusing a move onto the same pile, this keeps the indexes below in range and shuts
    // out PILE_NONE and PILE_DEAL.
    if (from < PILE_WASTE || from > PILE_LAST_FOUNDATION || to < PILE_WASTE || to > PILE_LAST_FOUNDATION ||
        from == to)
        return false;
    const auto& src = piles_[from];
    // Draws and recycling are decided before `count` is looked at, so its value does not matter
    // for them.
    if (from == PILE_STOCK) return to == PILE_WASTE && !src.empty();
    if (to == PILE_WASTE) return false;  // the waste takes cards from the stock only
    if (to == PILE_STOCK) return from == PILE_WASTE && !src.empty() && piles_[PILE_STOCK].empty();
    // Must stand before the subtraction below, which would wrap for a count larger than the pile.
    if (move.count < 1 || static_cast<size_t>(move.count) > src.size()) return false;
    if (!isColumnPile(from) && move.count != 1) return false;
    // The deepest card taken decides for the whole run. The cards above it are not compared with
    // one another, so the face-up lists given to setUpPosition must already be proper runs.
    const PileCard& first = src[src.size() - move.count];
    if (!first.faceUp) return false;
    if (isFoundationPile(to)) return move.count == 1 && acceptsOnFoundation(to, first.code);
    return acceptsOnTableau(to, first.code);
}

// Has to be asked before the cards move, since it looks at whether the target is still empty and
// how many cards the source holds.
bool Board::isCounted(const GameMove& move) const {
    if (move.isAutoComplete) return true;
    if (move.from == PILE_WASTE && move.to == PILE_STOCK) return false;  // recycling the waste
    // The only legal move of this kind is a lone ace going to an empty foundation.
    if (isFoundationPile(move.from) && isFoundationPile(move.to)) return false;
    // A whole column carried onto an empty column changes nothing but its place.
    if (isColumnPile(move.from) && isColumnPile(move.to) && piles_[move.to].empty() &&
        static_cast<size_t>(move.count) == piles_[move.from].size())
        return false;
    return true;
}

void Board::turnUpTop(int pileId) {
    auto& pile = piles_[pileId];
    if (!pile.empty()) pile.back().faceUp = true;  // turning a card up is free
}

bool Board::applyMove(const GameMove& move) {
    if (!isLegal(move)) return false;
    // runAutoComplete counts every step itself, so this returns before the increment below;
    // otherwise one move too many would be counted.
    if (move.isAutoComplete) {
        runAutoComplete();
        return true;
    }
    if (isCounted(move)) ++moveCount_;
    auto& src = piles_[move.from];
    auto& dst = piles_[move.to];
    if (move.from == PILE_STOCK) {
        // The former stock top lands first, so the last card taken ends on top of the waste.
        const int n = std::min<int>(drawCount_, static_cast<int>(src.size()));
        // A short stock gives what it has: drawing 3 from a stock of 2 moves two cards.
        for (int i = 0; i < n; ++i) {
            dst.push_back({src.back().code, true});
            src.pop_back();
        }
        return true;
    }
    if (move.to == PILE_STOCK) {
        // The waste goes back reversed: its bottom card becomes the stock's top.
        while (!src.empty()) {
            // As the waste's bottom card was drawn first, the next pass brings the cards in the
            // same order again.
            dst.push_back({src.back().code, false});
            src.pop_back();
        }
        return true;
    }
    // Inserting the block at once keeps its order. isLegal has ruled out equal piles, which
    // matters because a vector cannot insert a range of its own elements.
    dst.insert(dst.end(), src.end() - move.count, src.end());
    src.erase(src.end() - move.count, src.end());
    if (isColumnPile(move.from)) turnUpTop(move.from);
    return true;
}

// In that order the whole stock can be tipped onto the waste and the lowest ranks come off first.
// Waste 13, 9 with stock 9, 4 passes; a 10 after the 9 fails. The start value 14 lets any first
// card pass, and an empty hand counts as ordered.
bool Board::isHandOrdered() const {
    // The waste bottom to top, then the stock top to bottom: ranks must never increase.
    int last = 14;
    for (const PileCard& c : piles_[PILE_WASTE]) {
        if (getRank(c.code) > last) return false;
        last = getRank(c.code);
    }
    const auto& stock = piles_[PILE_STOCK];
    for (auto it = stock.rbegin(); it != stock.rend(); ++it) {
        if (getRank(it->code) > last) return false;
        last = getRank(it->code);
    }
    return true;
}

bool Board::canAutoComplete() const {
    if (!isHandOrdered() || isWon()) return false;
    for (int p = PILE_FIRST_COLUMN; p <= PILE_LAST_COLUMN; ++p)
        for (const PileCard& c : piles_[p])
            if (!c.faceUp) return false;
    return true;
}

void Board::runAutoComplete() {
    auto& stock = piles_[PILE_STOCK];
    if (!stock.empty()) {
        // The whole stock goes to the waste as one counted move, its bottom card ending on top.
        ++moveCount_;
        while (!stock.empty()) {
            piles_[PILE_WASTE].push_back({stock.back().code, true});
            stock.pop_back();
        }
    }
    // Columns come before the waste, and after each card the search starts again at pile 4. Each
    // card costs one move: with 12 cards still off the foundations, some of them in the stock, the
    // completion adds 13.
    static const int SOURCES[] = {4, 5, 6, 7, 8, 9, 10, PILE_WASTE};
    while (!isWon()) {
        bool moved = false;
        for (int src : SOURCES) {
            if (piles_[src].empty()) continue;
            for (int f = PILE_FIRST_FOUNDATION; f <= PILE_LAST_FOUNDATION && !moved; ++f) {
                if (acceptsOnFoundation(f, piles_[src].back().code)) {
                    ++moveCount_;
                    piles_[f].push_back(piles_[src].back());
                    piles_[src].pop_back();
                    moved = true;
                }
            }
            if (moved) break;
        }
        // Without this the loop would never end when no top card fits a foundation.
        if (!moved) return;
    }
}

bool Board::isWon() const {
    size_t n = 0;
    for (int f = PILE_FIRST_FOUNDATION; f <= PILE_LAST_FOUNDATION; ++f) n += piles_[f].size();
    // Counting is enough, because foundations are built up card by card in suit and rank.
    return n == DECK_SIZE;
}

void Board::listLegalMoves(std::vector<GameMove>& out) const {
    out.clear();
    if (canAutoComplete()) out.push_back({PILE_NONE, PILE_NONE, 1, true});
    for (int from = PILE_WASTE; from <= PILE_LAST_FOUNDATION; ++from) {
        // Counts that reach into the face-down part are tried too and dropped by isLegal. Other
        // piles try only 1, so a draw or a recycling is listed once.
        const int maxCount = isColumnPile(from) ? static_cast<int>(piles_[from].size()) : 1;
        for (int count = 1; count <= maxCount; ++count)
            for (int to = PILE_WASTE; to <= PILE_LAST_FOUNDATION; ++to) {
                GameMove m{from, to, count, false};
                if (isLegal(m)) out.push_back(m);
            }
    }
}

// The bar closes every pile, even an empty one, so cards cannot seem to belong to a neighbour.
// Move counter and draw count are left out, and swapping two columns gives a different key.
std::string Board::getKey() const {
    std::string key;
    for (int p = PILE_WASTE; p <= PILE_LAST_FOUNDATION; ++p) {
        for (const PileCard& c : piles_[p]) {
            key += std::to_string(c.code);
            key += c.faceUp ? '+' : '-';
        }
        key += '|';
    }
    return key;
}

Position Board::toPosition() const {
    Position p;
    p.drawCount = drawCount_;
    for (int col = 0; col < 7; ++col)
        for (const PileCard& c : piles_[PILE_FIRST_COLUMN + col])
            (c.faceUp ? p.faceUp[col] : p.faceDown[col]).push_back(c.code);
    for (const PileCard& c : piles_[PILE_WASTE]) p.talon.push_back(c.code);
    p.wasteCount = static_cast<int>(p.talon.size());
    const auto& stock = piles_[PILE_STOCK];
    // Read from the top down, undoing the reversed laying in setUpPosition.
    for (auto it = stock.rbegin(); it != stock.rend(); ++it) p.talon.push_back(it->code);
    // Filed under the suit of the top card, not the pile number. A suit built on another pile
    // therefore moves to 11 + s when the position is laid out again.
    for (int f = PILE_FIRST_FOUNDATION; f <= PILE_LAST_FOUNDATION; ++f)
        if (!piles_[f].empty()) p.foundation[getSuit(piles_[f].back().code)] = getRank(piles_[f].back().code);
    return p;
}

}  // namespace klondike
