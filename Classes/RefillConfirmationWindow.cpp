#include "RefillConfirmationWindow.h"

#include "EnergySystemManager.h"
#include "LocaleManager.h"
#include "UIComponentButton.h"
#include "engine/event/NotificationCenter.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

using namespace engine;

bool RefillConfirmationWindow::init() {
    if (!UIBaseWindow::init(ENTER_TYPE_TOP, FINAL_POS_CENTER)) return false;
    const Size& screen = getContentSize();
    const Size panel(960, 600);
    content_->setScale((screen.height / screen.width) / 1.7777777777777777f);
    content_->setContentSize(panel);
    auto sheet = LayerColor::create(Color4B::WHITE, panel.width, panel.height);
    if (!sheet) return false;
    content_->addChild(sheet.get());

    auto* locale = LocaleManager::getInstance();
    TTFConfig font;
    font.fontFilePath = locale->getLocaleFontName();
    font.fontSize = 56;
    auto title = createCaptionLabel(font, locale->getText("tip_operator_suc"));
    if (!title) return false;
    title->setTextColor(Color4B::BLACK);
    title->setAnchorPoint(Vec2::ANCHOR_MIDDLE_TOP);
    title->setPosition(480, 570);
    content_->addChild(title.get());

    if (auto seed = Sprite::create("res/ui/seed.png")) {
        seed->setPosition(480, 400);
        content_->addChild(seed.get());
    }
    if (auto tick = Sprite::create("res/ui/window_result_tip_yes.png")) {
        tick->setPosition(400, 280);
        tick->setScale(0.5f);
        content_->addChild(tick.get());
    }
    font.fontSize = 48;
    auto amount = createCaptionLabel(font, locale->getText("tip_energy_full"));
    if (!amount) return false;
    amount->setTextColor(Color4B(87, 145, 36, 255));
    amount->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    amount->setPosition(440, 280);
    content_->addChild(amount.get());

    font.fontSize = 38;
    auto text = createCaptionLabel(font, locale->getText("purchase_seed_suc_window_content"));
    if (!text) return false;
    text->setTextColor(Color4B(125, 125, 125, 255));
    text->setMaxLineWidth(800);
    text->setHorizontalAlignment(TextHAlignment::CENTER);
    text->setPosition(480, 196);
    content_->addChild(text.get());

    font.fontSize = 56;
    auto button = UIComponentButton::create(font, locale->getText("button_continue"),
                                            Color4F(Color3B(87, 145, 36)), 336, 80);
    if (!button) return false;
    button->setPosition(480, 90);
    button->setTouchEvent([this] { onContinue(); });
    content_->addChild(button.get());
    enableResponseGo2Parent(this);
    return true;
}

bool RefillConfirmationWindow::go2Parent() {
    onContinue();
    return true;
}

void RefillConfirmationWindow::onContinue() {
    if (isClosing()) return;
    NotificationCenter::getInstance()->postNotification(EnergySystemManager::EVENT_PURCHASE_SEED_SUC_FINISH);
    onCloseWindow();
}
