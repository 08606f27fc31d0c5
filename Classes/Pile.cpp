#include "Pile.h"

#include <algorithm>

#include "BGLayer.h"
#include "GameAuxiliary.h"
#include "engine/core/Log.h"

engine::RefPtr<Pile> Pile::create(int pileId, const engine::Size& size, CardsLayer* cardTable) {
    if (pileId < PILE_ID_DEAL || pileId > PILE_ID_FOUNDATION_4) return nullptr;
    engine::RefPtr<Pile> pile(new (std::nothrow) Pile());
    if (!pile || !pile->init(pileId, size, cardTable)) return nullptr;
    return pile;
}

bool Pile::init(int pileId, const engine::Size& size, CardsLayer* cardTable) {
    pileId_ = pileId;
    cardTable_ = cardTable;
    setName("Pile");
    setContentSize(size);
    setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void Pile::addCards(const PileCards& cards, bool /*isMove*/) {
    if (cards.empty()) return;
    for (const auto& c : cards)
        if (c) cards_.push_back(c);
    onCardsChanged();
}

void Pile::removeCards(const PileCards& cards, bool /*isMove*/) {
    for (const auto& c : cards) {
        auto it = std::find(cards_.begin(), cards_.end(), c);
        if (it != cards_.end()) cards_.erase(it);
    }
    onCardsChanged();
}

void Pile::onCardsChanged() {
    if (pileId_ != PILE_ID_STOCK) return;
    if (auto* bg = dynamic_cast<BGLayer*>(GameAuxiliary::getRunningSceneChild("BGLayer"))) bg->checkRestoreState();
}
