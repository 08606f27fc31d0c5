/*
 * Draws the table's backdrop and pile marks and lets a touch on the stock's mark turn the waste
 * back into the stock. Mark positions come from GameConfigManager and are applied again when the
 * hand habit or the screen layout changes. A recycle touch runs from began to ended or cancelled,
 * and holds the table's state machine in FSM_STATE_MOVE_CARDS for that time. Whether recycling is
 * allowed is worked out from the scoring rule and kept in restoreDisabled_, which the no-recycle
 * sign follows.
 */
#include "BGLayer.h"

#include "CardTable.h"
#include "CardTableHUD.h"
#include "CardsController.h"
#include "FSM.h"
#include "GameAuxiliary.h"
#include "GameConfigManager.h"
#include "Pile.h"
#include "StringUtils.h"
#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/app/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {
constexpr const char* kSheet = "res/bg/card_position.plist";
constexpr const char* kBackground = "res/bg/BG_image.png";
// Out of 255, so the highlight shows at 40 percent.
constexpr uint8_t kHighlightOpacity = 102;
}  // namespace

bool BGLayer::init() {
    if (!Layer::init()) return false;
    // The backdrop is a soft pattern under everything: half its pixels look the same at phone sizes
    // (the map's cover and the bars' strips share the picture).
    engine::TextureCache::getInstance()->addSoftPicture(kBackground);
    background_ = engine::Sprite::create(kBackground);
    if (!background_) return false;
    GameAuxiliary::coverVisibleArea(background_.get());
    addChild(background_.get());

    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    // Creates one mark and files it under its pile id; a missing frame makes init fail.
    // Foundations, tableau piles and the stock get marks, the waste does not, so getMark gives
    // null for it.
    auto addMark = [this](int pileId, const char* frame) {
        auto mark = engine::Sprite::createWithSpriteFrameName(frame);
        if (!mark) return false;
        addChild(mark.get());
        marks_[pileId] = mark;
        return true;
    };
    for (int id = PILE_ID_FOUNDATION_1; id <= PILE_ID_FOUNDATION_4; ++id)
        if (!addMark(id, "card_Position_A.png")) return false;
    for (int id = PILE_ID_TABLEAU_1; id <= PILE_ID_TABLEAU_7; ++id)
        if (!addMark(id, "card_Position.png")) return false;
    if (!addMark(PILE_ID_STOCK, "card_refresh.png")) return false;

    engine::Sprite* recycle = marks_[PILE_ID_STOCK].get();
    highlight_ = engine::Sprite::createWithSpriteFrameName("card_refresh_highlight.png");
    if (!highlight_) return false;
    // As a child of the recycle mark, the highlight is placed in that mark's own coordinates and
    // moves along with it. It starts invisible and is only faded in by a touch.
    highlight_->setPosition(recycle->getContentSize().width / 2, recycle->getContentSize().height / 2);
    highlight_->setOpacity(0);
    recycle->addChild(highlight_.get());

    layoutByHandHabit(false);

    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    auto touch = engine::EventListenerTouchOneByOne::create();
    // A touch accepted by onRecycleTouchBegan goes no further; a refused one still reaches the
    // listeners behind.
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [this](engine::Touch* t, engine::Event*) { return onRecycleTouchBegan(t); };
    touch->onTouchEnded = [this](engine::Touch* t, engine::Event*) { onRecycleTouchEnded(t); };
    touch->onTouchCancelled = [this](engine::Touch*, engine::Event*) { onRecycleTouchCancelled(); };
    dispatcher->addEventListenerWithSceneGraphPriority(touch.get(), recycle);

    auto habit = engine::EventListenerCustom::create(
        "event_hand_habit_changed", [this](engine::EventCustom*) { layoutByHandHabit(true); });
    dispatcher->addEventListenerWithSceneGraphPriority(habit.get(), this);

    GameAuxiliary::onLayoutChanged(this, [this] {
        GameAuxiliary::coverVisibleArea(background_.get());
        // The configuration has to recompute its pile positions first, since layoutByHandHabit
        // reads them from there.
        GameConfigManager::getInstance()->updateLayoutForScreen();
        layoutByHandHabit(false);
    });
    setName("BGLayer");
    return true;
}

engine::Sprite* BGLayer::getMark(int pileId) const {
    auto it = marks_.find(pileId);
    return it == marks_.end() ? nullptr : it->second.get();
}

void BGLayer::layoutByHandHabit(bool animated) {
    auto* config = GameConfigManager::getInstance();
    for (auto& [pileId, mark] : marks_) {
        engine::Vec2 target = config->getPilePosition(pileId);
        if (animated) {
            // A second change of hand within the 0.25 seconds would otherwise leave two moves
            // pulling the mark to different places.
            mark->stopAllActions();
            mark->runAction(engine::EaseSineOut::create(engine::MoveTo::create(0.25f, target).get()).get());
        } else {
            mark->setPosition(target);
        }
    }
}

CardTable* BGLayer::getCardTable() const { return CardTable::getRunning(); }

bool BGLayer::checkRestoreState() {
    CardTable* table = getCardTable();
    if (table) {
        int rule = table->getScoringRuleForThisRound();
        Pile* stock = table->getPile(PILE_ID_STOCK);
        bool vegas = rule == GameConfigManager::SCORING_RULE_VEGAS ||
                     rule == GameConfigManager::SCORING_RULE_VEGAS_CUMULATIVE;
        // Only the two Vegas rules limit recycling, and only an empty stock makes the question
        // arise; in all other cases, including no running table, recycling is enabled.
        if (vegas && stock && stock->getCardsCount() == 0) {
            int drawCount = str2num(GameConfigManager::getInstance()->getItem("game_config_draw_cards_cnt"));
            // The number of passes through the stock equals the number of cards drawn. Drawing 1
            // gives a limit of 0, so the first recycle is refused; drawing 3 gives 2, so two
            // recycles pass and the third is refused.
            if (table->getCardsController()->getRestoreCount() >= drawCount - 1) {
                disableRestore();
                return false;
            }
        }
    }
    enableRestore();
    return true;
}

void BGLayer::enableRestore() {
    if (!restoreDisabled_) return;
    restoreDisabled_ = false;
    // The sign is faded out but kept, so disableRestore can show the same sprite again.
    if (sign_) {
        sign_->stopAllActions();
        sign_->runAction(engine::FadeOut::create(0.2f).get());
    }
}

void BGLayer::disableRestore() {
    if (restoreDisabled_) return;
    // The flag is set before the sign is made, so recycling is refused even if the picture cannot
    // be loaded.
    restoreDisabled_ = true;
    engine::Sprite* recycle = getMark(PILE_ID_STOCK);
    if (!sign_ && recycle) {
        sign_ = engine::Sprite::create("res/ui/window_result_tip_no.png");
        if (sign_) {
            sign_->setPosition(recycle->getContentSize().width / 2, recycle->getContentSize().height / 2);
            recycle->addChild(sign_.get());
        }
    }
    if (!sign_) return;
    sign_->stopAllActions();
    sign_->setOpacity(255);
    sign_->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.15f), engine::FadeIn::create(0.2f)).get());
}

bool BGLayer::isInsideRecycleMark(engine::Touch* touch) const {
    engine::Sprite* recycle = getMark(PILE_ID_STOCK);
    // The mark's bounding box is in this layer's coordinates, so the touch is converted into the
    // same space before the test.
    return recycle && recycle->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation()));
}

void BGLayer::fadeHighlight(uint8_t opacity) {
    highlight_->stopAllActions();
    highlight_->runAction(engine::FadeTo::create(0.2f, opacity).get());
}

bool BGLayer::onRecycleTouchBegan(engine::Touch* touch) {
    CardTable* table = getCardTable();
    // Touches count only while the table is at rest, which also keeps a second finger from
    // starting another recycle during the first.
    if (!table || table->getFSM()->getCurrentState() != FSM_STATE_STABLE) return false;
    Pile* waste = table->getPile(PILE_ID_WASTE);
    Pile* stock = table->getPile(PILE_ID_STOCK);
    if (!waste || !stock || waste->getCardsCount() == 0 || stock->getCardsCount() != 0) return false;
    // Refreshes restoreDisabled_ before it is read below. This runs for a touch anywhere on the
    // table once the stock is empty, so the sign may appear without the mark being hit.
    checkRestoreState();
    if (!isInsideRecycleMark(touch) || restoreDisabled_) return false;
    fadeHighlight(kHighlightOpacity);
    // The state is taken on touch down; both onRecycleTouchEnded and onRecycleTouchCancelled must
    // give it back, or the table would accept no further recycle touch.
    table->getFSM()->changeState(FSM_STATE_MOVE_CARDS);
    return true;
}

void BGLayer::onRecycleTouchEnded(engine::Touch* touch) {
    CardTable* table = getCardTable();
    if (!table) return;
    fadeHighlight(0);
    // Lifting the finger outside the mark abandons the recycle, yet the state still returns to
    // stable.
    if (isInsideRecycleMark(touch)) table->restoreWasteCards();
    table->getFSM()->changeState(FSM_STATE_STABLE);
}

void BGLayer::onRecycleTouchCancelled() {
    CardTable* table = getCardTable();
    if (!table) return;
    fadeHighlight(0);
    table->getFSM()->changeState(FSM_STATE_STABLE);
}
