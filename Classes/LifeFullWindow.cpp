/*
 * Shows the window for a player with full lives, adding a continue button to the panel that
 * buildLifePanel lays out. onEnter asks the map bar to hide its lives and gold buttons and
 * onCloseWindow asks for them back, with hidesHudButtons_ pairing the two requests. The button and
 * the back key both close through continueButtonCallback.
 */
#include "LifeFullWindow.h"

#include "EnergySystemManager.h"
#include "LifeWindowLayout.h"
#include "LocaleManager.h"
#include "UserInfoManager.h"
#include "engine/core/Log.h"
#include "engine/event/NotificationCenter.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {
void postShowHudButtons(bool show) {
    postHudButtonsShown(EnergySystemManager::EVENT_MAPUIHUDUP_SHOWSEEDANDGOLD, show);
}
}  // namespace

bool LifeFullWindow::init() {
    if (!UIBaseWindow::init(ENTER_TYPE_TOP, FINAL_POS_CENTER)) return false;
    const Size panel(960, 430);
    LifePanel parts;
    if (!buildLifePanel(content_.get(), getContentSize(), panel,
                        LocaleManager::getInstance()->getText("tip_energy_full"), 400, 255, parts))
        return false;
    fullLabel_ = parts.title;
    countLabel_ = parts.count;
    auto* locale = LocaleManager::getInstance();
    TTFConfig font = parts.font;

    continueButton_ = UIComponentButton::create(font, locale->getText("button_continue"),
                                                Color4F(Color3B(87, 145, 36)), 336, 80);
    if (!continueButton_) return false;
    // 480 is half the panel's width of 960, which centres the button.
    continueButton_->setPosition(480, 90);
    continueButton_->setTouchEvent([this] { continueButtonCallback(); });
    content_->addChild(continueButton_.get());
    enableResponseGo2Parent(this);
    return true;
}

void LifeFullWindow::onEnter() {
    if (!hidesHudButtons_) {
        hidesHudButtons_ = true;
        postShowHudButtons(false);
    }
    UIBaseWindow::onEnter();
}

void LifeFullWindow::onCloseWindow() {
    if (isClosing()) return;
    // The show request goes out only if a hide request was sent before it.
    if (hidesHudButtons_) {
        hidesHudButtons_ = false;
        postShowHudButtons(true);
    }
    UIBaseWindow::onCloseWindow();
}

bool LifeFullWindow::go2Parent() {
    // The key counts as handled even during closing, when onCloseWindow returns at once.
    continueButtonCallback();
    return true;
}

void LifeFullWindow::continueButtonCallback() { onCloseWindow(); }
