/*
 * Builds a window telling the player that lives are full, and announces when the player moves on.
 * The continue button and the back key both end in onContinue, which posts the notification and
 * then closes the window.
 */
#include "RefillConfirmationWindow.h"

#include "EnergySystemManager.h"
#include "LocaleManager.h"
#include "engine/event/NotificationCenter.h"
#include "engine/scene/Sprite.h"

using namespace engine;

bool RefillConfirmationWindow::init() {
    // The seedling of full lives carries no count: the text says it.
    if (!initLifeWindow({.panelHeight = 600,
                         .titleKey = "tip_operator_suc",
                         .titleTop = 570,
                         .seedY = 400,
                         .showsCount = false}))
        return false;

    // The tick is optional: without its picture the window still opens, whereas a missing label
    // makes init fail.
    if (auto tick = Sprite::create("res/ui/window_result_tip_yes.png")) {
        tick->setPosition(400, 280);
        tick->setScale(0.5f);
        content_->addChild(tick.get());
    }
    auto* locale = LocaleManager::getInstance();
    auto amount = createCaptionLabel(getFont(48), locale->getText("tip_energy_full"));
    if (!amount) return false;
    amount->setTextColor(Color4B(POSITIVE_COLOR, 255));
    // Anchored at its left edge, the text grows rightwards from x = 440 and stays clear of the
    // tick centred at 400.
    amount->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    amount->setPosition(440, 280);
    content_->addChild(amount.get());

    auto text =
        createCaptionLabel(getFont(SMALL_FONT_SIZE), locale->getText("purchase_seed_suc_window_content"));
    if (!text) return false;
    text->setTextColor(Color4B(BUTTON_DISABLED_COLOR, 255));
    text->setMaxLineWidth(800);
    text->setHorizontalAlignment(TextHAlignment::CENTER);
    text->setPosition(480, 196);
    content_->addChild(text.get());

    return addButton("button_continue", POSITIVE_COLOR, 336, 90, [this] { onContinue(); }) != nullptr;
}

bool RefillConfirmationWindow::go2Parent() {
    onContinue();
    return true;
}

void RefillConfirmationWindow::onContinue() {
    // A second tap or a back key during closing stops here, so one window posts the notification
    // once.
    if (isClosing()) return;
    NotificationCenter::getInstance()->postNotification(EnergySystemManager::EVENT_PURCHASE_SEED_SUC_FINISH);
    onCloseWindow();
}
