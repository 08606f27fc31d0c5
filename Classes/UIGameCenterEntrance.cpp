/*
 * Sets up an expandable button with a caption and icon, and folds it again when a custom event
 * arrives; the listener is added in init and removed in onExit.
 */
#include "UIGameCenterEntrance.h"

#include "LocaleManager.h"
#include "engine/app/Director.h"
#include "engine/event/EventDispatcher.h"

bool UIGameCenterEntrance::init() {
    if (!UIExpandButton::init(
            "res/ui/icon/game_center.png", LocaleManager::getInstance()->getText("button_gamecenter"),
            [this] { openGameCenter(); }, nullptr))
        return false;
    closeListener_ = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        EVENT_CLOSE, [this](engine::EventCustom*) { closeGameCenter(); });
    return true;
}

void UIGameCenterEntrance::onExit() {
    // The listener's callback holds a bare pointer to this button, so it must not outlive it.
    if (closeListener_) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(closeListener_.get());
        closeListener_ = nullptr;
    }
    UIExpandButton::onExit();
}

void UIGameCenterEntrance::closeGameCenter() {
    if (isOpen()) setCloseState();
}
