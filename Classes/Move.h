/// One recorded move of a game: the run, where it came from and went, the card it turned up, its
/// score and when it happened. The history of these is what undo reverses and what the play report sends.
#pragma once

#include <cstdint>
#include <string>

#include "Card.h"
#include "engine/scene/Node.h"

/// A move record (retained by the controller's history and by hint steps).
class Move : public engine::Node {
public:
    /// Copies the run; with the hint rectangle a glow frame is hung around the run's first card.
    static engine::RefPtr<Move> create(const CardVector& cards, int fromPile, int toPile,
                                       bool withHintRectangle);
    virtual bool init(const CardVector& cards, int fromPile, int toPile, bool withHintRectangle);

    /// The moved run, bottom card first.
    virtual const CardVector& getCards() const { return cards_; }
    /// The tableau card this move turned face up, or null.
    virtual Card* getFlipCard() const { return flipCard_.get(); }
    virtual void setFlipCard(Card* card) { flipCard_ = card; }
    virtual int getScoreDelta() const { return scoreDelta_; }
    virtual void setScoreDelta(int delta) { scoreDelta_ = delta; }
    virtual int getScoreAtThatTime() const { return scoreAtThatTime_; }
    virtual void setScoreAtThatTime(int score) { scoreAtThatTime_ = score; }
    /// Epoch milliseconds when the move was recorded.
    virtual int64_t getTimeStamp() const { return timeStamp_; }
    virtual int getFromPile() const { return fromPile_; }
    virtual int getToPile() const { return toPile_; }

    /// Same piles and the same card codes in the same order.
    bool operator==(const Move& other) const;
    /// The other move goes back the way this one came, with the same cards.
    bool isReverseOf(const Move& other) const;
    /// "<Move | Tag = .. fromPile = .. toPile = .. scoreDelta = .." with every card's description.
    std::string getDescriptionText() const;
    const char* getDescription() const override { return "Move"; }

private:
    bool sameCodes(const Move& other) const;

    CardVector cards_;
    engine::RefPtr<Card> flipCard_;
    int fromPile_ = 0;
    int toPile_ = 0;
    int scoreDelta_ = 0;
    int scoreAtThatTime_ = 0;
    int64_t timeStamp_ = 0;
};
