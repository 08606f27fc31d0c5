/*
 * Records one move and compares it with others by piles and card codes. The constructor arguments
 * fill the record once; flip card and scores start empty and are set later by whoever made the
 * move.
 */
#include "Move.h"

#include <cstdio>

#include "GameAuxiliary.h"
#include "HintRectangle.h"

engine::RefPtr<Move> Move::create(const CardVector& cards, int fromPile, int toPile, bool withHintRectangle) {
    return engine::createRef<Move>(cards, fromPile, toPile, withHintRectangle);
}

bool Move::init(const CardVector& cards, int fromPile, int toPile, bool withHintRectangle) {
    if (!Node::init()) return false;
    cards_ = cards;
    flipCard_ = nullptr;
    fromPile_ = fromPile;
    toPile_ = toPile;
    scoreDelta_ = 0;
    scoreAtThatTime_ = 0;
    timeStamp_ = GameAuxiliary::getTimeInMilliseconds();
    // An empty run has no first card to hang the frame on.
    if (withHintRectangle && !cards_.empty())
        HintRectangle::attachToCard(cards_.front().get(), cards_.size());
    return true;
}

bool Move::sameCodes(const Move& other) const {
    // Equal sizes keep the index below inside both runs.
    if (cards_.size() != other.cards_.size()) return false;
    for (size_t i = 0; i < cards_.size(); ++i)
        if (cards_[i]->getCode() != other.cards_[i]->getCode()) return false;
    return true;
}

bool Move::operator==(const Move& other) const {
    return fromPile_ == other.fromPile_ && toPile_ == other.toPile_ && sameCodes(other);
}

bool Move::isReverseOf(const Move& other) const {
    // A move from pile 3 to 5 is reversed by one from 5 to 3 with the same run.
    return other.fromPile_ == toPile_ && other.toPile_ == fromPile_ && sameCodes(other);
}

std::string Move::getDescriptionText() const {
    // The fixed text takes 50 characters and four ints at most 11 each, so 112 bytes are enough.
    char head[112];
    std::snprintf(head, sizeof head, "<Move | Tag = %d fromPile = %d toPile = %d scoreDelta = %d", getTag(),
                  fromPile_, toPile_, scoreDelta_);
    std::string text = head;
    text += "\n\t";
    text += "cards = ";
    for (const auto& card : cards_) text += "\n\t\t" + card->getDescriptionText();
    return text;
}
