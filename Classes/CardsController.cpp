#include "CardsController.h"

#include <algorithm>

#include "CardsLayer.h"
#include "engine/core/Log.h"

engine::RefPtr<CardsController> CardsController::create(CardsLayer* cardTable) {
    return engine::createRef<CardsController>(cardTable);
}

bool CardsController::init(CardsLayer* cardTable) {
    if (!cardTable) return false;
    cardTable_ = cardTable;
    return true;
}

void CardsController::onGameBegin() {
    restoreCount_ = 0;
    clearStepData();
}

void CardsController::onPrepareMoveCards(const PileCards& cards, int sourcePile) {
    if (!ENGINE_CHECK(!cards.empty(), "CardsController::onPrepareMoveCards")) return;
    clearStepData();
    prepared_ = cards;
    sourcePile_ = destinationPile_ = sourcePile;
}

void CardsController::onUpdateDstPile(const PileCards& cards, int pile) {
    for (const auto& c : cards)
        if (std::find(prepared_.begin(), prepared_.end(), c) == prepared_.end()) return;
    destinationPile_ = pile;
}

void CardsController::onDidMoveCards(bool /*explicitDestination*/) {
    if (!ENGINE_CHECK(!prepared_.empty(), "CardsController::onDidMoveCards")) return;
    if (sourcePile_ == PILE_ID_WASTE && destinationPile_ == PILE_ID_STOCK) ++restoreCount_;
    bool real = destinationPile_ != sourcePile_;
    Pile* from = cardTable_->getPile(sourcePile_);
    Pile* to = cardTable_->getPile(destinationPile_);
    if (from && to) {
        from->removeCards(prepared_, real);
        to->addCards(prepared_, real);
    }
    clearStepData();
}

void CardsController::clearStepData() {
    prepared_.clear();
    sourcePile_ = destinationPile_ = PILE_ID_NONE;
}
