#include "CardsLayer.h"

#include <algorithm>

engine::RefPtr<FSM> FSM::create(CardsLayer* cardTable) { return engine::createRef<FSM>(cardTable); }

bool FSM::init(CardsLayer* cardTable) {
    if (!cardTable) return false;
    cardTable_ = cardTable;
    state_ = FSM_STATE_INVALID;
    return true;
}

void FSM::changeState(int state) {
    if (state < FSM_STATE_INVALID || state > FSM_STATE_GAME_LOSE) return;
    state_ = static_cast<FSM_STATES>(state);
}

namespace {
// Card size of the table, design units.
constexpr float kCardWidth = 98, kCardHeight = 136;
}  // namespace

bool CardsLayer::init() {
    if (!Layer::init()) return false;
    fsm_ = FSM::create(this);
    controller_ = CardsController::create(this);
    if (!fsm_ || !controller_) return false;
    addChild(fsm_.get());
    addChild(controller_.get());
    for (int id : {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 1, 3, 2}) {
        engine::Size size(kCardWidth, kCardHeight);
        if (id >= PILE_ID_TABLEAU_1 && id <= PILE_ID_TABLEAU_7) size.height = 4 * kCardHeight;
        if (id == PILE_ID_WASTE) size.width = 174;
        auto pile = Pile::create(id, size, this);
        if (!pile) return false;
        addChild(pile.get(), -10);
        piles_[id] = pile;
    }
    setName("CardsLayer");
    setVisible(false);
    return true;
}

Pile* CardsLayer::getPile(int pileId) const {
    auto it = piles_.find(pileId);
    return it == piles_.end() ? nullptr : it->second.get();
}

void CardsLayer::restoreWasteCards() {
    Pile* waste = getPile(PILE_ID_WASTE);
    if (!waste) return;
    PileCards cards = waste->getCards();
    std::reverse(cards.begin(), cards.end());
    if (cards.empty()) return;
    controller_->onPrepareMoveCards(cards, PILE_ID_WASTE);
    controller_->onUpdateDstPile(cards, PILE_ID_STOCK);
    controller_->onDidMoveCards(false);
}
