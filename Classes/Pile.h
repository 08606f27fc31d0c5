/// A pile of the card table: an invisible node that owns an ordered list of cards.
/// Only what the table background's recycle mark needs so far; the card table grows it into the
/// five pile kinds with their placement rules and animations.
#pragma once

#include <vector>

#include "engine/scene/Node.h"

class CardsLayer;

/// Pile identifiers of the card table.
enum PILE_IDS {
    PILE_ID_NONE = 0,
    PILE_ID_DEAL = 1,
    PILE_ID_WASTE = 2,
    PILE_ID_STOCK = 3,
    PILE_ID_TABLEAU_1 = 4,
    PILE_ID_TABLEAU_7 = 10,
    PILE_ID_FOUNDATION_1 = 11,
    PILE_ID_FOUNDATION_4 = 14,
};

/// Cards are plain nodes until the card class exists.
using PileCards = std::vector<engine::RefPtr<engine::Node>>;

/// One pile; retains the cards it holds, bottom card first.
class Pile : public engine::Node {
public:
    /// A pile of identifier 1 to 14 on the given card table; nothing for other identifiers.
    static engine::RefPtr<Pile> create(int pileId, const engine::Size& size, CardsLayer* cardTable);
    virtual bool init(int pileId, const engine::Size& size, CardsLayer* cardTable);

    /// This pile's identifier (PILE_IDS).
    virtual int getPileID() const { return pileId_; }
    /// The cards, bottom first.
    const PileCards& getCards() const { return cards_; }
    size_t getCardsCount() const { return cards_.size(); }
    /// Takes the cards on top, in order; an empty list does nothing.
    virtual void addCards(const PileCards& cards, bool isMove);
    /// Releases the listed cards it holds; others are skipped.
    virtual void removeCards(const PileCards& cards, bool isMove);
    /// Empties the list at once (between games).
    void clearCards() { cards_.clear(); }

    const char* getDescription() const override { return "Pile"; }

protected:
    /// The stock tells the table background after every change, so the recycle mark shows its state.
    void onCardsChanged();

    int pileId_ = PILE_ID_NONE;
    CardsLayer* cardTable_ = nullptr;
    PileCards cards_;
};
