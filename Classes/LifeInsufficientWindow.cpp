/*
 * Sets up the window for a player without lives: initLifeWindow lays out the common part from a
 * description, and init adds the countdown strip, the refill button and the back button. If a part
 * cannot be created, init returns false at once.
 */
#include "LifeInsufficientWindow.h"

#include "EnergySystemManager.h"
#include "LocaleManager.h"
#include "UserInfoManager.h"
#include "engine/scene/LayerColor.h"

using namespace engine;

namespace {
// The strip sits between the seedling and the refill button, clear of both.
constexpr float kStripY = 268;
// The button is 80 high and spans 146 to 226, just under the strip's lower edge at 233.
constexpr float kRefillY = 186;
}  // namespace

bool LifeInsufficientWindow::init() {
    if (!initLifeWindow({.panelHeight = 596,
                         .titleKey = "life_insufficient_window_title",
                         .titleTop = 546,
                         .seedY = 390,
                         .hudEvent = EnergySystemManager::EVENT_MAPUIHUDUP_SHOWSEED,
                         .showsGoldBar = true}))
        return false;

    auto strip = LayerColor::create(Color4B(Color4F(0.859f, 0.882f, 0.875f, 1.f)), PANEL_WIDTH, 70);
    if (!strip) return false;
    // Half the strip's height of 70 is taken off, so that it is centred on the countdown row.
    strip->setPosition(0, kStripY - 35);
    content_->addChild(strip.get());
    tipLabel_ = addCountdownRow(content_.get(), kStripY, 1);
    if (!tipLabel_) return false;

    // The refill button is not a plain question button: it carries the price badge.
    refillButton_ = RefillLivesButton::create(
        getFont(56), LocaleManager::getInstance()->getText("life_insufficient_window_btn_refill"),
        Color4F(POSITIVE_COLOR), 400, 80);
    if (!refillButton_) return false;
    refillButton_->setPosition(PANEL_WIDTH / 2, kRefillY);
    // The tap only asks for the refill; closing is left to closeWhenRefillEnds.
    refillButton_->setTouchEvent([] { EnergySystemManager::getInstance()->consumeGoldForFullSeed(); });
    content_->addChild(refillButton_.get());
    backButton_ = addButton("button_back", NEGATIVE_COLOR, 200, 90, [this] { backButtonCallback(); });
    if (!backButton_) return false;

    observeRestTime();
    closeWhenRefillEnds();
    return true;
}
