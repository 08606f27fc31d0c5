/// The piles of the card table: invisible nodes that own an ordered list of cards, know where the next
/// card goes, apply the Klondike placement rules, and animate cards as they arrive and leave.
#pragma once

#include <climits>
#include <map>
#include <string>

#include "Card.h"
#include "engine/scene/Node.h"

class CardTable;

/// Pile identifiers of the card table.
enum PILE_IDS {
    PILE_ID_NONE = 0,
    PILE_ID_DEAL = 1,
    PILE_ID_WASTE = 2,
    PILE_ID_STOCK = 3,
    PILE_ID_TABLEAU_1 = 4,
    PILE_ID_TABLEAU_2 = 5,
    PILE_ID_TABLEAU_3 = 6,
    PILE_ID_TABLEAU_4 = 7,
    PILE_ID_TABLEAU_5 = 8,
    PILE_ID_TABLEAU_6 = 9,
    PILE_ID_TABLEAU_7 = 10,
    PILE_ID_FOUNDATION_1 = 11,
    PILE_ID_FOUNDATION_2 = 12,
    PILE_ID_FOUNDATION_3 = 13,
    PILE_ID_FOUNDATION_4 = 14,
};

/// The five pile kinds (0 for an identifier outside 1..14).
enum PileType {
    PILE_TYPE_NONE = 0,
    PILE_TYPE_DEAL = 1,
    PILE_TYPE_WASTE = 2,
    PILE_TYPE_STOCK = 3,
    PILE_TYPE_TABLEAU = 4,
    PILE_TYPE_FOUNDATION = 5,
};

/// Piles a dropped or tapped card may go to, in the order they are tried: foundations, then the
/// tableau from left to right.
inline constexpr int kDropPileOrder[11] = {11, 12, 13, 14, 4, 5, 6, 7, 8, 9, 10};

/// Base of the five pile kinds; retains the cards it holds, bottom card first.
class Pile : public engine::Node {
public:
    /// "All cards" for getSubCards.
    static constexpr int ALL_CARDS = INT_MAX;

    /// The kind of a pile identifier.
    static PileType PileID2PileType(int pileId);
    /// The pile kind of that identifier on the given card table; nothing for an identifier outside 1..14.
    static engine::RefPtr<Pile> create(int pileId, const engine::Size& size, CardTable* cardTable);

    /// This pile's identifier (PILE_IDS).
    virtual int getPileID() const { return pileId_; }
    /// From `card` upwards, at most `count` cards; empty when the card is not in the pile.
    virtual CardVector getSubCards(const Card* card, int count) const;
    /// From position `start` upwards, at most `count` cards; empty for a start outside the list.
    virtual CardVector getSubCards(int start, int count) const;
    /// Whether the pile may take `cards` (the placement rules).
    virtual bool couldAddCards(const CardVector& cards) const = 0;
    /// Whether the pile may take `cards` and then `moreCards` on top.
    virtual bool couldAddCards(const CardVector& cards, const CardVector& moreCards) const = 0;
    /// Takes cards on top; isMove is false when a failed move brings them back.
    virtual void addCards(const CardVector& cards, bool isMove) = 0;
    /// Releases the listed cards it holds; cards not in the pile are skipped.
    virtual void removeCards(const CardVector& cards, bool isMove) = 0;
    /// Moves every card to where it belongs.
    virtual void alignCards(bool animated);
    /// A hint step starts using this pile.
    virtual void onHintStepBegin() {}
    /// Flies ghost cards of a hint here; returns the longest flight time.
    virtual float addHintCards(const CardVector& cards);
    /// A hint step stops using this pile.
    virtual void onHintStepEnd() {}
    /// Where the next card would go, in world coordinates (the drop test compares against it).
    virtual engine::Vec2 getCardsProperWorldPosition() const;
    virtual bool init(int pileId, const engine::Size& size, CardTable* cardTable);
    /// Where the next card goes, in the card table's coordinates.
    virtual engine::Vec2 getNextPosition() const = 0;

    /// The cards, bottom first.
    const CardVector& getCards() const { return cards_; }
    size_t getCardsCount() const { return cards_.size(); }
    bool isEmpty() const { return cards_.empty(); }
    /// The last card, or null.
    Card* getTopCard() const { return cards_.empty() ? nullptr : cards_.back().get(); }
    /// Position of a card in the list, or -1.
    int indexOf(const Card* card) const;
    /// Empties the list at once (between games).
    void clearCards() { cards_.clear(); }
    CardTable* getCardTable() const { return cardTable_; }
    /// "<Pile | Tag = .. pileID = .. cards cnt = .." followed by every card's description.
    std::string getDescriptionText() const;
    const char* getDescription() const override { return "Pile"; }

protected:
    /// A point of this node converted to the card table's coordinates.
    engine::Vec2 toTable(const engine::Vec2& local) const;
    /// Appends a card, retains it and marks it as lying here.
    void appendCard(Card* card);
    /// Removes every listed card held here; returns how many were found.
    size_t eraseCards(const CardVector& cards);
    /// Moves a card to the next-card position (used by deal, stock and foundation alignment).
    void alignToCentre(bool animated);
    /// The face-up direction of flips made for the player: true for a left hand.
    bool getHandFlipDirection() const;
    /// Runs the short sideways shake of a card that could not go anywhere.
    static void shake(Card* card);

    int pileId_ = PILE_ID_NONE;
    CardTable* cardTable_ = nullptr;
    CardVector cards_;
};

/// Holds the whole deck before the deal.
class DealPile : public Pile {
public:
    bool couldAddCards(const CardVector& cards) const override;
    bool couldAddCards(const CardVector& cards, const CardVector& moreCards) const override;
    void addCards(const CardVector& cards, bool isMove) override;
    void removeCards(const CardVector& cards, bool isMove) override;
    engine::Vec2 getNextPosition() const override;
};

/// The face-down stock the player draws from.
class StockPile : public Pile {
public:
    bool couldAddCards(const CardVector& cards) const override;
    bool couldAddCards(const CardVector& cards, const CardVector& moreCards) const override;
    void addCards(const CardVector& cards, bool isMove) override;
    void removeCards(const CardVector& cards, bool isMove) override;
    engine::Vec2 getNextPosition() const override;

private:
    void notifyRestoreState() const;
};

/// The waste: shows its top three cards fanned in slots 0, 1, 2; older cards lie under slot 0.
class WastePile : public Pile {
public:
    bool init(int pileId, const engine::Size& size, CardTable* cardTable) override;
    bool couldAddCards(const CardVector& cards) const override;
    bool couldAddCards(const CardVector& cards, const CardVector& moreCards) const override;
    void addCards(const CardVector& cards, bool isMove) override;
    void removeCards(const CardVector& cards, bool isMove) override;
    void alignCards(bool animated) override;
    engine::Vec2 getNextPosition() const override;

    /// Re-lays the fan: n > 0 makes room for n arriving cards, n < 0 re-opens it after |n| left, 0 re-aligns.
    void reLayout(int n);
    /// Whether a fan slot (0..2) is occupied.
    bool isSlotOccupied(int slot) const;
    /// Table position of a fan slot.
    engine::Vec2 getSlotPosition(int slot) const;

private:
    void setSlot(int slot, bool occupied) { slots_[slot] = occupied; }
    int getFirstFreeSlot() const;
    void moveToSlot(Card* card, int slot, bool eased, bool setZ);

    std::map<int, bool> slots_;
};

/// One of the seven tableau columns.
class TableauPile : public Pile {
public:
    bool couldAddCards(const CardVector& cards) const override;
    bool couldAddCards(const CardVector& cards, const CardVector& moreCards) const override;
    void addCards(const CardVector& cards, bool isMove) override;
    void removeCards(const CardVector& cards, bool isMove) override;
    /// Every card at its place down the column.
    void alignCards(bool animated) override;
    void onHintStepBegin() override;
    float addHintCards(const CardVector& cards) override;
    void onHintStepEnd() override;
    engine::Vec2 getNextPosition() const override;

private:
    CardVector saved_;
};

/// One of the four foundations; any foundation takes any ace.
class FoundationPile : public Pile {
public:
    bool couldAddCards(const CardVector& cards) const override;
    bool couldAddCards(const CardVector& cards, const CardVector& moreCards) const override;
    void addCards(const CardVector& cards, bool isMove) override;
    void removeCards(const CardVector& cards, bool isMove) override;
    float addHintCards(const CardVector& cards) override;
    engine::Vec2 getNextPosition() const override;
};
