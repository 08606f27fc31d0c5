#include "Bot.h"

#include <algorithm>
#include <random>
#include <vector>

#include "Board.h"

namespace klondike {
namespace {

constexpr int MOVE_LIMIT = 1500;
constexpr int UNDO_LIMIT = 60;  // times a stuck game is taken back to try another line
constexpr double WHIM = 0.12;   // chance of taking some reasonable move other than the best

struct Choice {
    GameMove move;
    int score;
};

// What the bot knows: only face-up cards are looked at.
class BotPlayer {
public:
    BotPlayer(const Deal& deal, int drawCount, uint64_t seed) : rng_(seed) {
        board_.setUpDeal(deal, drawCount);
    }

    BotGame play() {
        int idle = 0;
        int undos = 0;
        while (board_.getMoveCount() < MOVE_LIMIT && !board_.isWon()) {
            if (board_.canAutoComplete()) {
                apply({PILE_NONE, PILE_NONE, 1, true});
                ++actions_;
                continue;
            }
            std::vector<GameMove> options;
            if (choose(options)) {
                // Remember the position and the lines not taken, in case the game gets stuck.
                if (options.size() > 1)
                    history_.push_back({board_, actions_, {options.begin() + 1, options.end()}});
                apply(options.front());
                ++actions_;
                idle = 0;
                continue;
            }
            // Nothing to do on the table: turn the stock; two idle passes mean the game is stuck.
            const int hand =
                static_cast<int>(board_.getPile(PILE_STOCK).size() + board_.getPile(PILE_WASTE).size());
            if (hand == 0 || ++idle > 2 * hand + 2) {
                if (undos++ >= UNDO_LIMIT || !takeBack()) break;
                idle = 0;
                continue;
            }
            apply(board_.getPile(PILE_STOCK).empty() ? GameMove{PILE_WASTE, PILE_STOCK, 1, false}
                                                     : GameMove{PILE_STOCK, PILE_WASTE, 1, false});
            ++actions_;
        }
        return {board_.isWon(), board_.getMoveCount(), log_};
    }

private:
    void apply(const GameMove& move) {
        board_.applyMove(move);
        log_.push_back(move);
    }

    int foundationRank(int suit) const {
        for (int f = PILE_FIRST_FOUNDATION; f <= PILE_LAST_FOUNDATION; ++f) {
            const auto& p = board_.getPile(f);
            if (!p.empty() && getSuit(p.back().code) == suit) return getRank(p.back().code);
        }
        return 0;
    }
    // The foundation of the card's suit, or the first empty one for an ace.
    int foundationFor(int code) const {
        int empty = PILE_NONE;
        for (int f = PILE_FIRST_FOUNDATION; f <= PILE_LAST_FOUNDATION; ++f) {
            const auto& p = board_.getPile(f);
            if (p.empty()) {
                if (empty == PILE_NONE) empty = f;
            } else if (getSuit(p.back().code) == getSuit(code)) {
                return f;
            }
        }
        return empty;
    }
    bool canGoHome(int code) const { return foundationRank(getSuit(code)) + 1 == getRank(code); }
    // The usual safe rule: nothing of the other colour still needs this card as a resting place.
    bool isSafeHome(int code) const {
        const int r = getRank(code);
        if (r <= 2) return true;
        const int s = getSuit(code);
        return foundationRank(s ^ 1) >= r - 1 && foundationRank(s ^ 3) >= r - 1;
    }
    int firstFaceUp(int pile) const {
        const auto& p = board_.getPile(pile);
        int i = static_cast<int>(p.size());
        while (i > 0 && p[i - 1].faceUp) --i;
        return i;
    }
    // Columns that take a card: one rank higher of the other colour on top, or empty for a king.
    void targetsFor(int code, int fromPile, std::vector<int>& out) const {
        out.clear();
        bool emptyTaken = false;
        for (int p = PILE_FIRST_COLUMN; p <= PILE_LAST_COLUMN; ++p) {
            if (p == fromPile) continue;
            const auto& pile = board_.getPile(p);
            if (pile.empty()) {
                if (getRank(code) == 13 && !emptyTaken) {
                    out.push_back(p);
                    emptyTaken = true;
                }
            } else if (getRank(pile.back().code) == getRank(code) + 1 &&
                       isBlack(pile.back().code) != isBlack(code)) {
                out.push_back(p);
            }
        }
    }

    // Adds a rule's candidates to the options, best score first, ties in random order.
    void take(std::vector<Choice>& choices, std::vector<GameMove>& options) {
        // A shuffle of our own: the library's may differ between implementations, and the pack must not.
        for (size_t i = choices.size(); i > 1; --i) std::swap(choices[i - 1], choices[rng_() % i]);
        std::stable_sort(choices.begin(), choices.end(),
                         [](const Choice& a, const Choice& b) { return a.score > b.score; });
        for (const Choice& c : choices) options.push_back(c.move);
        choices.clear();
    }

    // All reasonable moves, the rules' order first; now and then a whim puts another one first.
    bool choose(std::vector<GameMove>& options) {
        options.clear();
        std::vector<Choice> choices;
        GameMove move;
        auto pick = [&](std::vector<Choice>& c, GameMove&) {
            take(c, options);
            return false;
        };
        std::vector<int> targets;
        const auto& waste = board_.getPile(PILE_WASTE);
        // 1. Safe cards home.
        for (int p = PILE_FIRST_COLUMN; p <= PILE_LAST_COLUMN + 1; ++p) {
            const int pile = p > PILE_LAST_COLUMN ? PILE_WASTE : p;
            const auto& cards = board_.getPile(pile);
            if (!cards.empty() && canGoHome(cards.back().code) && isSafeHome(cards.back().code))
                choices.push_back({{pile, foundationFor(cards.back().code), 1, false}, 0});
        }
        if (pick(choices, move)) return true;
        // 2. Turn a face-down card up by moving the face-up run off it (most face-down cards first).
        for (int p = PILE_FIRST_COLUMN; p <= PILE_LAST_COLUMN; ++p) {
            const auto& cards = board_.getPile(p);
            const int first = firstFaceUp(p);
            if (first == 0 || first >= static_cast<int>(cards.size())) continue;
            const int count = static_cast<int>(cards.size()) - first;
            if (count == 1 && canGoHome(cards.back().code)) {
                choices.push_back({{p, foundationFor(cards.back().code), 1, false}, first});
                continue;
            }
            targetsFor(cards[first].code, p, targets);
            for (int t : targets) choices.push_back({{p, t, count, false}, first});
        }
        if (pick(choices, move)) return true;
        // 3. The waste card home, or onto the tableau.
        if (!waste.empty()) {
            const int code = waste.back().code;
            if (canGoHome(code)) choices.push_back({{PILE_WASTE, foundationFor(code), 1, false}, 1});
            targetsFor(code, PILE_WASTE, targets);
            for (int t : targets) choices.push_back({{PILE_WASTE, t, 1, false}, 0});
            if (pick(choices, move)) return true;
        }
        // An empty column for a king that waits on face-down cards or in the waste.
        bool kingWaits = !waste.empty() && getRank(waste.back().code) == 13;
        bool haveEmpty = false;
        for (int p = PILE_FIRST_COLUMN; p <= PILE_LAST_COLUMN; ++p) {
            const int first = firstFaceUp(p);
            const auto& cards = board_.getPile(p);
            haveEmpty = haveEmpty || cards.empty();
            kingWaits = kingWaits || (first > 0 && first < static_cast<int>(cards.size()) &&
                                      getRank(cards[first].code) == 13);
        }
        if (kingWaits && !haveEmpty) {
            for (int p = PILE_FIRST_COLUMN; p <= PILE_LAST_COLUMN; ++p) {
                const auto& cards = board_.getPile(p);
                if (cards.empty() || firstFaceUp(p) != 0 || getRank(cards[0].code) == 13) continue;
                targetsFor(cards[0].code, p, targets);
                for (int t : targets) choices.push_back({{p, t, static_cast<int>(cards.size()), false}, 0});
            }
            if (pick(choices, move)) return true;
        }
        // 4. Split a run so that the card it covers can go home.
        for (int p = PILE_FIRST_COLUMN; p <= PILE_LAST_COLUMN; ++p) {
            const auto& cards = board_.getPile(p);
            for (int i = firstFaceUp(p) + 1; i < static_cast<int>(cards.size()); ++i) {
                if (!canGoHome(cards[i - 1].code)) continue;
                targetsFor(cards[i].code, p, targets);
                for (int t : targets)
                    choices.push_back({{p, t, static_cast<int>(cards.size()) - i, false}, 0});
            }
        }
        if (pick(choices, move)) return true;
        // 5. Any other tableau card home.
        for (int p = PILE_FIRST_COLUMN; p <= PILE_LAST_COLUMN; ++p) {
            const auto& cards = board_.getPile(p);
            if (!cards.empty() && canGoHome(cards.back().code))
                choices.push_back({{p, foundationFor(cards.back().code), 1, false}, 0});
        }
        take(choices, options);
        if (options.empty()) return false;
        if (options.size() > 1 && static_cast<double>(rng_() >> 11) * 0x1.0p-53 < WHIM)
            std::swap(options[0], options[1 + rng_() % (options.size() - 1)]);
        return true;
    }

    struct Snapshot {
        Board board;
        int actions;
        std::vector<GameMove> untried;
    };

    // Undoes back to one of the last few positions with a line not yet tried, as a player takes back
    // a few moves; every move undone counts one.
    bool takeBack() {
        while (!history_.empty()) {
            const size_t back = std::min<size_t>(history_.size(), 1 + rng_() % 4);
            const size_t at = history_.size() - back;
            Snapshot& snap = history_[at];
            if (snap.untried.empty()) {
                history_.erase(history_.begin() + static_cast<long>(at));
                continue;
            }
            const int counted = board_.getMoveCount() + (actions_ - snap.actions);
            board_ = snap.board;
            board_.setMoveCount(counted);
            actions_ = snap.actions;
            const GameMove move = snap.untried.front();
            snap.untried.erase(snap.untried.begin());
            history_.resize(at + 1);
            apply(move);
            ++actions_;
            return true;
        }
        return false;
    }

    Board board_;
    std::mt19937_64 rng_;
    std::vector<Snapshot> history_;
    int actions_ = 0;
    std::vector<GameMove> log_;
};

}  // namespace

BotGame playWithoutPeeking(const Deal& deal, int drawCount, uint64_t seed) {
    BotPlayer player(deal, drawCount, seed);
    return player.play();
}

}  // namespace klondike
