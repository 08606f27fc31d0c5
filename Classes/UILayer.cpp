#include "UILayer.h"

#include <algorithm>
#include <cstdlib>

#include "AudioCues.h"
#include "AudioManager.h"
#include "CardTable.h"
#include "FSM.h"
#include "GameAuxiliary.h"
#include "GameConfigManager.h"
#include "LevelManager.h"
#include "TutorialLayer.h"
#include "TutorialManager.h"
#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"

using engine::Vec2;

namespace {

float getHeight(const engine::Node* bar) { return bar->getContentSize().height; }

/// A move of the bar to y at the slide speed, eased in or elastic; 0 when it is there already.
float getSlideDuration(const engine::Node* bar, float targetY) {
    // Time grows with distance measured in bar heights: a bar 100 high that travels 150 takes
    // 0.375 seconds. A bar without height gets 0, which also avoids a division by zero.
    const float h = getHeight(bar);
    return h > 0 ? std::abs(bar->getPositionY() - targetY) * UILayer::SLIDE_SECONDS_PER_HEIGHT / h : 0;
}

/// A game is on the table: dealt, played or finishing on its own.
bool isGameInProgress() {
    CardTable* table = CardTable::getRunning();
    if (!table || !table->getFSM()) return false;
    const int state = table->getFSM()->getCurrentState();
    return state >= FSM_STATE_GAME_START && state <= FSM_STATE_BALANCE;
}

}  // namespace

bool UILayer::init() {
    if (!Layer::init()) return false;
    mapUp_ = MapUIHUDUp::create(true);
    mapDown_ = MapUIHUDDown::create();
    mapRight_ = MapUIRight::create();
    gameUp_ = GameUIHUDUp::create();
    gameDown_ = GameUIHUDDown::create();
    if (!mapUp_ || !mapDown_ || !mapRight_ || !gameUp_ || !gameDown_) return false;

    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    for (engine::Node* top :
         {static_cast<engine::Node*>(mapUp_.get()), static_cast<engine::Node*>(gameUp_.get())}) {
        top->setPosition(win.width / 2, win.height + getHeight(top) / 2);
        addChild(top);
    }
    for (engine::Node* bottom :
         {static_cast<engine::Node*>(mapDown_.get()), static_cast<engine::Node*>(gameDown_.get())}) {
        bottom->setPosition(win.width / 2, -getHeight(bottom) / 2);
        addChild(bottom);
    }
    mapRight_->setPosition(mapRight_->getContentSize().width / 2, mapRight_->getContentSize().height / 2);
    addChild(mapRight_.get());
    GameAuxiliary::onLayoutChanged(this, [this] { layout(); });

    if (LevelManager::getInstance()->getPlayedMaxLevel() != 0)
        createLevOrderTutorial();
    else
        createTutorial();
    setName("UILayer");
    return true;
}

void UILayer::onEnter() {
    Layer::onEnter();
    // On the first entry the game bar still stands where init() parked it, exactly one bar height
    // above its shown place, so taking off that height gives the counter's place on the shown bar.
    // It has to be read before showMapUI() sets the bar moving.
    tutorialBasePoint_ = gameUp_->getMoveElement()->getMoveLabWorldPos() - Vec2(0, getHeight(gameUp_.get()));
    showMapUI();
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("event_user_info_updated");
}

void UILayer::layout() {
    mapUp_->layout();
    mapDown_->layout();
    mapRight_->layout();
    gameUp_->layout();
    gameDown_->layout();
    // The set on screen rests at the new edges and the other waits just beyond them; a slide under way
    // ends where it was going.
    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    auto place = [&win](engine::Node* top, engine::Node* bottom, bool shown) {
        top->stopAllActions();
        bottom->stopAllActions();
        const float topH = getHeight(top), bottomH = getHeight(bottom);
        top->setPosition(win.width / 2, shown ? win.height - topH / 2 : win.height + topH);
        bottom->setPosition(win.width / 2, shown ? bottomH / 2 : -bottomH);
    };
    place(mapUp_.get(), mapDown_.get(), !gameBarsShown_);
    place(gameUp_.get(), gameDown_.get(), gameBarsShown_);
    mapRight_->setPosition(mapRight_->getContentSize().width / 2, mapRight_->getContentSize().height / 2);
}

// Actions on all four bars are replaced on each call, and each bar starts from where it currently
// stands, so a swap may interrupt another at any point. The arriving pair waits until the slower
// leaving bar is out.
void UILayer::swapBars(engine::Node* leavingTop, engine::Node* leavingBottom, engine::Node* arrivingTop,
                       engine::Node* arrivingBottom) {
    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    // Every bar stops first, also one still waiting to arrive from an earlier swap, so that a quick
    // second swap never leaves both sets on screen.
    for (engine::Node* bar : {leavingTop, leavingBottom, arrivingTop, arrivingBottom}) bar->stopAllActions();

    float delay = 0;
    // Out is half a height beyond the parking place of init(). On the first showMapUI() the game
    // bars therefore still move by half their height, which takes 0.125 seconds, and the map bars
    // wait that long. Once a bar is fully out it is skipped and adds no delay.
    const float topOut = win.height + getHeight(leavingTop);
    if (leavingTop->getPositionY() < topOut) {
        const float d = getSlideDuration(leavingTop, topOut);
        leavingTop->runAction(
            engine::EaseSineIn::create(engine::MoveTo::create(d, Vec2(win.width / 2, topOut)).get()).get());
        delay = std::max(delay, d);
    }
    const float bottomOut = -getHeight(leavingBottom);
    if (leavingBottom->getPositionY() > bottomOut) {
        const float d = getSlideDuration(leavingBottom, bottomOut);
        leavingBottom->runAction(
            engine::EaseSineIn::create(engine::MoveTo::create(d, Vec2(win.width / 2, bottomOut)).get())
                .get());
        delay = std::max(delay, d);
    }

    // An arriving bar comes from wherever it stands; a bar stopped mid-bounce settles the same way.
    auto arrive = [&](engine::Node* bar, float targetY) {
        // A bar already in place gets no action, so calling for the set that is showing does not
        // make it bounce.
        if (bar->getPositionY() == targetY) return;
        const float d = getSlideDuration(bar, targetY);
        auto move =
            engine::EaseElasticOut::create(engine::MoveTo::create(d, Vec2(win.width / 2, targetY)).get());
        // The delay is part of the bar's own action, so the stopAllActions() of a later swap also
        // cancels an arrival that has not begun.
        bar->runAction(engine::Sequence::create(engine::DelayTime::create(delay), move).get());
    };
    arrive(arrivingTop, win.height - getHeight(arrivingTop) / 2);
    arrive(arrivingBottom, getHeight(arrivingBottom) / 2);
}

void UILayer::showGameUI() {
    gameBarsShown_ = true;
    swapBars(mapUp_.get(), mapDown_.get(), gameUp_.get(), gameDown_.get());
    mapRight_->isShow(false);

    // The card table has already counted this game. The first two games teach instead of hinting.
    const int games = TutorialManager::getInstance()->getCount(TutorialManager::COUNT_ENTER_GAME);
    CardTable* table = CardTable::getRunning();
    if (games == 1) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            TutorialManager::EVENT_HOW_TO_PLAY);
        if (table) table->setSkipAutoHint();
    } else if (games == 2) {
        createStepTutorial();
        if (table) table->setSkipAutoHint();
    }
}

void UILayer::showMapUI() {
    gameBarsShown_ = false;
    swapBars(gameUp_.get(), gameDown_.get(), mapUp_.get(), mapDown_.get());
    mapRight_->isShow(true);
}

void UILayer::updateAllRightData() { mapRight_->updateAllDate(); }

void UILayer::updateRightData(int index) { mapRight_->updateCellData(index); }

bool UILayer::startTutorial(const std::string& key, int actionId) {
    auto* tutorials = TutorialManager::getInstance();
    std::function<void()> load;
    bool mapAudio = false;
    if (key == TutorialManager::KEY_LEV_INST) {
        load = [tutorials] { tutorials->loadLevInst(); };
    } else if (key == TutorialManager::KEY_STEP) {
        load = [this, tutorials] {
            tutorials->setBasePos(getStepTutorialBasePoint());
            tutorials->loadStepTutorialConfig();
        };
    } else if (key == TutorialManager::KEY_MAGIC_TREE) {
        load = [tutorials] { tutorials->loadMagicTreeConfig(); };
    } else if (key == TutorialManager::KEY_LEV_ORDER) {
        load = [tutorials] { tutorials->loadLevOrderConfig(); };
        mapAudio = true;
    } else {
        ENGINE_ASSERT_LOG("startTutorial", key);
        return false;
    }
    if (!tutorials->startTutorial(key, actionId, this, load, mapAudio)) return false;
    auto* layer = dynamic_cast<TutorialLayer*>(tutorials->getLastTutorial());
    if (!layer) return true;
    // Each tutorial explains one screen; once that screen has gone there is nothing to show. The step
    // counter belongs to a game, the others to the map.
    const bool inGame = key == TutorialManager::KEY_STEP;
    layer->setEndCondition([inGame] { return isGameInProgress() != inGame; });
    return true;
}

Vec2 UILayer::getStepTutorialBasePoint() const {
    // The bar is still sliding in: the counter is taken where it stands once the bar has arrived, and
    // the script's hole (whose opening lies in the upper part of its picture) is placed from a point
    // one bar height below it.
    const float h = getHeight(gameUp_.get());
    const float restY = engine::Director::getInstance()->getWinSize().height - h / 2;
    const Vec2 label = gameUp_->getMoveElement()->getMoveLabWorldPos();
    return label - Vec2(0, gameUp_->getPositionY() - restY) - Vec2(0, h);
}

bool UILayer::createTutorial() {
    return startTutorial(TutorialManager::KEY_LEV_INST, TutorialManager::ACTION_LEV_INST);
}

bool UILayer::createStepTutorial() {
    return startTutorial(TutorialManager::KEY_STEP, TutorialManager::ACTION_STEP);
}

bool UILayer::createMagicTreeTutorial() {
    return startTutorial(TutorialManager::KEY_MAGIC_TREE, TutorialManager::ACTION_MAGIC_TREE);
}

bool UILayer::createLevOrderTutorial() {
    if (startTutorial(TutorialManager::KEY_LEV_ORDER, TutorialManager::ACTION_LEV_ORDER)) return true;
    AudioManager::getInstance()->playBackgroundMusic(AudioCues::MAP_MUSIC, 1.0f);
    return false;
}

// ---------------------------------------------------------------------------------------------------
// The card table's view of the in-game bars

void UILayer::onGameBegin() { gameUp_->onGameBegin(); }

void UILayer::showAndHideButtons(const std::vector<std::string>& show, const std::vector<std::string>& hide) {
    gameDown_->showAndHideButtons(show, hide);
}

bool UILayer::isButtonActive(const std::string& name) const { return gameDown_->isButtonActive(name); }

void UILayer::setLevel(int level) { gameUp_->getLevelElement()->setLevel(level); }

int UILayer::getLevel() const { return gameUp_->getLevelElement()->getLevel(); }

void UILayer::addMove(int count) { gameUp_->getMoveElement()->addMove(count); }

int UILayer::getMoveCount() const { return gameUp_->getMoveElement()->getMoveCount(); }

void UILayer::addScore(int delta, bool immediately) {
    gameUp_->getScoreElement()->addScore(delta, immediately);
}

int UILayer::getCurrentScore() const { return gameUp_->getScoreElement()->getCurrentScore(); }

void UILayer::startTiming() { gameUp_->startTiming(); }

void UILayer::stopTiming() { gameUp_->stopTiming(); }

int UILayer::getElapsedSeconds() const {
    const TimingElement* timing = gameUp_->getTimingElement();
    // The game bar may have no timing element; the elapsed time then counts as 0.
    return timing ? timing->getSeconds() : 0;
}
