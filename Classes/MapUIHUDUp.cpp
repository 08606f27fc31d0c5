/*
 * Shows the lives and gold buttons of the top bar and keeps them current through notifications.
 * init() makes both buttons, lays them out, fills them from the user data and then subscribes; the
 * destructor unsubscribes. Events for the lives count, the rest time and the gold refresh the
 * texts in both modes, while only an interactive bar takes taps and follows the show and hide
 * events. Whether the lives button is visible is the state that layout() and the animations share:
 * gold stands in the second place beside it, or in the first without it.
 */
#include "MapUIHUDUp.h"

#include <cstdio>
#include <string>

#include "EnergySystemManager.h"
#include "GameAuxiliary.h"
#include "InAppPurchaseManager.h"
#include "LocaleManager.h"
#include "UserInfoManager.h"
#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/event/NotificationCenter.h"

using engine::RefPtr;
using engine::Size;
using engine::Vec2;

namespace {

/// A flag notification's value; false with `ok` cleared for any other object.
bool getFlag(engine::Ref* object, bool& ok) {
    // The value alone cannot tell a false flag from a wrong or null object, so `ok` reports that
    // apart.
    auto* flag = dynamic_cast<NotificationBool*>(object);
    ok = flag != nullptr;
    return flag && flag->getValue();
}

}  // namespace

RefPtr<MapUIHUDUp> MapUIHUDUp::create(bool interactive) { return engine::createRef<MapUIHUDUp>(interactive); }

// The observers' lambdas capture this, so they must not outlive the bar.
MapUIHUDUp::~MapUIHUDUp() { engine::NotificationCenter::getInstance()->removeAllObservers(this); }

bool MapUIHUDUp::init(bool interactive) {
    if (!Node::init()) return false;
    interactive_ = interactive;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    lives_ = makeButton(MapUIHUDUpButton::POWER_ICON);
    gold_ = makeButton(MapUIHUDUpButton::GOLD_ICON);
    if (!lives_ || !gold_) return false;
    // Needs both buttons, because it scales and places them.
    layout();
    lives_->setName("button_lives");
    gold_->setName("button_gold");
    lives_->setTouchEvent([this] { onBtnPurchaseSeedCallback(); });
    gold_->setTouchEvent([this] { onBtnPurchaseGoldCallback(); });
    lives_->updateDisplayContent("00:00");
    gold_->updateDisplayContent(std::to_string(UserInfoManager::getInstance()->getUserGold()));

    auto* center = engine::NotificationCenter::getInstance();
    // Clears earlier registrations, so running init() again would not make each event arrive
    // twice.
    center->removeAllObservers(this);
    center->addObserver(
        this, [this](engine::Ref* o) { onEnergyCountChanged(o); },
        UserInfoManager::EVENT_ENERGY_COUNT_CHANGED);
    center->addObserver(
        this, [this](engine::Ref* o) { onEnergyTimeChanged(o); },
        EnergySystemManager::EVENT_ENERGY_REST_TIME_UPDATED);
    if (interactive_) {
        center->addObserver(
            this, [this](engine::Ref* o) { onEventAnimationShowSeedCallback(o); },
            EnergySystemManager::EVENT_MAPUIHUDUP_SHOWSEED);
        center->addObserver(
            this, [this](engine::Ref* o) { onEventAnimationShowSeedAndGoldCallback(o); },
            EnergySystemManager::EVENT_MAPUIHUDUP_SHOWSEEDANDGOLD);
    } else {
        lives_->setEnabled(false);
        gold_->setEnabled(false);
    }
    center->addObserver(
        this, [this](engine::Ref* o) { onEventGoldNumberChangedCallback(o); },
        UserInfoManager::EVENT_GOLD_NUMBER_CHANGED);
    // The handler ignores its argument, so null serves to fill in the count at once and, with full
    // lives, to replace the "00:00" set above.
    onEnergyCountChanged(nullptr);
    return true;
}

RefPtr<MapUIHUDUpButton> MapUIHUDUp::makeButton(const char* icon) {
    auto button =
        MapUIHUDUpButton::create(engine::TTFConfig{LocaleManager::getInstance()->getLocaleFontName(), 41}, "",
                                 engine::Color4F(engine::Color3B(87, 145, 36)), 180, 80);
    if (!button || !button->redefinedUI(icon)) return nullptr;
    addChild(button.get());
    return button;
}

void MapUIHUDUp::layout() {
    // Scale of the whole bar: a screen ratio of 16:9 gives (32 - 2) / 30 = 1, so the bar is 104
    // high, the row lies at 44, and the buttons at 120 and 350. A ratio of 2 gives about 1.13.
    k_ = (GameAuxiliary::getScreenRatio() * 18 - 2) / 30;
    setContentSize(Size(engine::Director::getInstance()->getWinSize().width, 104 * k_));
    rowY_ = getContentSize().height - 60 * k_;
    livesX_ = 120 * k_;
    goldX_ = 350 * k_;
    // A slide or pop in progress ends where it was going, for the new shape.
    lives_->stopAllActions();
    gold_->stopAllActions();
    lives_->setScale(k_);
    gold_->setScale(k_);
    lives_->setPosition(livesX_, rowY_);
    // Follows the visibility flag, which both animations set at their start, so even an
    // interrupted slide ends in the right place.
    gold_->setPosition(lives_->isVisible() ? goldX_ : livesX_, rowY_);
}

void MapUIHUDUp::onBtnPurchaseSeedCallback() { EnergySystemManager::getInstance()->openPurchaseSeedWindow(); }

void MapUIHUDUp::onBtnPurchaseGoldCallback() {
    InAppPurchaseManager::getInstance()->openPurchaseWindow(true);
}

void MapUIHUDUp::onEnergyCountChanged(engine::Ref* /*object*/) {
    auto* user = UserInfoManager::getInstance();
    // The content text changes only when lives are full; otherwise the countdown from
    // onEnergyTimeChanged() stays.
    if (EnergySystemManager::getInstance()->isFullEnergy())
        lives_->updateDisplayContent(LocaleManager::getInstance()->getText("tip_energy_full"));
    lives_->updateDisplayEnergyCount(std::to_string(user->getCurrEnergyCount()));
}

void MapUIHUDUp::onEnergyTimeChanged(engine::Ref* object) {
    // Done before the object is looked at, so the count is refreshed even when the notification
    // carries no number.
    lives_->updateDisplayEnergyCount(std::to_string(UserInfoManager::getInstance()->getCurrEnergyCount()));
    if (EnergySystemManager::getInstance()->isFullEnergy()) {
        lives_->updateDisplayContent(LocaleManager::getInstance()->getText("tip_energy_full"));
        return;
    }
    auto* seconds = dynamic_cast<NotificationInt*>(object);
    if (!seconds) return;
    // Negative rest time shows as "00:00". 125 seconds give "02:05", and minutes run on past an
    // hour: 3700 seconds give "61:40".
    const int s = std::max(seconds->getValue(), 0);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", s / 60, s % 60);
    lives_->updateDisplayContent(text);
}

void MapUIHUDUp::onEventGoldNumberChangedCallback(engine::Ref* /*object*/) {
    gold_->updateDisplayContent(std::to_string(UserInfoManager::getInstance()->getUserGold()));
}

void MapUIHUDUp::onEventAnimationShowSeedCallback(engine::Ref* object) {
    bool ok = false;
    const bool show = getFlag(object, ok);
    // During a game, or with an object that is no flag, the bar stays as it is.
    if (GameAuxiliary::isInGame() || !ok) return;
    show ? showSeedAnimation() : hideSeedAnimation();
    if (interactive_) setVisible(show);
}

void MapUIHUDUp::onEventAnimationShowSeedAndGoldCallback(engine::Ref* object) {
    bool ok = false;
    const bool show = getFlag(object, ok);
    // The lives button stands for the state of both here; when it already matches the flag,
    // nothing changes.
    if (GameAuxiliary::isInGame() || !ok || lives_->isVisible() == show) return;
    lives_->setVisible(show);
    gold_->setVisible(show);
    if (interactive_) setVisible(show);
}

void MapUIHUDUp::showSeedAnimation() {
    // The button is marked visible as soon as the animation starts, so a second call during the
    // slide does not restart it.
    if (lives_->isVisible()) return;
    gold_->stopAllActions();
    gold_->runAction(engine::MoveTo::create(SLIDE_SECONDS, Vec2(goldX_, rowY_)).get());
    gold_->showPlusIcon();
    lives_->stopAllActions();
    lives_->setVisible(true);
    // Starts at scale 0 and waits out the gold button's slide, so lives pops up in the place gold
    // has just left. It grows to k_, not 1, to match the bar's scale.
    lives_->setScale(0);
    lives_->runAction(
        engine::Sequence::create(engine::DelayTime::create(SLIDE_SECONDS), engine::ScaleTo::create(0.1f, k_))
            .get());
}

void MapUIHUDUp::hideSeedAnimation() {
    if (!lives_->isVisible()) return;
    // Ends a pop still in progress, so that it does not go on scaling the hidden button.
    lives_->stopAllActions();
    lives_->setVisible(false);
    gold_->stopAllActions();
    gold_->runAction(engine::MoveTo::create(SLIDE_SECONDS, Vec2(livesX_, rowY_)).get());
    gold_->hidePlusIcon();
}

// Reaches the end state of hideSeedAnimation() without the slide. Gold's actions are stopped
// first, or a running slide would pull it away from the first place again. With lives hidden, a
// later layout() keeps gold there.
void MapUIHUDUp::uiDisplayOnlyGold() {
    lives_->setVisible(false);
    gold_->stopAllActions();
    gold_->setPosition(livesX_, rowY_);
    gold_->hidePlusIcon();
}
