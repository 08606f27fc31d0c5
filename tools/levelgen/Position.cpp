/*
 * Lays out a fresh deal as a position and checks whether a position, dealt or hand-made, is
 * complete and consistent. Building checks nothing itself; the solver validates before it
 * searches, since its packed columns rely on these limits.
 */
#include "Position.h"

namespace klondike {

Position Position::createFromDeal(const Deal& deal, int drawCount) {
    Position p;
    p.drawCount = drawCount;
    int pos = 0;
    for (int col = 0; col < 7; ++col) {
        // Column 3 takes three face-down cards and then one face-up, so the seven columns use up
        // deal[0] to deal[27].
        for (int k = 0; k < col; ++k) p.faceDown[col].push_back(deal[pos++]);
        p.faceUp[col].push_back(deal[pos++]);
    }
    // The last code of the file is the stock's top card, so it is drawn first.
    for (int i = DECK_SIZE - 1; i >= TABLEAU_CARDS; --i) p.talon.push_back(deal[i]);
    return p;
}

std::string Position::validate() const {
    if (drawCount != 1 && drawCount != 3) return "draw count must be 1 or 3";
    bool seen[DECK_SIZE] = {};
    // The validity test must come first, because the code's index addresses `seen`.
    auto take = [&seen](int code) -> bool {
        if (!isValidCode(code) || seen[getIndex(code)]) return false;
        seen[getIndex(code)] = true;
        return true;
    };
    for (int s = 0; s < 4; ++s) {
        if (foundation[s] < 0 || foundation[s] > 13) return "foundation rank out of range";
        // A foundation rank of 3 stands for ace, two and three, so all three count as used.
        for (int r = 1; r <= foundation[s]; ++r)
            if (!take(makeCode(s, r))) return "card repeated";
    }
    for (int col = 0; col < 7; ++col) {
        if (faceDown[col].size() > 7) return "more than 7 face-down cards in a column";
        // The solver packs a column without face-up cards as empty, which would lose the cards
        // beneath.
        if (!faceDown[col].empty() && faceUp[col].empty())
            return "a column with face-down cards needs a face-up top";
        for (int code : faceDown[col])
            if (!take(code)) return "invalid or repeated card " + std::to_string(code);
        for (size_t i = 0; i < faceUp[col].size(); ++i) {
            const int code = faceUp[col][i];
            if (!take(code)) return "invalid or repeated card " + std::to_string(code);
            if (i > 0) {
                const int below = faceUp[col][i - 1];
                if (getRank(below) != getRank(code) + 1 || isBlack(below) == isBlack(code))
                    return "face-up cards of a column must descend in alternating colours";
            }
        }
    }
    if (talon.size() > STOCK_CARDS) return "more than 24 cards in stock and waste";
    if (wasteCount < 0 || wasteCount > static_cast<int>(talon.size())) return "waste count out of range";
    for (int code : talon)
        if (!take(code)) return "invalid or repeated card " + std::to_string(code);
    // Repeats were rejected above, so a gap here means fewer than 52 cards were listed.
    for (bool b : seen)
        if (!b) return "a card is missing";
    return {};
}

}  // namespace klondike
