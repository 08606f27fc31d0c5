/// One playing card on the table: its code, the pile it lies in, its face and back pictures with their
/// shadows, its flips, and the touch handling that turns the player's finger into taps and drops.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CardTypes.h"
#include "engine/event/Event.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class CardTable;
class DualFacesSprite;

/// Card code helpers: code = suit x 100 + rank; suit 0 hearts, 1 clubs, 2 diamonds, 3 spades; rank 1..13.
namespace CardCode {
/// Suit of a code (code / 100).
inline int getSuit(int code) { return code / 100; }
/// Rank of a code (code mod 100).
inline int getRank(int code) { return code % 100; }
/// True for clubs and spades (odd suits).
inline bool isBlack(int code) { return (getSuit(code) & 1) != 0; }
/// True when the code names one of the 52 cards.
inline bool isValid(int code) {
    return code >= 0 && getSuit(code) >= 0 && getSuit(code) <= 3 && getRank(code) >= 1 && getRank(code) <= 13;
}
/// The face frame name of a code ("Heart_A.png", "Spade_10.png"...); the suit prefix alone for a bad
/// rank, and the empty prefix for a bad suit.
std::string getFaceName(int code);
/// The one-byte form used in play reports: suit x 16 + rank.
inline uint8_t toReportByte(int code) { return static_cast<uint8_t>(getSuit(code) * 16 + getRank(code)); }
}  // namespace CardCode

/// A card node; its content size is the card size (98 x 136), anchored in the middle.
class Card : public engine::Node {
public:
    /// A card of that code; its pile is 0 until a pile takes it.
    static engine::RefPtr<Card> create(int code);
    virtual bool init(int code);
    ~Card() override;

    /// The pile the card lies in (PILE_IDS).
    virtual int getPileID() const { return pileId_; }
    /// Piles set it when they take the card.
    virtual void setPileID(int pileId) { pileId_ = pileId; }
    /// Claims a touch on this card in the stable state and prepares the cards it picks up.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    /// Drags the card and the cards above it.
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    /// Hands the finished gesture to the move controller as a tap or a drop.
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    /// Returns the picked cards (or drops a prepared draw).
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    int getCode() const { return code_; }
    int getSuit() const { return CardCode::getSuit(code_); }
    int getRank() const { return CardCode::getRank(code_); }
    bool isBlack() const { return CardCode::isBlack(code_); }
    bool isRed() const { return !isBlack(); }
    bool isFaceUp() const { return faceUp_; }
    bool isShadowVisible() const { return shadowVisible_; }
    bool isDragging() const { return dragging_; }
    bool getFlipDirection() const { return flipDirection_; }
    int64_t getLastTouchTime() const { return lastTouchTime_; }

    /// The face frame name of this card.
    std::string getFaceName() const { return CardCode::getFaceName(code_); }
    /// A sprite of the shadow frame.
    engine::RefPtr<engine::Sprite> genShadow() const;
    /// The face node with its shadow, named after the code and the shadow state.
    engine::RefPtr<engine::Node> genFace() const;
    /// The back node with its shadow.
    engine::RefPtr<engine::Node> genBack() const;
    /// Rebuilds face, back and the two-faced sprite's faces, showing the side that is up.
    void onMakeCardSkin();
    /// Turns the drop shadow on or off (rebuilding the skin when it changes).
    void setShadowVisible(bool visible);
    /// Enables or disables the card's touch listener.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const;
    /// Flashes the glow: 0.2 s in, 0.3 s held, 0.2 s out.
    void showCardGlow();
    /// Turns the card to the requested side, at once when the duration is (about) 0.
    void flipCardWithDuration(bool faceUp, float duration, bool direction);
    /// The pile a dragged card is dropped on: the nearest pile within one card width, else its own.
    int getNearestPileID() const;

    engine::Sprite* getGlow() const { return glow_.get(); }
    engine::Node* getFaceNode() const { return face_.get(); }
    engine::Node* getBackNode() const { return back_.get(); }
    DualFacesSprite* getDualFacesSprite() const { return dual_.get(); }
    /// "<Card | Tag = .. Suit = .. Rank = .. Code = .. isShadowVisible = .. isUp = ..".
    std::string getDescriptionText() const;
    const char* getDescription() const override { return "Card"; }

    /// The card table this card lies on, or null.
    CardTable* getCardTable() const;

private:
    engine::RefPtr<engine::Node> genSide(const std::string& frame, const std::string& name) const;
    bool isTouchInside(engine::Touch* touch) const;
    /// The card and every card above it in its pile (the card alone when it lies in no pile).
    std::vector<engine::RefPtr<Card>> getCardsFromHere() const;

    engine::RefPtr<engine::Sprite> glow_;
    engine::RefPtr<DualFacesSprite> dual_;
    engine::RefPtr<engine::Node> face_;
    engine::RefPtr<engine::Node> back_;
    /// The face and back of each shadow state (0 without, 1 with), built on first use.
    struct Skin {
        engine::RefPtr<engine::Node> face, back;
    };
    Skin skins_[2];
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
    int code_ = 0;
    int pileId_ = 0;
    bool shadowVisible_ = true;
    bool faceUp_ = true;
    bool flipDirection_ = true;
    bool dragging_ = false;
    int64_t lastTouchTime_ = 0;
};
