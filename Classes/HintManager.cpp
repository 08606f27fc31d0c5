/*
 * Finds the useful moves of a position and decides whether they lead anywhere. searchSteps lists
 * moves to foundations first, then column runs, then the waste card; collectHintSteps passes a
 * copy of that list to checkIsCycleHint and falls back to a draw or a recycle when the list is
 * empty or only repeats itself. The cycle test compares the player's recorded moves with the
 * table's hint history, which gains one entry per recorded search. isStuck builds on the same
 * path, so calling it also writes that history. The searches share one static scratch area and
 * must not be nested or run in parallel.
 */
#include "HintManager.h"

#include "CardTable.h"
#include "CardsController.h"
#include "FSM.h"
#include "Move.h"
#include "Pile.h"

namespace {

constexpr int kFoundations[] = {11, 12, 13, 14};
constexpr int kColumns[] = {4, 5, 6, 7, 8, 9, 10};
// Piles whose top card may go to a foundation, in the order they are offered.
constexpr int kFoundationSources[] = {4, 5, 6, 7, 8, 9, 10, 2};

// Lists reused by every search so that the search after each move allocates nothing once warm.
// Main thread only; each use empties them again, so they never keep a card alive.
struct Scratch {
    CardVector one;
    // Belongs to isPlayable, which empties it itself, so ScratchGuard leaves it alone.
    CardVector probe;
    CardVector run;
    CardVector tops[4];
    // Holds pile numbers and positions only, so it can stay filled between searches without
    // keeping a card alive.
    HintSteps copy;
};

Scratch& getScratch() {
    static Scratch scratch;
    return scratch;
}

// Empties the card lists on every way out of the search, while their capacity stays for the next
// one.
class ScratchGuard {
public:
    explicit ScratchGuard(Scratch& s) : s_(s) {}
    ~ScratchGuard() {
        s_.one.clear();
        s_.run.clear();
        for (auto& top : s_.tops) top.clear();
    }

private:
    Scratch& s_;
};

}  // namespace

bool HintManager::isInPlay(const CardTable& table) {
    return table.getFSM()->getCurrentState() == FSM_STATE_STABLE && !table.getAutoComplete() &&
           !table.getBalanced();
}

// ---------------------------------------------------------------------------------------------------
// The search

void HintManager::searchSteps(const CardTable& table, HintSteps& steps) {
    steps.clear();
    Scratch& s = getScratch();
    ScratchGuard guard(s);
    Pile* foundations[4];
    for (int i = 0; i < 4; ++i) foundations[i] = table.getPile(kFoundations[i]);
    // Overwrites s.one on each call and writes `which` only on success; pass null when just the
    // answer matters.
    auto acceptedByFoundation = [&](Card* card, int* which) {
        s.one.assign(1, engine::RefPtr<Card>(card));
        for (int i = 0; i < 4; ++i) {
            if (foundations[i] && foundations[i]->couldAddCards(s.one)) {
                if (which) *which = i;
                return true;
            }
        }
        return false;
    };

    // Top cards that go home; only the first foundation that takes a card is offered.
    for (int id : kFoundationSources) {
        Pile* pile = table.getPile(id);
        if (!pile || pile->isEmpty()) continue;
        int which = 0;
        if (acceptedByFoundation(pile->getTopCard(), &which)) {
            const int top = static_cast<int>(pile->getCardsCount()) - 1;
            steps.push_back(HintStep::of({id, kFoundations[which], top, 1}));
        }
    }

    for (int i = 0; i < 4; ++i) {
        // A missing and an empty foundation both leave this list empty, so the one test for
        // empty() further down covers both.
        s.tops[i].clear();
        if (foundations[i] && !foundations[i]->isEmpty())
            s.tops[i].emplace_back(foundations[i]->getTopCard());
    }
    // Reads the foundation without a null check, so call it only where s.tops[i] is not empty. The
    // target pile is filled in by the caller.
    auto foundationTopMove = [&](int i) {
        return HintMove{kFoundations[i], 0, static_cast<int>(foundations[i]->getCardsCount()) - 1, 1};
    };

    // Runs worth moving: they turn up a face-down card, empty the column or free a card for a foundation.
    for (int from : kColumns) {
        Pile* column = table.getPile(from);
        if (!column) continue;
        const CardVector& cards = column->getCards();
        const int n = static_cast<int>(cards.size());
        for (int k = 0; k < n; ++k) {
            Card* card = cards[static_cast<size_t>(k)].get();
            // Face-down cards cannot start a run, aces are offered to foundations only, and a king
            // at the bottom of a column would merely swap one empty column for another.
            if (!card->isFaceUp() || card->getRank() == 1 || (card->getRank() == 13 && k == 0)) continue;
            Card* below = k > 0 ? cards[static_cast<size_t>(k - 1)].get() : nullptr;
            // With cards 0 to 2 face down and 3 and 4 face up, k = 3 is useful because it uncovers
            // card 2, while k = 4 counts only if card 3 could then go to a foundation.
            const bool useful = !below || !below->isFaceUp() || acceptedByFoundation(below, nullptr);
            if (!useful) continue;
            s.run.assign(cards.begin() + k, cards.end());
            // The run reaches to the end of the column: k = 3 of n = 5 cards gives start 3 and
            // count 2.
            const HintMove runMove{from, 0, k, n - k};
            for (int to : kColumns) {
                Pile* target = table.getPile(to);
                if (to == from || !target) continue;
                HintMove move = runMove;
                move.toPile = to;
                if (target->couldAddCards(s.run)) steps.push_back(HintStep::of(move));
                for (int i = 0; i < 4; ++i) {
                    // Asks whether the foundation's top card could go on this column with the run
                    // following it. If so, the two moves form one step with the same target, the
                    // helper first.
                    if (s.tops[i].empty() || !target->couldAddCards(s.tops[i], s.run)) continue;
                    HintMove helper = foundationTopMove(i);
                    helper.toPile = to;
                    steps.push_back(HintStep::of(helper, move));
                }
            }
        }
    }

    // The waste's top card onto a column; an ace only ever goes home.
    Pile* waste = table.getPile(PILE_ID_WASTE);
    Card* top = waste ? waste->getTopCard() : nullptr;
    if (top && top->getRank() != 1) {
        // No foundation test runs in the loop below, so s.one keeps the waste card throughout.
        s.one.assign(1, engine::RefPtr<Card>(top));
        const HintMove wasteMove{PILE_ID_WASTE, 0, static_cast<int>(waste->getCardsCount()) - 1, 1};
        for (int to : kColumns) {
            Pile* target = table.getPile(to);
            if (!target) continue;
            HintMove move = wasteMove;
            move.toPile = to;
            if (target->couldAddCards(s.one)) steps.push_back(HintStep::of(move));
            for (int i = 0; i < 4; ++i) {
                if (s.tops[i].empty() || !target->couldAddCards(s.tops[i], s.one)) continue;
                HintMove helper = foundationTopMove(i);
                helper.toPile = to;
                steps.push_back(HintStep::of(helper, move));
            }
        }
    }
}

void HintManager::collectHintSteps(CardTable& table, HintSteps& steps, bool& isCycle, bool record) {
    searchSteps(table, steps);
    HintSteps& copy = getScratch().copy;
    // The cycle test may erase a step from its list. Working on a copy leaves the caller's result
    // complete.
    copy = steps;
    isCycle = checkIsCycleHint(table, copy, record);
    // Past this point isCycle is true, since an empty list also counts as a cycle. The early
    // returns below rely on that to report a dead end, and only a draw or a recycle sets it back
    // to false.
    if (!steps.empty() && !isCycle) return;

    Pile* stock = table.getPile(PILE_ID_STOCK);
    Pile* waste = table.getPile(PILE_ID_WASTE);
    if (!stock || !waste) return;
    if (stock->isEmpty()) {
        if (waste->isEmpty()) return;
        // The recycle is offered only where the table allows one (the Vegas rules limit them).
        if (!table.checkRecycleAllowed() || !canMoveStockOrWasteCards(table)) return;
        isCycle = false;
        steps.assign(1, HintStep::recycle());
        return;
    }
    // Until the no-useful-moves window has been reported, a draw is offered without asking whether
    // it helps. Afterwards it must bring up a playable card.
    if (table.isNoUsefulMovesReported() && !canMoveStockOrWasteCards(table)) return;
    isCycle = false;
    // Replaces the whole list, so moves that only go round in a circle are not suggested beside
    // the draw.
    steps.assign(1, HintStep::draw());
}

// ---------------------------------------------------------------------------------------------------
// The cycle test

CardVector HintManager::getMoveCards(const CardTable& table, const HintMove& move) {
    Pile* pile = table.getPile(move.fromPile);
    if (!pile || move.count <= 0) return {};
    return pile->getSubCards(move.start, move.count);
}

namespace {

// Compares the codes of a hinted run (read from its pile) with a recorded run.
bool sameCards(const CardTable& table, const HintMove& hinted, const Move& recorded) {
    const CardVector& cards = recorded.getCards();
    if (static_cast<int>(cards.size()) != hinted.count) return false;
    // Two moves without cards match here without looking at the pile.
    if (hinted.count == 0) return true;
    Pile* pile = table.getPile(hinted.fromPile);
    // The run must lie wholly inside the pile: start 3 with count 2 needs at least 5 cards. This
    // guards the indexing below.
    if (!pile || hinted.start < 0 || hinted.start + hinted.count > static_cast<int>(pile->getCardsCount()))
        return false;
    const CardVector& held = pile->getCards();
    for (int i = 0; i < hinted.count; ++i)
        if (held[static_cast<size_t>(hinted.start + i)]->getCode() !=
            cards[static_cast<size_t>(i)]->getCode())
            return false;
    return true;
}

}  // namespace

bool HintManager::isSameMove(const CardTable& table, const HintMove& hinted, const Move& recorded) {
    return hinted.fromPile == recorded.getFromPile() && hinted.toPile == recorded.getToPile() &&
           sameCards(table, hinted, recorded);
}

bool HintManager::isReverseMove(const CardTable& table, const HintMove& hinted, const Move& recorded) {
    return recorded.getFromPile() == hinted.toPile && recorded.getToPile() == hinted.fromPile &&
           sameCards(table, hinted, recorded);
}

// Records a position that has no single move to follow. Naming no real pile, a marker is not a
// hint the player could have carried out, so it ends the chain counted in checkIsCycleHint.
void HintManager::pushMarker(CardTable& table, bool record) {
    if (!record) return;
    MoveVector& history = table.getHintHistory();
    // Markers are all alike (no cards, pile 0 to pile 0), so a run of them shares one object.
    const Move* last = history.empty() ? nullptr : history.back().get();
    if (last && last->getCards().empty() && last->getFromPile() == PILE_ID_NONE &&
        last->getToPile() == PILE_ID_NONE)
        history.push_back(history.back());
    else
        history.push_back(Move::create({}, PILE_ID_NONE, PILE_ID_NONE, false));
}

// With record set, every way out leaves exactly one new history entry, either the hinted move or a
// marker. The counting below pairs hints with moves by position and depends on this.
bool HintManager::checkIsCycleHint(CardTable& table, HintSteps& steps, bool record) {
    const MoveVector& moves = table.getCardsController()->getMoves();
    const size_t m = moves.size();
    // A lone move from the stock or the waste never counts as a cycle.
    if (steps.size() == 1 && steps[0].size == 1 &&
        (steps[0].moves[0].fromPile == PILE_ID_STOCK || steps[0].moves[0].fromPile == PILE_ID_WASTE)) {
        pushMarker(table, record);
        return false;
    }
    // Moving straight back what the player just moved is no way forward.
    if (steps.size() >= 2 && m >= 2) {
        const Move& last = *moves[m - 1];
        for (auto it = steps.begin(); it != steps.end(); ++it) {
            if (it->size == 1 && isReverseMove(table, it->moves[0], last)) {
                steps.erase(it);
                // Erasing invalidates the iterator, so the loop has to stop here. Two steps may
                // now have become one, which then goes through the full cycle test.
                break;
            }
        }
    }
    if (steps.size() >= 2) {
        pushMarker(table, record);
        return false;
    }
    if (steps.empty() || steps[0].size == 0) {
        pushMarker(table, record);
        return true;
    }

    const HintStep& only = steps[0];
    MoveVector& history = table.getHintHistory();
    if (record) {
        const HintMove& first = only.moves[0];
        // Only the first move of a pair is recorded, which keeps the history at one entry per
        // search.
        history.push_back(Move::create(getMoveCards(table, first), first.fromPile, first.toPile, false));
    }
    // How many of the latest moves the player made exactly as the earlier hints said.
    const size_t k = history.size();
    size_t followed = 0;
    // The newest entry is skipped as the hint for the present position, so the one before it is
    // compared with the last move. With k = 5 and m = 6 that is history[3] against moves[5], then
    // history[2] against moves[4]. The bounds are tested first because the indexes are unsigned
    // and would wrap around.
    while (followed + 1 < k && followed < m && *history[k - 2 - followed] == *moves[m - 1 - followed])
        ++followed;
    const size_t length = static_cast<size_t>(only.size);
    if (followed < length) return false;
    for (size_t i = 0; i < length; ++i)
        if (!isSameMove(table, only.moves[i], *moves[m - followed + i])) return false;
    if (record) {
        // Swaps the hint for a marker, so a later count does not run back across this point.
        history.pop_back();
        pushMarker(table, record);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Stock usefulness and the dead end

bool HintManager::isPlayable(const CardTable& table, Card* card) {
    CardVector& probe = getScratch().probe;
    probe.assign(1, engine::RefPtr<Card>(card));
    bool playable = false;
    for (int id : kDropPileOrder) {
        Pile* pile = table.getPile(id);
        if (pile && pile->couldAddCards(probe)) {
            playable = true;
            break;
        }
    }
    // Drops the reference, so the shared list does not keep the card alive after the test.
    probe.clear();
    return playable;
}

bool HintManager::canMoveStockOrWasteCards(const CardTable& table) {
    Pile* stock = table.getPile(PILE_ID_STOCK);
    Pile* waste = table.getPile(PILE_ID_WASTE);
    if (!stock || !waste) return false;
    const int draw = table.getDrawCount();
    // A draw count of 0 would keep the loops below from ever advancing.
    if (draw <= 0) return false;
    // This pass: the cards that land on top of the waste after each draw.
    const CardVector& stockCards = stock->getCards();
    const int n = static_cast<int>(stockCards.size());
    // The top of the stock is the end of the list. With 10 cards and a draw of 3, the cards at 7,
    // 4 and 1 come to lie on top.
    for (int i = n - draw; i >= 0; i -= draw)
        if (isPlayable(table, stockCards[static_cast<size_t>(i)].get())) return true;
    // The last draw may be a short one and always ends on the bottom card, index 0 in the example
    // above.
    if (n > 0 && isPlayable(table, stockCards.front().get())) return true;
    // Without waste cards the next pass would bring up the same cards again. Leaving here also
    // keeps at(total - 1) from being called with a total of 0.
    if (waste->isEmpty()) return false;

    // The next pass: the waste bottom to top followed by the stock top to bottom.
    const CardVector& wasteCards = waste->getCards();
    const int w = static_cast<int>(wasteCards.size());
    // With 4 waste and 5 stock cards, positions 0 to 3 are the waste from its bottom, 4 is the top
    // of the stock and 8 its bottom card.
    auto at = [&](int j) -> Card* {
        return j < w ? wasteCards[static_cast<size_t>(j)].get()
                     : stockCards[static_cast<size_t>(n - 1 - (j - w))].get();
    };
    const int total = w + n;
    // With 10 cards and a draw of 3 this tests positions 2, 5 and 8; the return below adds 9, the
    // end of the short last draw.
    for (int j = draw - 1; j < total; j += draw)
        if (isPlayable(table, at(j))) return true;
    return isPlayable(table, at(total - 1));
}

bool HintManager::isStuck(CardTable& table) {
    // Static so that its capacity is reused from one move to the next; it is emptied before
    // returning.
    static HintSteps steps;
    bool isCycle = false;
    collectHintSteps(table, steps, isCycle, true);
    // An offered draw or recycle counts as a way forward, because collectHintSteps clears isCycle
    // for it.
    const bool stuck = steps.empty() || isCycle;
    steps.clear();
    return stuck;
}

bool HintManager::isNoUsefulMovesReported(const CardTable& table) { return table.isNoUsefulMovesReported(); }
