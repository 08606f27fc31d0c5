/*
 * Keeps the bottom bar's buttons in a map sorted by key and spreads them evenly across the screen
 * width. Changes to the set of buttons go through addButton() and removeButton(), which keep the
 * map and the child nodes in step, and relayout() must follow to place them. The shared hooks
 * decide whether the update and rating buttons appear, asked at init and again on return to the
 * foreground. A hidden spacer fills in when the gear would be alone.
 */
#include "MapUIHUDDown.h"

#include "GameAuxiliary.h"
#include "GameConfigManager.h"
#include "LocaleManager.h"
#include "TintButton.h"
#include "UIGameSetting.h"
#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"

using engine::Size;
using engine::Vec2;

namespace {

const Size& getWinSize() { return engine::Director::getInstance()->getWinSize(); }

// An unset hook counts as "no"; calling an empty std::function would throw.
bool ask(const std::function<bool()>& hook) { return hook && hook(); }

}  // namespace

// One set of hooks serves every bar. It is returned by reference, so a hook installed later takes
// effect the next time a bar asks.
MapUIHUDDown::Hooks& MapUIHUDDown::getHooks() {
    static Hooks hooks;
    return hooks;
}

bool MapUIHUDDown::init() {
    if (!Node::init()) return false;
    // Null here means there is no backdrop yet; layout() later passes the kept sprite back in.
    background_ = GameAuxiliary::layoutHUDBottomBackground(this, nullptr, "MapUIHUDDown");

    auto settings = UIGameSetting::create();
    if (!settings) return false;
    settings->setbtnIdetify(UIGameSetting::IDENTITY_MAP);
    settings->setName("button_setting");
    addButton(KEY_SETTING, settings.get());
    updateButtonState();
    const Hooks& hooks = getHooks();
    if (ask(hooks.isShowLeadToEvaluationWindow) && hooks.createRatingButton) {
        if (auto rating = hooks.createRatingButton()) addButton(KEY_RATING, rating.get());
    }
    // Runs after the update and rating buttons had their chance, so the spacer appears only beside
    // a lone gear.
    if (buttons_.size() == 1) addSpacer();
    relayout(isRightHanded(), false);

    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    habitListener_ = engine::EventListenerCustom::create(
        "event_hand_habit_changed", [this](engine::EventCustom* e) { onSettingButton(e); });
    foregroundListener_ = engine::EventListenerCustom::create(
        "applicationWillEnterForeground", [this](engine::EventCustom*) { updateButton(); });
    if (!habitListener_ || !foregroundListener_) return false;
    dispatcher->addEventListenerWithSceneGraphPriority(habitListener_.get(), this);
    dispatcher->addEventListenerWithSceneGraphPriority(foregroundListener_.get(), this);
    return true;
}

void MapUIHUDDown::layout() {
    GameAuxiliary::layoutHUDBottomBackground(this, background_.get(), "MapUIHUDDown");
    // Buttons are drawn for a bar 98 high, so that height gives scale 1.
    for (auto& [key, button] : buttons_) button->setScale(GameAuxiliary::getHUDBottomHeight() / 98);
    relayout(isRightHanded(), false);
}

bool MapUIHUDDown::isRightHanded() const {
    // Any stored value other than "right" lays the bar out from the left.
    return GameConfigManager::getInstance()->getHandHabit() == "right";
}

void MapUIHUDDown::addButton(int key, engine::Node* button) {
    // Clears the key first; overwriting the map entry alone would leave the old node on the bar as
    // a child.
    removeButton(key);
    button->setScale(GameAuxiliary::getHUDBottomHeight() / 98);
    addChild(button);
    buttons_[key] = button;
}

void MapUIHUDDown::removeButton(int key) {
    auto it = buttons_.find(key);
    if (it == buttons_.end()) return;
    it->second->removeFromParent();
    buttons_.erase(it);
}

void MapUIHUDDown::addSpacer() {
    auto spacer = UIGameSetting::create();
    if (!spacer) return;
    spacer->setbtnIdetify(UIGameSetting::IDENTITY_MAP);
    spacer->setVisible(false);
    spacer->setName("button_spacer");
    addButton(KEY_SPACER, spacer.get());
}

engine::Node* MapUIHUDDown::getButton(int key) const {
    auto it = buttons_.find(key);
    return it == buttons_.end() ? nullptr : it->second.get();
}

// Leaves 60 units at each side and shares the rest out as equal gaps. At a ratio of 16:9, s is
// (152 - 54) / 98 * 60 = 60. With width 1080 and three buttons the gap is (960 - 180) / 2 = 390,
// the offsets are 30, 480 and 930, and x from the left is 90, 540 and 990. From the right the same
// places are filled in reverse.
void MapUIHUDDown::relayout(bool fromRight, bool animated) {
    const float width = getWinSize().width;
    const float s = (GameAuxiliary::getScreenRatio() * 85.5f - 54) / 98 * 60;
    const float n = static_cast<float>(buttons_.size());
    // A single button has no gap, and n - 1 would divide by zero.
    const float gap = buttons_.size() > 1 ? (width - 120 - n * s) / (n - 1) : 0;
    const float y = getContentSize().height / 2;
    int i = 0;
    for (auto& [key, button] : buttons_) {
        const float offset = (gap + s) * static_cast<float>(i++) + s / 2;
        const Vec2 target(fromRight ? width - 60 - offset : 60 + offset, y);
        // A slide still running would carry the button on to its old target after it was placed
        // anew.
        button->stopAllActions();
        if (animated)
            button->runAction(engine::MoveTo::create(SLIDE_SECONDS, target).get());
        else
            button->setPosition(target);
    }
}

void MapUIHUDDown::updateButtonState() {
    // Safe to call repeatedly: an update button already on the bar is kept, not made twice.
    if (!ask(getHooks().needShowUpdateButton) || getButton(KEY_UPDATE)) return;
    auto* locale = LocaleManager::getInstance();
    auto update = TintButton::create(
        "res/ui/icon/update.png", engine::Color3B(80, 255, 67), engine::Color3B(80, 255, 67),
        engine::TTFConfig{locale->getLocaleFontName(), 29}, locale->getText("button_update"));
    if (!update) return;
    update->setName("button_update");
    update->setTouchEvent([this] { btnUpdateCallback(); });
    // The update button takes the spacer's place.
    removeButton(KEY_SPACER);
    addButton(KEY_UPDATE, update.get());
    relayout(isRightHanded(), false);
}

void MapUIHUDDown::updateButton() {
    const Hooks& hooks = getHooks();
    if (ask(hooks.isShowLeadToEvaluationWindow)) {
        // The spacer goes before the rating button comes. If no rating button could be made and
        // the gear is alone again, the size check below puts a spacer back.
        removeButton(KEY_SPACER);
        if (!getButton(KEY_RATING) && hooks.createRatingButton) {
            if (auto rating = hooks.createRatingButton()) addButton(KEY_RATING, rating.get());
        }
    } else {
        removeButton(KEY_RATING);
    }
    if (buttons_.size() == 1) addSpacer();
    relayout(isRightHanded(), false);
    if (ask(hooks.needPopUpdateWindow) && hooks.showUpdateWindow) hooks.showUpdateWindow();
    // Comes last because it may swap the spacer just added for the update button, and it then
    // places the buttons itself.
    updateButtonState();
}

// The one animated relayout; the other callers place the buttons at once.
void MapUIHUDDown::onSettingButton(engine::EventCustom* /*event*/) { relayout(isRightHanded(), true); }

void MapUIHUDDown::btnUpdateCallback() {
    if (getHooks().goUpdateNewVersion) getHooks().goUpdateNewVersion();
}
