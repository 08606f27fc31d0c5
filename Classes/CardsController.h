/// Carries out card movements in three phases: prepare a run from a source pile, name a destination,
/// complete the move. So far only the hand-over between piles and the recycle count exist; the card
/// table adds scoring, the history, undo and sounds.
#pragma once

#include "Pile.h"

/// The move controller of one card table (a child of it).
class CardsController : public engine::Node {
public:
    static engine::RefPtr<CardsController> create(CardsLayer* cardTable);
    /// Fails without a card table.
    virtual bool init(CardsLayer* cardTable);

    /// How many times the waste went back onto the stock this game.
    virtual int getRestoreCount() const { return restoreCount_; }
    /// A new game: the recycle count and the step data start over.
    void onGameBegin();
    /// Remembers the run and its source (also as destination); an empty run is reported and ignored.
    void onPrepareMoveCards(const PileCards& cards, int sourcePile);
    /// Names the destination when every given card is among the prepared ones.
    void onUpdateDstPile(const PileCards& cards, int pile);
    /// Completes the prepared move: counts a recycle and hands the cards from pile to pile.
    void onDidMoveCards(bool explicitDestination);
    /// Forgets the prepared run.
    void clearStepData();

    const char* getDescription() const override { return "CardsController"; }

private:
    CardsLayer* cardTable_ = nullptr;
    int restoreCount_ = 0;
    PileCards prepared_;
    int sourcePile_ = PILE_ID_NONE;
    int destinationPile_ = PILE_ID_NONE;
};
