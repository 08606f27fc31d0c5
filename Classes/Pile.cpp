/*
 * Holds the cards of each place on the table, decides which cards a place accepts, and animates
 * them as they come and go. The couldAddCards forms only answer; addCards and removeCards change
 * the list and do not ask them first. An arriving card has its target and origin worked out, is
 * then appended, which overwrites its pile ID, and flies with a callback that sets its final
 * z-order. Positions are in the space of the pile's parent, and most of them depend on what the
 * pile already holds, so the order of these steps matters.
 */
#include "Pile.h"

#include <algorithm>
#include <cstdio>

#include "CardTable.h"
#include "CardTableHUD.h"
#include "CardsController.h"
#include "FSM.h"
#include "GameAuxiliary.h"
#include "GameConfigManager.h"
#include "ParabolicMoveTo.h"
#include "Pile.h"
#include "XAxisVariantDampedVibrationAction.h"
#include "engine/action/Actions.h"
#include "engine/action/Ease.h"

using engine::RefPtr;
using engine::Vec2;

namespace {

constexpr float kCardWidth = 98.f;
constexpr float kCardHeight = 136.f;
constexpr float kFlipDuration = 0.25f;
constexpr float kWasteDuration = 0.25f;
// Cards that land this close to where they started shake instead of flying.
constexpr float kShakeDistance = 10.f;

bool isFrom(const Card* card, int pileId) { return card->getPileID() == pileId; }

// An empty list passes, since no card in it fails. Callers therefore rule out empty input first,
// and the two-list form below can accept a pair in which one list is empty.
bool allFrom(const CardVector& cards, std::initializer_list<int> piles) {
    return std::all_of(cards.begin(), cards.end(), [&](const RefPtr<Card>& c) {
        return std::find(piles.begin(), piles.end(), c->getPileID()) != piles.end();
    });
}

bool allFrom(const CardVector& a, const CardVector& b, std::initializer_list<int> piles) {
    return allFrom(a, piles) && allFrom(b, piles);
}

// A card goes on a column card of the other colour and one rank higher.
bool fitsOnColumnCard(const Card* card, const Card* below) {
    // A black 6 goes on a red 7, since 6 == 7 - 1; a black 6 on a black 7 fails on colour.
    return card->isBlack() != below->isBlack() && card->getRank() == below->getRank() - 1;
}

float distanceTo(const Card* card, const Vec2& target) { return card->getPosition().distance(target); }

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Pile

PileType Pile::PileID2PileType(int pileId) {
    if (pileId == PILE_ID_DEAL) return PILE_TYPE_DEAL;
    if (pileId == PILE_ID_WASTE) return PILE_TYPE_WASTE;
    if (pileId == PILE_ID_STOCK) return PILE_TYPE_STOCK;
    if (pileId >= PILE_ID_TABLEAU_1 && pileId <= PILE_ID_TABLEAU_7) return PILE_TYPE_TABLEAU;
    if (pileId >= PILE_ID_FOUNDATION_1 && pileId <= PILE_ID_FOUNDATION_4) return PILE_TYPE_FOUNDATION;
    return PILE_TYPE_NONE;
}

// Picks the subclass from the ID alone. An ID outside the known ones maps to PILE_TYPE_NONE and
// gives null, so the caller has to check the result.
RefPtr<Pile> Pile::create(int pileId, const engine::Size& size, CardTable* cardTable) {
    switch (PileID2PileType(pileId)) {
        case PILE_TYPE_DEAL:
            return engine::createRef<DealPile>(pileId, size, cardTable);
        case PILE_TYPE_WASTE:
            return engine::createRef<WastePile>(pileId, size, cardTable);
        case PILE_TYPE_STOCK:
            return engine::createRef<StockPile>(pileId, size, cardTable);
        case PILE_TYPE_TABLEAU:
            return engine::createRef<TableauPile>(pileId, size, cardTable);
        case PILE_TYPE_FOUNDATION:
            return engine::createRef<FoundationPile>(pileId, size, cardTable);
        case PILE_TYPE_NONE:
            break;
    }
    return nullptr;
}

bool Pile::init(int pileId, const engine::Size& size, CardTable* cardTable) {
    if (!Node::init()) return false;
    pileId_ = pileId;
    // May be null: the methods here that use the table test it first and do without its part of
    // the work.
    cardTable_ = cardTable;
    setName("Pile");
    setContentSize(size);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

int Pile::indexOf(const Card* card) const {
    for (size_t i = 0; i < cards_.size(); ++i)
        if (cards_[i].get() == card) return static_cast<int>(i);
    return -1;
}

CardVector Pile::getSubCards(const Card* card, int count) const {
    const int start = indexOf(card);
    return start < 0 ? CardVector{} : getSubCards(start, count);
}

// The range is clipped at the top of the pile: in a pile of 5, start 3 with count 4 gives end =
// min(5, 7) = 5, so two cards come back. A start outside the pile or a count of zero or less gives
// an empty list.
CardVector Pile::getSubCards(int start, int count) const {
    if (start < 0 || static_cast<size_t>(start) >= cards_.size() || count <= 0) return {};
    const size_t end = std::min(cards_.size(), static_cast<size_t>(start) + static_cast<size_t>(count));
    return CardVector(cards_.begin() + start, cards_.begin() + static_cast<std::ptrdiff_t>(end));
}

// Piles that do not override this show no hint flight, so there is no time to wait for.
float Pile::addHintCards(const CardVector&) { return 0; }

// getNextPosition answers in the parent's space, so it is the parent, not this pile, that converts
// the point. Without a parent the point is returned as it is.
Vec2 Pile::getCardsProperWorldPosition() const {
    const Vec2 p = getNextPosition();
    return getParent() ? getParent()->convertToWorldSpace(p) : p;
}

// Turns a point inside the pile into the parent's space, the space in which the card positions in
// this file are set and compared.
Vec2 Pile::toTable(const Vec2& local) const { return getNodeToParentTransform().transformPoint(local); }

// The old pile ID is lost here. An addCards that treats cards differently by origin must read the
// ID before this call, as the isFrom tests below do.
void Pile::appendCard(Card* card) {
    cards_.emplace_back(card);
    card->setPileID(pileId_);
}

// Cards not in the pile are skipped and left out of the returned count. The pile ID of an erased
// card is not touched, so the pile that receives it next can still tell where it came from.
size_t Pile::eraseCards(const CardVector& cards) {
    size_t found = 0;
    for (const auto& card : cards) {
        auto it = std::find(cards_.begin(), cards_.end(), card);
        if (it == cards_.end()) continue;
        cards_.erase(it);
        ++found;
    }
    return found;
}

void Pile::alignCards(bool animated) { alignToCentre(animated); }

// Sends every card to one and the same point, which suits piles whose next position does not
// change with the number of cards. The waste and the columns spread their cards and have their own
// alignCards.
void Pile::alignToCentre(bool animated) {
    const Vec2 target = getNextPosition();
    for (const auto& card : cards_) {
        card->stopAllActions();
        if (animated)
            card->runAction(engine::EaseSineOut::create(engine::MoveTo::create(0.25f, target).get()).get());
        else
            card->setPosition(target);
    }
}

// The table's own setting wins; the saved hand habit is read only for a pile made without a table.
bool Pile::getHandFlipDirection() const {
    return cardTable_ ? cardTable_->isLeftHanded()
                      : GameConfigManager::getInstance()->getHandHabit() == "left";
}

void Pile::shake(Card* card) {
    if (auto vibration = XAxisVariantDampedVibrationAction::create(0.25f, 16.f, 3.f))
        card->runAction(vibration.get());
}

std::string Pile::getDescriptionText() const {
    char head[96];
    std::snprintf(head, sizeof head, "<Pile | Tag = %d pileID = %d cards cnt = %zd", getTag(), pileId_,
                  cards_.size());
    std::string text = head;
    text += "\n\t";
    text += "cards = ";
    for (const auto& card : cards_) text += "\n\t\t" + card->getDescriptionText();
    return text;
}

// ---------------------------------------------------------------------------------------------------
// Deal pile

bool DealPile::couldAddCards(const CardVector& cards) const {
    // Only cards that belong to no pile yet may enter the deal pile.
    return !cards.empty() && allFrom(cards, {PILE_ID_NONE});
}

bool DealPile::couldAddCards(const CardVector& cards, const CardVector& moreCards) const {
    if (cards.empty() && moreCards.empty()) return false;
    return allFrom(cards, moreCards, {PILE_ID_NONE});
}

Vec2 DealPile::getNextPosition() const {
    return toTable(Vec2(contentSize_.width / 2, contentSize_.height / 2));
}

// Places cards at once, without a flight: stacked on one point, z-order rising with the index, no
// shadow, and turned face down with a duration of 0.
void DealPile::addCards(const CardVector& cards, bool) {
    const Vec2 target = getNextPosition();
    for (const auto& card : cards) {
        const int index = static_cast<int>(cards_.size());
        appendCard(card.get());
        card->setPosition(target);
        card->setLocalZOrder(index);
        card->setShadowVisible(false);
        card->flipCardWithDuration(false, 0, true);
    }
}

void DealPile::removeCards(const CardVector& cards, bool) { eraseCards(cards); }

// ---------------------------------------------------------------------------------------------------
// Stock

bool StockPile::couldAddCards(const CardVector& cards) const {
    // Only the first card's origin is tested here, while the two-list form below tests every card
    // in both lists.
    return !cards.empty() && (isFrom(cards.front(), PILE_ID_DEAL) || isFrom(cards.front(), PILE_ID_WASTE));
}

bool StockPile::couldAddCards(const CardVector& cards, const CardVector& moreCards) const {
    if (cards.empty() && moreCards.empty()) return false;
    return allFrom(cards, moreCards, {PILE_ID_DEAL, PILE_ID_WASTE});
}

Vec2 StockPile::getNextPosition() const {
    return toTable(Vec2(contentSize_.width / 2, contentSize_.height / 2));
}

// Turns cards face down and flies them to the stock's centre. One shadow is enough for the stack,
// so the old top gives up its shadow in a move, and of the new cards only the last may show one.
void StockPile::addCards(const CardVector& cards, bool isMove) {
    if (cards.empty()) return;
    if (isMove && !cards_.empty()) cards_.back()->setShadowVisible(false);
    const Vec2 target = getNextPosition();
    // The landing callbacks hold this reference, so the pile outlives the flights that will ask it
    // for its top card.
    RefPtr<StockPile> self(this);
    for (size_t i = 0; i < cards.size(); ++i) {
        Card* card = cards[i].get();
        const bool fromWaste = isFrom(card, PILE_ID_WASTE);
        card->stopAllActions();
        card->setShadowVisible(false);
        // The direction is the opposite of the one the waste uses, so a card going back to the
        // stock turns the other way from when it was drawn.
        if (card->isFaceUp()) card->flipCardWithDuration(false, kFlipDuration, !getHandFlipDirection());
        // Cards from the waste take a fixed time whatever their distance, so a whole waste turned
        // over lands together; others are timed by distance.
        const float d =
            fromWaste ? kWasteDuration : GameAuxiliary::getCardMoveDuration(distanceTo(card, target));
        const int index = static_cast<int>(cards_.size());
        appendCard(card);
        const bool last = i + 1 == cards.size();
        auto arrive = engine::CallFunc::create([self, card, index, last] {
            card->setLocalZOrder(index);
            // Asked on landing, not at the start, because another card may have been put on top or
            // this one taken away during the flight.
            if (last) card->setShadowVisible(self->getTopCard() == card);
        });
        card->runAction(engine::Sequence::create(
                            engine::EaseSineInOut::create(engine::MoveTo::create(d, target).get()), arrive)
                            .get());
    }
    notifyRestoreState();
}

// The shadow goes to the card now on top, so the erasing has to come first. The recycle check also
// has to see the stock as it is after the removal.
void StockPile::removeCards(const CardVector& cards, bool isMove) {
    eraseCards(cards);
    if (isMove && !cards_.empty()) cards_.back()->setShadowVisible(true);
    notifyRestoreState();
}

void StockPile::notifyRestoreState() const {
    // The recycle mark shows whether the stock may be turned over again.
    if (cardTable_) cardTable_->checkRecycleAllowed();
}

// ---------------------------------------------------------------------------------------------------
// Waste

bool WastePile::init(int pileId, const engine::Size& size, CardTable* cardTable) {
    if (!Pile::init(pileId, size, cardTable)) return false;
    for (int s = 0; s < 3; ++s) slots_[s] = false;
    return true;
}

bool WastePile::couldAddCards(const CardVector& cards) const {
    return !cards.empty() && isFrom(cards.front(), PILE_ID_STOCK);
}

bool WastePile::couldAddCards(const CardVector& cards, const CardVector& moreCards) const {
    if (cards.empty() && moreCards.empty()) return false;
    return allFrom(cards, moreCards, {PILE_ID_STOCK});
}

bool WastePile::isSlotOccupied(int slot) const {
    auto it = slots_.find(slot);
    return it != slots_.end() && it->second;
}

// Slots say which of the three fan places are taken. The lowest free one is where the next card
// goes; -1 means that all three are taken.
int WastePile::getFirstFreeSlot() const {
    for (int s = 0; s < 3; ++s)
        if (!isSlotOccupied(s)) return s;
    return -1;
}

// Slot centres lie at x 49, 87 and 125. The first is half a card's width from the left edge, and
// each next card leaves 38 of the one below uncovered.
Vec2 WastePile::getSlotPosition(int slot) const {
    return toTable(Vec2(49.f + 38.f * static_cast<float>(slot), contentSize_.height / 2));
}

Vec2 WastePile::getNextPosition() const {
    const int slot = getFirstFreeSlot();
    // With all three slots taken the middle slot's place is used, since -1 would give a point left
    // of slot 0.
    return getSlotPosition(slot < 0 ? 1 : slot);
}

void WastePile::addCards(const CardVector& cards, bool isMove) {
    if (cards.empty()) return;
    const int n = static_cast<int>(cards.size());
    // Must run before the new cards are appended: reLayout looks at the old cards and frees the
    // slots that the n new ones will take in the loop. A single card drawn onto three shifts the
    // old fan to slots 0 and 1 and lands in slot 2.
    if (isMove) reLayout(n);
    const bool flipDirection = getHandFlipDirection();
    RefPtr<WastePile> self(this);
    for (int i = 0; i < n; ++i) {
        Card* card = cards[static_cast<size_t>(i)].get();
        const bool fromStock = isFrom(card, PILE_ID_STOCK);
        // Asked anew for each card, because the card before it may have taken a slot at the end of
        // the loop.
        const Vec2 target = getNextPosition();
        const float distance = distanceTo(card, target);
        const float d = fromStock ? kWasteDuration : GameAuxiliary::getCardMoveDuration(distance);
        if (!card->isFaceUp()) card->flipCardWithDuration(true, d, flipDirection);
        const int index = static_cast<int>(cards_.size());
        appendCard(card);
        // A drawn card rises above the fan halfway through its flight; others once they have landed.
        const bool drawn = isMove && fromStock;
        // With d 0.25 a drawn card gets its z-order after 0.125 s and its shadow check at 0.25 s.
        // For other cards both come at the end of the flight, as the second wait is 0.
        const float firstWait = drawn ? d / 2 : d, secondWait = drawn ? d / 2 : 0;
        card->runAction(engine::EaseSineInOut::create(engine::MoveTo::create(d, target).get()).get());
        card->runAction(engine::Sequence::create(
                            engine::DelayTime::create(firstWait),
                            engine::CallFunc::create([card, index] { card->setLocalZOrder(index); }),
                            engine::DelayTime::create(secondWait), engine::CallFunc::create([self, card] {
                                // Only the top three cards keep a shadow: with five cards, index 2
                                // passes (2 + 3 >= 5) and index 1 does not. A card taken away
                                // meanwhile has index -1 and gets none.
                                const int at = self->indexOf(card);
                                card->setShadowVisible(at >= 0 &&
                                                       at + 3 >= static_cast<int>(self->getCardsCount()));
                            }))
                            .get());
        if (!isMove && distance < kShakeDistance) shake(card);
        // Only the last three cards take slots. If five arrive with all slots free, the first two
        // lie on slot 0 without taking it, and the others take slots 0, 1 and 2.
        if (i >= n - 3) {
            const int slot = getFirstFreeSlot();
            if (slot >= 0) setSlot(slot, true);
        }
    }
}

// Frees one slot per removed card, from the right, then fans out what is left. Taking one of four
// cards leaves three: the lowest of these stays at slot 0, and the two above it move from slots 0
// and 1 to 1 and 2. The negative count tells reLayout that cards have left, so it must follow the
// erasing.
void WastePile::removeCards(const CardVector& cards, bool isMove) {
    eraseCards(cards);
    for (size_t i = 0; i < cards.size(); ++i) {
        for (int s = 2; s >= 0; --s) {
            if (isSlotOccupied(s)) {
                setSlot(s, false);
                break;
            }
        }
    }
    if (isMove) reLayout(-static_cast<int>(cards.size()));
}

void WastePile::alignCards(bool) { reLayout(0); }

void WastePile::moveToSlot(Card* card, int slot, bool eased, bool setZ) {
    // The index in the pile is the z-order, so a card sliding within the fan keeps its place
    // between its neighbours. The plain realignment passes false and leaves z-orders alone.
    if (setZ) card->setLocalZOrder(indexOf(card));
    auto move = engine::MoveTo::create(0.25f, getSlotPosition(slot));
    if (eased)
        card->runAction(engine::EaseSineOut::create(move.get()).get());
    else
        card->runAction(move.get());
}

// Fits the top three cards to a change of n cards: n > 0 means that n are about to arrive and are
// not yet in the list, n < 0 that some have just left it, and 0 that the fan is only realigned.
// Here a is the top card, b the one below and c the third. The slots left free at the end are the
// ones addCards fills, so the slot flags must match the moves made here.
void WastePile::reLayout(int n) {
    const int k = static_cast<int>(cards_.size());
    // With no cards left no slot can be taken; clearing them all sends the next card to slot 0.
    if (k == 0) {
        for (int s = 0; s < 3; ++s) setSlot(s, false);
        return;
    }
    Card* a = cards_[static_cast<size_t>(k - 1)].get();
    Card* b = k >= 2 ? cards_[static_cast<size_t>(k - 2)].get() : nullptr;
    Card* c = k >= 3 ? cards_[static_cast<size_t>(k - 3)].get() : nullptr;
    if (k == 1) {
        if (n < 0) {
            a->setShadowVisible(true);
            setSlot(0, true);
        } else if (n == 0) {
            // The lone card stays in slot 0 when one or two cards arrive, since these fit in slots
            // 1 and 2. Three or more need the whole fan, so slot 0 is freed too and the first of
            // them covers the old card.
            moveToSlot(a, 0, true, false);
        } else if (n <= 2) {
            a->setShadowVisible(true);
        } else {
            a->setShadowVisible(false);
            setSlot(0, false);
        }
        setSlot(1, false);
        setSlot(2, false);
        return;
    }
    if (k == 2) {
        if (n < 0) {
            b->setShadowVisible(true);
            moveToSlot(a, 1, false, true);
            a->setShadowVisible(true);
            setSlot(0, true);
            setSlot(1, true);
        } else if (n == 0) {
            moveToSlot(b, 0, true, false);
            moveToSlot(a, 1, true, false);
        } else if (n == 1) {
            // One more card fits beside the two already fanned, so nothing moves and slot 2 is
            // left free for it.
            a->setShadowVisible(true);
            b->setShadowVisible(true);
        } else if (n == 2) {
            // Two new cards need slots 1 and 2, so the top card slides onto the lower one in slot
            // 0. Slot 0 stays marked as taken, and the covered card gives up its shadow.
            b->setShadowVisible(false);
            moveToSlot(a, 0, false, true);
            a->setShadowVisible(true);
            setSlot(1, false);
        } else {
            b->setShadowVisible(false);
            moveToSlot(a, 0, false, true);
            a->setShadowVisible(false);
            setSlot(0, false);
            setSlot(1, false);
        }
        setSlot(2, false);
        return;
    }
    if (n < 0) {
        // The third card already lies at slot 0 and only needs its shadow back; the two above it
        // are spread out again to slots 1 and 2.
        c->setShadowVisible(true);
        moveToSlot(b, 1, false, true);
        b->setShadowVisible(true);
        moveToSlot(a, 2, false, true);
        a->setShadowVisible(true);
        for (int s = 0; s < 3; ++s) setSlot(s, true);
    } else if (n == 0) {
        // Every card but the top two goes to slot 0. With five cards, indexes 0 to 2 go there,
        // index 3 to slot 1 and index 4 to slot 2.
        for (int i = 0; i < k - 2; ++i) moveToSlot(cards_[static_cast<size_t>(i)].get(), 0, true, false);
        moveToSlot(b, 1, true, false);
        moveToSlot(a, 2, true, false);
    } else if (n == 1) {
        // The fan shifts left by one: b covers c in slot 0, a takes slot 1, and slot 2 is freed
        // for the drawn card.
        c->setShadowVisible(false);
        moveToSlot(b, 0, false, true);
        b->setShadowVisible(true);
        moveToSlot(a, 1, false, true);
        a->setShadowVisible(true);
        setSlot(1, true);
        setSlot(2, false);
    } else if (n == 2) {
        c->setShadowVisible(false);
        moveToSlot(b, 0, false, true);
        b->setShadowVisible(false);
        moveToSlot(a, 0, false, true);
        a->setShadowVisible(true);
        setSlot(1, false);
        setSlot(2, false);
    } else {
        // Three or more new cards cover the old fan completely, so it collapses into slot 0
        // without shadows and all the slots are freed.
        c->setShadowVisible(false);
        moveToSlot(b, 0, false, true);
        b->setShadowVisible(false);
        moveToSlot(a, 0, false, true);
        a->setShadowVisible(false);
        for (int s = 0; s < 3; ++s) setSlot(s, false);
    }
}

// ---------------------------------------------------------------------------------------------------
// Tableau

bool TableauPile::couldAddCards(const CardVector& cards) const {
    if (cards.empty()) return false;
    if (allFrom(cards, {PILE_ID_DEAL})) return true;  // dealing is always accepted
    const Card* first = cards.front().get();
    // The first card is the one that will lie directly on the column, so it alone is tested. An
    // empty column takes only rank 13, the king.
    if (cards_.empty()) return first->getRank() == 13;
    return fitsOnColumnCard(first, cards_.back().get());
}

bool TableauPile::couldAddCards(const CardVector& cards, const CardVector& moreCards) const {
    if (cards.empty() && moreCards.empty()) return false;
    if (cards.empty()) return couldAddCards(moreCards);
    if (moreCards.empty()) return couldAddCards(cards);
    if (allFrom(cards, moreCards, {PILE_ID_DEAL})) return true;
    // The second list is to lie on top of the first, so its first card must fit the last card of
    // the first list. On a black 9, a red 8 followed by a black 7 is accepted.
    return couldAddCards(cards) && fitsOnColumnCard(moreCards.front().get(), cards.back().get());
}

// Starts with a card flush with the pile's top edge (136 / 2 = 68 below it) and steps down 16 for
// each face-down card and 46 for each face-up one. After two face-down cards and one face-up card,
// the next centre is 68 + 16 + 16 + 46 = 146 below the edge.
Vec2 TableauPile::getNextPosition() const {
    float y = contentSize_.height - kCardHeight / 2;
    for (const auto& card : cards_) y -= card->isFaceUp() ? 46.f : 16.f;
    return toTable(Vec2(contentSize_.width / 2, y));
}

void TableauPile::addCards(const CardVector& cards, bool isMove) {
    RefPtr<TableauPile> self(this);
    for (const auto& held : cards) {
        Card* card = held.get();
        card->stopAllActions();
        card->setShadowVisible(true);
        // Depends on the cards already appended, so it has to be asked inside the loop; each card
        // of a run then lands one step below the one before.
        const Vec2 target = getNextPosition();
        const float distance = distanceTo(card, target);
        const float d = GameAuxiliary::getCardMoveDuration(distance);
        const bool fromDeal = isFrom(card, PILE_ID_DEAL);
        const int index = static_cast<int>(cards_.size());
        appendCard(card);
        // While dealing, the column at offset k from the first turns up its card at index k: the
        // first column its first card, the third column its third. The cards before it stay face
        // down.
        const bool turnUp = fromDeal && index == pileId_ - PILE_ID_TABLEAU_1;
        // The z target is 0, so the card ends flat on the table. The lift of 20 peaks at 0.2 of
        // the eased progress, not of the clock time.
        auto flight = engine::EaseSineInOut::create(
            ParabolicMoveTo::create(d, 20.f, 0.2f, engine::Vec3(target, 0)).get());
        auto arrive = engine::CallFunc::create([card, index, turnUp] {
            card->setLocalZOrder(index);
            if (turnUp) card->flipCardWithDuration(true, kFlipDuration, true);
        });
        card->runAction(engine::Sequence::create(flight, arrive).get());
        if (!isMove && distance < kShakeDistance) shake(card);
    }
}

// Besides taking the cards out, a move turns up the card it uncovers. A top card already face up
// ends the work early, so it earns no points and is not recorded in the move.
void TableauPile::removeCards(const CardVector& cards, bool isMove) {
    eraseCards(cards);
    if (!isMove || cards_.empty()) return;
    Card* top = cards_.back().get();
    if (top->isFaceUp()) return;
    top->flipCardWithDuration(true, kFlipDuration, true);
    if (!cardTable_) return;
    const int rule = cardTable_->getScoringRuleForThisRound();
    // The 5 points for an uncovered card are given only under the two standard rules, and only
    // while a HUD is running. Recording the flipped card in the current move does not depend on
    // the scoring rule.
    const bool standard = rule == GameConfigManager::SCORING_RULE_STANDARD ||
                          rule == GameConfigManager::SCORING_RULE_STANDARD_TIMED;
    if (standard)
        if (CardTableHUD* hud = CardTableHUD::getRunning()) hud->addScore(5, false);
    if (CardsController* controller = cardTable_->getCardsController())
        if (Move* move = controller->getCurrentMove()) move->setFlipCard(top);
}

void TableauPile::alignCards(bool animated) {
    // Down the column as the cards arrived: face-down cards 16 apart, face-up ones 46.
    float y = contentSize_.height - kCardHeight / 2;
    // The steps here must stay equal to those of getNextPosition, or the next card added would not
    // line up with the column.
    for (const auto& card : cards_) {
        const Vec2 target = toTable(Vec2(contentSize_.width / 2, y));
        card->stopAllActions();
        if (animated)
            card->runAction(engine::EaseSineOut::create(engine::MoveTo::create(0.25f, target).get()).get());
        else
            card->setPosition(target);
        y -= card->isFaceUp() ? 46.f : 16.f;
    }
}

// addHintCards really appends to the column so that each hint card finds the place below the last
// one. The list is therefore saved before a hint step and put back after it.
void TableauPile::onHintStepBegin() { saved_ = cards_; }

// Needs a matching onHintStepBegin first: without one, whatever saved_ holds would replace the
// column's cards.
void TableauPile::onHintStepEnd() { cards_ = saved_; }

// Flies the hint cards at half the usual speed and returns the longest flight, which tells the
// caller how long the step lasts; an empty list gives 0.
float TableauPile::addHintCards(const CardVector& cards) {
    float longest = 0;
    for (const auto& held : cards) {
        Card* card = held.get();
        card->stopAllActions();
        card->setShadowVisible(true);
        const Vec2 target = getNextPosition();
        const float d = 2 * GameAuxiliary::getCardMoveDuration(distanceTo(card, target));
        card->runAction(engine::EaseSineInOut::create(
                            ParabolicMoveTo::create(d, 20.f, 0.2f, engine::Vec3(target, 0)).get())
                            .get());
        appendCard(card);
        longest = std::max(longest, d);
    }
    return longest;
}

// ---------------------------------------------------------------------------------------------------
// Foundation

bool FoundationPile::couldAddCards(const CardVector& cards) const {
    // Cards go up one at a time, an ace first, then the next rank of the same suit.
    if (cards.size() != 1) return false;
    const Card* card = cards.front().get();
    if (cards_.empty()) return card->getRank() == 1;
    const Card* top = cards_.back().get();
    return card->getSuit() == top->getSuit() && card->getRank() == top->getRank() + 1;
}

bool FoundationPile::couldAddCards(const CardVector& cards, const CardVector& moreCards) const {
    if (cards.empty() && moreCards.empty()) return false;
    if (cards.size() > 1 || moreCards.size() > 1) return false;
    if (cards.empty()) return couldAddCards(moreCards);
    if (moreCards.empty()) return couldAddCards(cards);
    const Card* a = cards.front().get();
    const Card* b = moreCards.front().get();
    const int ra = a->getRank(), rb = b->getRank();
    // The two cards may be named in either order: an empty pile accepts an ace and a 2 of one
    // suit, and on a 5 both 6 with 7 and 7 with 6 of its suit pass.
    if (cards_.empty()) return a->getSuit() == b->getSuit() && ((ra == 1 && rb == 2) || (ra == 2 && rb == 1));
    const Card* top = cards_.back().get();
    const int rt = top->getRank();
    return a->getSuit() == top->getSuit() && b->getSuit() == top->getSuit() &&
           ((ra == rt + 1 && rb == rt + 2) || (ra == rt + 2 && rb == rt + 1));
}

Vec2 FoundationPile::getNextPosition() const {
    return toTable(Vec2(contentSize_.width / 2, contentSize_.height / 2));
}

void FoundationPile::addCards(const CardVector& cards, bool isMove) {
    // Any other number of cards is ignored without a sign, so the caller must hand over exactly
    // one.
    if (cards.size() != 1) return;
    if (isMove && !cards_.empty()) cards_.back()->setShadowVisible(false);
    Card* card = cards.front().get();
    card->stopAllActions();
    card->setShadowVisible(true);
    const Vec2 target = getNextPosition();
    const float distance = distanceTo(card, target);
    const float d = GameAuxiliary::getCardMoveDuration(distance);
    // Read before appendCard, which would make every card look as if it came from a foundation. A
    // card moved from one foundation to another gets no glow or burst.
    const bool fromFoundation = PileID2PileType(card->getPileID()) == PILE_TYPE_FOUNDATION;
    const int index = static_cast<int>(cards_.size());
    appendCard(card);
    const bool celebrate = isMove && !fromFoundation;
    const int pileId = pileId_;
    // The table is a node; it stays alive until the card has landed.
    RefPtr<engine::Node> keep(dynamic_cast<engine::Node*>(cardTable_));
    // The reference above knows the table only as a node; this pointer to the same table is for
    // the call on landing, made only when that reference is set.
    CardTable* table = cardTable_;
    auto arrive = engine::CallFunc::create([card, index, celebrate, keep, table, pileId] {
        card->setLocalZOrder(index);
        if (!celebrate) return;
        card->showCardGlow();
        if (keep) table->showAddCardVFX(card->getSuit(), pileId);
    });
    card->runAction(engine::Sequence::create(
                        engine::EaseSineInOut::create(engine::MoveTo::create(d, target).get()), arrive)
                        .get());
    if (!isMove && distance < kShakeDistance) shake(card);
}

void FoundationPile::removeCards(const CardVector& cards, bool isMove) {
    eraseCards(cards);
    if (isMove && !cards_.empty()) cards_.back()->setShadowVisible(true);
}

// Unlike the columns, the card is not appended: one card needs no place worked out for a next one,
// so the pile's list stays as it was.
float FoundationPile::addHintCards(const CardVector& cards) {
    if (cards.size() != 1) return 0;
    Card* card = cards.front().get();
    card->setShadowVisible(true);
    const float d = 2 * GameAuxiliary::getCardMoveDuration(distanceTo(card, getNextPosition()));
    card->runAction(engine::EaseSineInOut::create(engine::MoveTo::create(d, getNextPosition()).get()).get());
    return d;
}
