#include "LifeFullWindow.h"

#include "EnergySystemManager.h"
#include "LocaleManager.h"
#include "UserInfoManager.h"
#include "engine/core/Log.h"
#include "engine/event/NotificationCenter.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {
void postShowHudButtons(bool show) {
    NotificationCenter::getInstance()->postNotification(EnergySystemManager::EVENT_MAPUIHUDUP_SHOWSEEDANDGOLD,
                                                        NotificationBool::create(show).get());
}
}  // namespace

bool LifeFullWindow::init() {
    if (!UIBaseWindow::init(ENTER_TYPE_TOP, FINAL_POS_CENTER)) return false;
    const Size& screen = getContentSize();
    const Size panel(960, 430);
    content_->setScale((screen.height / screen.width) / 1.7777777777777777f);
    content_->setContentSize(panel);
    auto sheet = LayerColor::create(Color4B::WHITE, panel.width, panel.height);
    if (!sheet) return false;
    content_->addChild(sheet.get());

    auto* locale = LocaleManager::getInstance();
    TTFConfig font;
    font.fontFilePath = locale->getLocaleFontName();
    font.fontSize = 56;
    fullLabel_ = createCaptionLabel(font, locale->getText("tip_energy_full"));
    if (!fullLabel_) return false;
    fullLabel_->setTextColor(Color4B::BLACK);
    fullLabel_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_TOP);
    fullLabel_->setPosition(480, 400);
    content_->addChild(fullLabel_.get());

    const Vec2 seedAt(480, 255);
    if (auto seed = Sprite::create("res/ui/seed.png")) {
        seed->setPosition(seedAt);
        content_->addChild(seed.get());
    } else {
        log("LifeFullWindow: res/ui/seed.png unreadable");
    }
    countLabel_ =
        createCaptionLabel(font, std::to_string(UserInfoManager::getInstance()->getCurrEnergyCount()));
    if (!countLabel_) return false;
    countLabel_->setTextColor(Color4B::WHITE);
    countLabel_->setPosition(seedAt);
    content_->addChild(countLabel_.get(), 1);

    continueButton_ = UIComponentButton::create(font, locale->getText("button_continue"),
                                                Color4F(Color3B(87, 145, 36)), 336, 80);
    if (!continueButton_) return false;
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
    if (hidesHudButtons_) {
        hidesHudButtons_ = false;
        postShowHudButtons(true);
    }
    UIBaseWindow::onCloseWindow();
}

bool LifeFullWindow::go2Parent() {
    continueButtonCallback();
    return true;
}

void LifeFullWindow::continueButtonCallback() {
    onCloseWindow();
}
