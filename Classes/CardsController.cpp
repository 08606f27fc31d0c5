/*
 * Turns a prepared run of cards into a finished move. A caller prepares the run with its source,
 * may raise it and name a destination, then completes or aborts it. Completion settles the
 * destination, scores and records the move, and then shifts the cards between the piles. The run
 * and its two piles are shared by these calls and cleared when they finish, while the recycle
 * count and sound combo carry on through the game. Undo works from the history instead.
 */
#include "CardsController.h"

#include <algorithm>

#include "AudioCues.h"
#include "AudioManager.h"
#include "CardTable.h"
#include "CardTableHUD.h"
#include "CardsController.h"
#include "FSM.h"
#include "GameAuxiliary.h"
#include "GameConfigManager.h"
#include "Pile.h"
#include "engine/core/Log.h"

namespace {

// Cards being moved draw above everything else on the table.
constexpr int kRaisedZOrder = 1000;
// Foundation sounds climb while cards keep landing within this time of each other.
constexpr int64_t kFoldComboWindowMs = 5000;

bool isVegas(int rule) {
    return rule == GameConfigManager::SCORING_RULE_VEGAS ||
           rule == GameConfigManager::SCORING_RULE_VEGAS_CUMULATIVE;
}

bool isStandard(int rule) {
    return rule == GameConfigManager::SCORING_RULE_STANDARD ||
           rule == GameConfigManager::SCORING_RULE_STANDARD_TIMED;
}

void playEffect(const std::string& file, float volume) {
    AudioManager::getInstance()->playAudioEffect(file, volume);
}

}  // namespace

engine::RefPtr<CardsController> CardsController::create(CardTable* cardTable) {
    return engine::createRef<CardsController>(cardTable);
}

bool CardsController::init(CardTable* cardTable) {
    if (!cardTable || !Node::init()) return false;
    cardTable_ = cardTable;
    setName("CardsController");
    return true;
}

Pile* CardsController::getPile(int pileId) const { return cardTable_->getPile(pileId); }

void CardsController::onGameBegin() {
    lastFoldTime_ = -1;
    foldCombo_ = 1;
    moves_.clear();
    undoEnabled_ = true;
    restoreCount_ = 0;
    clearStepData();
}

void CardsController::onGameEnd() {
    moves_.clear();
    clearStepData();
}

void CardsController::clearStepData() {
    prepared_.clear();
    sourcePile_ = PILE_ID_NONE;
    destinationPile_ = PILE_ID_NONE;
}

void CardsController::onPrepareMoveCards(const CardVector& cards, int sourcePile) {
    if (!ENGINE_CHECK(!cards.empty(), "onPrepareMoveCards")) return;
    clearStepData();
    prepared_ = cards;
    sourcePile_ = sourcePile;
    // The destination starts equal to the source; onDidMoveCards reads that equality, without an
    // explicit drop, as a tap that still needs a pile.
    destinationPile_ = sourcePile;
}

// The limit keeps a repeated call from raising a card twice: z-order 5 becomes 1005 and then stays
// there. onDidMoveCards calls this again for runs that were already raised.
void CardsController::onAdjustZOrder() {
    for (const auto& card : prepared_)
        if (card->getLocalZOrder() <= kRaisedZOrder - 1)
            card->setLocalZOrder(card->getLocalZOrder() + kRaisedZOrder);
}

void CardsController::onUpdateDstPile(const CardVector& cards, int pile) {
    for (const auto& card : cards)
        if (std::find(prepared_.begin(), prepared_.end(), card) == prepared_.end()) return;
    destinationPile_ = pile;
}

void CardsController::onAbortMoveCards() {
    // The inverse of onAdjustZOrder: a card raised from z-order 0 sits at exactly 1000.
    for (const auto& card : prepared_)
        if (card->getLocalZOrder() >= kRaisedZOrder)
            card->setLocalZOrder(card->getLocalZOrder() - kRaisedZOrder);
    clearStepData();
}

int CardsController::getPrimeDstPile() const {
    if (prepared_.empty()) return sourcePile_;
    const int own = prepared_.front()->getPileID();
    for (int id : kDropPileOrder) {
        if (id == own) continue;
        Pile* pile = getPile(id);
        if (pile && pile->couldAddCards(prepared_)) return id;
    }
    return sourcePile_;
}

int CardsController::getScoreDelta(int rule, int fromPile, int toPile, bool hasHUD, int drawCount,
                                   int restoreCount) {
    const PileType from = Pile::PileID2PileType(fromPile), to = Pile::PileID2PileType(toPile);
    const bool foldScores =
        to == PILE_TYPE_FOUNDATION && from != PILE_TYPE_DEAL && from != PILE_TYPE_FOUNDATION;
    if (isVegas(rule)) return foldScores ? 5 : 0;
    if (!isStandard(rule)) return 0;
    if (from == PILE_TYPE_WASTE && to == PILE_TYPE_TABLEAU && hasHUD) return 5;
    if (foldScores) return 10;
    if (from == PILE_TYPE_FOUNDATION && to == PILE_TYPE_TABLEAU) return -15;
    // The count already includes this recycle. Drawing one card, the first recycle costs 100 (1 <=
    // 1); drawing three, the first two are free and the third costs 20 (3 <= 3).
    if (from == PILE_TYPE_WASTE && to == PILE_TYPE_STOCK && drawCount <= restoreCount)
        return drawCount == 1 ? -100 : -20;
    return 0;
}

// Moves refused here still enter the history and can be undone; they just leave the counter alone.
bool CardsController::isCountedMove(int fromPile, int toPile, bool wholeColumnOntoEmpty) {
    const PileType from = Pile::PileID2PileType(fromPile), to = Pile::PileID2PileType(toPile);
    if (from == PILE_TYPE_FOUNDATION && to == PILE_TYPE_FOUNDATION) return false;
    if (from == PILE_TYPE_TABLEAU && to == PILE_TYPE_TABLEAU && wholeColumnOntoEmpty) return false;
    if (from == PILE_TYPE_WASTE && to == PILE_TYPE_STOCK) return false;
    return true;
}

int CardsController::getUndoScore(int rule, int scoreDelta, int scoreAtThatTime) {
    if (isVegas(rule)) return -scoreDelta;
    // Undo reverses the delta and takes 2 more, but adds no more than the score before the move. A
    // +10 move made at 30 yields min(30, -12) = -12; a -100 recycle made at 40 yields min(40, 98)
    // = 40.
    if (isStandard(rule)) return std::min(scoreAtThatTime, -2 - scoreDelta);
    return 0;
}

void CardsController::playFoldSound() {
    const int64_t now = GameAuxiliary::getTimeInMilliseconds();
    // Cards landing at 0 s, 4 s and 10 s get combos 1, 2 and 1; the -1 set by onGameBegin means no
    // card has landed yet.
    if (lastFoldTime_ >= 0 && now - lastFoldTime_ < kFoldComboWindowMs)
        foldCombo_ = std::min(foldCombo_ + 1, AudioCues::FOLD_COMBO_MAX);
    else
        foldCombo_ = 1;
    lastFoldTime_ = now;
    playEffect(AudioCues::getFoldCue(foldCombo_), 1.0f);
}

void CardsController::onDidMoveCards(bool explicitDestination) {
    if (!ENGINE_CHECK(!prepared_.empty(), "onDidMoveCards")) return;
    onAdjustZOrder();
    // A copy, so the run stays whole and retained whatever happens to the step data before the
    // piles are updated.
    const CardVector cards = prepared_;
    const int source = sourcePile_;
    int destination = destinationPile_;
    // A tap without a named pile looks for one. A named pile, or an explicit drop, must accept the
    // run; otherwise the cards go back to their source and the move does not count as real.
    if (destination == source && !explicitDestination) {
        destination = getPrimeDstPile();
    } else {
        Pile* target = getPile(destination);
        if (!target || !target->couldAddCards(cards)) destination = source;
    }
    Pile* from = getPile(source);
    Pile* to = getPile(destination);
    if (!from || !to) {
        onAbortMoveCards();
        return;
    }

    if (source == PILE_ID_WASTE && destination == PILE_ID_STOCK) ++restoreCount_;

    const int rule = cardTable_->getScoringRuleForThisRound();
    CardTableHUD* hud = CardTableHUD::getRunning();
    const int delta =
        getScoreDelta(rule, source, destination, hud != nullptr, cardTable_->getDrawCount(), restoreCount_);
    const int scoreBefore = hud ? hud->getCurrentScore() : 0;
    if (delta != 0 && hud) hud->addScore(delta, false);

    const bool real = destination != source;
    // Dealt cards pass through here too but leave no history, so undo cannot reach back into the
    // deal.
    const bool dealing = cardTable_->getFSM()->getCurrentState() == FSM_STATE_DEAL_CARDS;
    if (real && !dealing) {
        // Has to be read before the piles change: a column of 3 moved whole gives 3 == 3 here, but
        // its count drops once the cards are removed.
        const bool wholeColumnOntoEmpty = Pile::PileID2PileType(source) == PILE_TYPE_TABLEAU &&
                                          cards.size() == from->getCardsCount() && to->isEmpty();
        if (hud && isCountedMove(source, destination, wholeColumnOntoEmpty)) hud->addMove(1);
        auto move = Move::create(cards, source, destination, false);
        move->setScoreDelta(delta);
        move->setScoreAtThatTime(scoreBefore);
        moves_.push_back(move);
        playEffect(AudioCues::MOVE_CARD, 1.0f);
    }
    if (real && Pile::PileID2PileType(destination) == PILE_TYPE_FOUNDATION) playFoldSound();
    if (!real) playEffect(AudioCues::WARNING_USELESS, AudioCues::WARNING_USELESS_VOLUME);

    from->removeCards(cards, real);
    to->addCards(cards, real);

    // Both checks judge the new position, so they have to follow the transfer.
    if (real && !dealing) {
        if (cardTable_->checkAutoComplete() && !(hud && hud->isButtonActive("button_complete")))
            cardTable_->offerAutoComplete();
        if (cardTable_->checkNoUsefulMoves()) cardTable_->openNoUsefulMovesWindow();
    }
    clearStepData();
}

void CardsController::onUndo() {
    if (!undoEnabled_ || moves_.empty()) return;
    cardTable_->getFSM()->changeState(FSM_STATE_MOVE_CARDS);
    engine::RefPtr<Move> move = moves_.back();
    CardVector cards = move->getCards();
    const int fromPile = move->getFromPile(), toPile = move->getToPile();
    // A recycle was recorded in stock order, with the old waste top first. Reversing gives the
    // waste order back, and the new z-orders 0, 1, 2 and so on match it before the cards are
    // raised.
    if (fromPile == PILE_ID_WASTE && toPile == PILE_ID_STOCK) {
        std::reverse(cards.begin(), cards.end());
        for (size_t i = 0; i < cards.size(); ++i) cards[i]->setLocalZOrder(static_cast<int>(i));
    } else if (fromPile == PILE_ID_STOCK && toPile == PILE_ID_WASTE) {
        std::reverse(cards.begin(), cards.end());
    }
    for (const auto& card : cards)
        if (card->getLocalZOrder() <= kRaisedZOrder - 1)
            card->setLocalZOrder(card->getLocalZOrder() + kRaisedZOrder);

    const int rule = cardTable_->getScoringRuleForThisRound();
    CardTableHUD* hud = CardTableHUD::getRunning();
    if (hud) {
        hud->addScore(getUndoScore(rule, move->getScoreDelta(), move->getScoreAtThatTime()), false);
        hud->addMove(1);
    }
    // Turning the card face down again costs 5 under the standard rules, on top of the undo score
    // of the move itself.
    if (Card* flipped = move->getFlipCard()) {
        flipped->flipCardWithDuration(false, 0.25f, true);
        if (isStandard(rule) && hud) hud->addScore(-5, false);
    }
    // Takes back the increment made by onDidMoveCards, so a recycle done again is scored like the
    // undone one.
    if (fromPile == PILE_ID_WASTE && toPile == PILE_ID_STOCK) --restoreCount_;

    if (Pile* to = getPile(toPile)) to->removeCards(cards, true);
    if (Pile* from = getPile(fromPile)) from->addCards(cards, true);
    moves_.pop_back();
    cardTable_->getFSM()->changeState(FSM_STATE_STABLE);
}
