/*
 * Plays a queue of hint steps over the running card table with copies of the cards. Control is a
 * chain of timed actions: playHint starts the front step, playStep is entered again for each of
 * its moves, and endStep drops the step and schedules playHint, which removes the layer once the
 * queue is empty. An automatic hint blinks in place, while a manual one hands its ghosts to the
 * target pile and shows a tip. Piles told that a step has begun are kept in piles_, so that they
 * get the matching end call even when the layer leaves early.
 */
#include "HintLayer.h"

#include <algorithm>

#include "CardTable.h"
#include "CardsController.h"
#include "FSM.h"
#include "GameConfigManager.h"
#include "HintManager.h"
#include "HintRectangle.h"
#include "LocaleManager.h"
#include "Pile.h"
#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Label.h"

namespace {

// The glow reaches 37 units beyond the card on every side.
constexpr float kGlowMargin = 74.f;
// An automatic hint blinks this many times; a manual one shows once.
constexpr unsigned kAutomaticBlinks = 8;
constexpr float kBlinkFade = 0.15f;
constexpr float kBlinkHold = 1.0f;
// Equals the whole blink sequence: 8 blinks of 0.15 + 1.0 + 0.15 = 1.3 seconds make 10.4. Change
// it together with the blink constants, or the ghosts are removed in mid-blink.
constexpr float kAutomaticShowTime = 10.4f;
// Must stay longer than kManualFadeIn, so that the first ghost is fully visible before it flies.
constexpr float kManualShowTime = 0.4f;
constexpr float kManualFadeIn = 0.2f;
constexpr float kGhostFadeOut = 0.2f;
constexpr float kAfterFlight = 0.2f;
constexpr float kBetweenSteps = 0.4f;
constexpr float kTipY = 300.f;
constexpr int kTipZOrder = 1000;

engine::RefPtr<engine::FiniteTimeAction> createBlink(unsigned times) {
    auto once =
        engine::Sequence::create(engine::FadeIn::create(kBlinkFade), engine::DelayTime::create(kBlinkHold),
                                 engine::FadeOut::create(kBlinkFade));
    return engine::Repeat::create(once.get(), times);
}

// Only the destination decides: a waste card going to a column is a card move and gets ghosts,
// while a draw or a recycle has none and is shown by the glow.
bool isStockMove(const Move& move) {
    return move.getToPile() == PILE_ID_WASTE || move.getToPile() == PILE_ID_STOCK;
}

}  // namespace

engine::RefPtr<HintLayer> HintLayer::create(const HintSteps& steps, bool automatic) {
    return engine::createRef<HintLayer>(steps, automatic);
}

bool HintLayer::init(const HintSteps& steps, bool automatic) {
    if (steps.empty() || !Layer::init()) return false;
    table_ = CardTable::getRunning();
    if (!table_) return false;
    tableNode_ = dynamic_cast<engine::Node*>(table_);
    setName(kName);
    automatic_ = automatic;

    // The ghost cards are made here, once a hint is really shown; the search itself copies nothing.
    for (const HintStep& step : steps) {
        MoveVector moves;
        for (int i = 0; i < step.size; ++i) {
            const HintMove& hinted = step.moves[static_cast<size_t>(i)];
            // A draw or a recycle has a count of 0, so its move is stored with an empty ghost list
            // and still takes its place in the step.
            const CardVector ghosts = table_->getCardsCopy(HintManager::getMoveCards(*table_, hinted));
            moves.push_back(Move::create(ghosts, hinted.fromPile, hinted.toPile, true));
        }
        steps_.push_back(std::move(moves));
    }
    // Kept apart because steps_ shrinks as steps finish; the progress tip needs both numbers.
    total_ = steps_.size();

    const float cardHeight = GameConfigManager::getInstance()->getCardSize().height;
    stockGlow_ = HintRectangle::create(cardHeight + kGlowMargin);
    if (stockGlow_) {
        // The glow joins the layer unseen and stays so until stockHint runs a blink on it.
        stockGlow_->setOpacity(0);
        if (Pile* stock = table_->getPile(PILE_ID_STOCK)) stockGlow_->setPosition(stock->getPosition());
        addChild(stockGlow_.get());
    }
    if (!automatic_) {
        tip_ = engine::Label::createWithTTF("", LocaleManager::getInstance()->getLocaleFontName(), 56);
        if (tip_) {
            tip_->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
            tip_->setPosition(engine::Director::getInstance()->getWinSize().width / 2, kTipY);
            tip_->setOpacity(0);
            tip_->enableOutline(engine::Color4B(125, 125, 125, 255), 2);
            addChild(tip_.get(), kTipZOrder);
        }
    }

    // Any touch ends the hint; the touch goes on to the cards below.
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        // Leaving the parent may drop the last reference to the layer while its own callback is
        // still running; this one holds it until the return.
        engine::RefPtr<HintLayer> keep(this);
        removeFromParent();
        return false;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener.get(), this);
    return true;
}

void HintLayer::removeFromRunningScene() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    // Each pass detaches the layer it found, so the loop ends when no child of that name is left.
    // The extra reference keeps the layer alive through its own onExit.
    while (engine::Node* layer = scene->getChildByName(kName)) {
        engine::RefPtr<engine::Node> keep(layer);
        layer->removeFromParent();
    }
}

void HintLayer::onEnter() {
    Layer::onEnter();
    playHint();
}

void HintLayer::onExit() {
    // Removed early or at the end: the piles get their own cards back and the idle timer starts over.
    endPiles();
    if (table_) table_->scheduleAutoHint(false);
    Layer::onExit();
}

// Runs one of the layer's own methods once after a delay. This is how each stage of the hint hands
// over to the next without blocking.
void HintLayer::after(float seconds, void (HintLayer::*next)()) {
    runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                       engine::CallFunc::create([this, next] { (this->*next)(); }))
                  .get());
}

void HintLayer::playHint() {
    if (steps_.empty()) {
        engine::RefPtr<HintLayer> keep(this);
        removeFromParent();
        return;
    }
    // Both fields belong to the front step, so they are reset here, before playStep reads them for
    // a new one.
    nextMove_ = 0;
    stepBegun_ = false;
    playStep();
}

// Entered once per move and once more to finish: a pair of moves gives calls with nextMove_ at 0,
// 1 and 2, and the third one ends the step.
void HintLayer::playStep() {
    if (steps_.empty()) return;
    const MoveVector& step = steps_.front();
    // The tip and the pile notices belong to the step and not to the move, so the flag keeps later
    // entries from repeating them.
    if (!stepBegun_) {
        stepBegun_ = true;
        showTip();
        for (const auto& move : step) {
            Pile* pile = table_->getPile(move->getToPile());
            // Both moves of a pair go to the same column. Listing it once keeps onHintStepBegin
            // and onHintStepEnd in balance.
            if (!pile || std::find(piles_.begin(), piles_.end(), pile) != piles_.end()) continue;
            piles_.emplace_back(pile);
            pile->onHintStepBegin();
        }
    }
    if (nextMove_ >= step.size()) {
        endStep();
        return;
    }
    const Move& move = *step[nextMove_];
    if (isStockMove(move)) {
        const float duration = stockHint();
        // Advanced before the wait, because the delayed call goes straight back to playStep and
        // would otherwise show the same stock move again.
        ++nextMove_;
        after(duration, &HintLayer::playStep);
        return;
    }
    showMove(move);
}

void HintLayer::showMove(const Move& move) {
    const CardVector& ghosts = move.getCards();
    for (size_t i = 0; i < ghosts.size(); ++i) {
        Card* ghost = ghosts[i].get();
        ghost->setOpacity(0);
        ghost->setVisible(true);
        ghost->setShadowVisible(true);
        ghost->setTouchEnabled(false);
        addChild(ghost);
        shown_.push_back(ghosts[i]);
        if (i > 0) {
            ghost->setOpacity(255);
        } else if (automatic_) {
            ghost->runAction(createBlink(kAutomaticBlinks).get());  // its glow frame blinks with it
        } else {
            ghost->runAction(engine::FadeIn::create(kManualFadeIn).get());
        }
    }
    const int destination = move.getToPile();
    // The callback takes the pile number and its own list of ghost references, so it does not
    // depend on the Move object. With an automatic hint the flight time stays 0 and the ghosts are
    // never handed to the pile.
    runAction(
        engine::Sequence::create(engine::DelayTime::create(automatic_ ? kAutomaticShowTime : kManualShowTime),
                                 engine::CallFunc::create([this, destination, ghosts] {
                                     float flight = 0;
                                     if (!automatic_)
                                         if (Pile* pile = table_->getPile(destination))
                                             flight = pile->addHintCards(ghosts);
                                     ++nextMove_;
                                     after(flight + kAfterFlight, &HintLayer::playStep);
                                 }))
            .get());
}

void HintLayer::endStep() {
    for (const auto& move : steps_.front()) {
        for (const auto& ghost : move->getCards()) {
            // The blinking is over by now (10.4 seconds, and 0.2 more have passed), so automatic
            // ghosts can go at once. Manual ones are still visible and fade out first.
            if (automatic_) {
                ghost->removeFromParent();
            } else {
                ghost->stopAllActions();
                ghost->runAction(engine::Sequence::create(engine::FadeOut::create(kGhostFadeOut),
                                                          engine::RemoveSelf::create())
                                     .get());
            }
        }
    }
    shown_.clear();
    endPiles();
    // Popped only after the loop above, which reads the ghosts from the front step.
    steps_.pop_front();
    // The pause of 0.4 seconds outlasts the ghosts' fade of 0.2, so the old ghosts are gone before
    // the next step begins.
    after(kBetweenSteps, &HintLayer::playHint);
}

void HintLayer::endPiles() {
    for (const auto& pile : piles_) pile->onHintStepEnd();
    // Emptying the list makes a second call harmless: onExit calls this again after endStep has
    // already done so.
    piles_.clear();
}

float HintLayer::stockHint() {
    const unsigned times = automatic_ ? kAutomaticBlinks : 1;
    if (stockGlow_) {
        stockGlow_->stopAllActions();
        stockGlow_->setOpacity(0);
        stockGlow_->runAction(createBlink(times).get());
    }
    // The time is returned even when there is no glow node, so the step keeps its pace: 1.3
    // seconds for a manual hint, 10.4 for an automatic one.
    return static_cast<float>(times) * (2 * kBlinkFade + kBlinkHold);
}

void HintLayer::showTip() {
    if (automatic_ || !tip_ || steps_.empty()) return;
    tip_->stopAllActions();
    tip_->setOpacity(0);
    const MoveVector& step = steps_.front();
    // Null for a pair, which therefore gets the progress text.
    const Move* only = step.size() == 1 ? step.front().get() : nullptr;
    auto* texts = LocaleManager::getInstance();
    float fade = 0.1f, hold = 0.5f;
    if (only && only->getFromPile() == PILE_ID_STOCK && only->getToPile() == PILE_ID_WASTE) {
        tip_->setString(texts->getText("tip_draw_cards"));
        // The same times as one blink, so the tip appears and fades together with the stock glow
        // started in the same playStep call.
        fade = kBlinkFade;
        hold = kBlinkHold;
    } else if (only && only->getFromPile() == PILE_ID_WASTE && only->getToPile() == PILE_ID_STOCK) {
        tip_->setString(texts->getText("tip_restore_waste_cards"));
        fade = kBlinkFade;
        hold = kBlinkHold;
    } else {
        // The current step is still in the queue: with 3 steps in total, 3 remaining gives 1 and 1
        // remaining gives 3.
        const int position = static_cast<int>(total_ - steps_.size() + 1);
        tip_->setString(texts->getTextWithArgs("tip_hint_progress", position, static_cast<int>(total_)));
    }
    tip_->runAction(engine::Sequence::create(engine::FadeIn::create(fade), engine::DelayTime::create(hold),
                                             engine::FadeOut::create(fade))
                        .get());
}
