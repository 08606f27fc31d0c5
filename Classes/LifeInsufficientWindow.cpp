#include "LifeInsufficientWindow.h"

#include "EnergySystemManager.h"
#include "LifeWindowLayout.h"
#include "LocaleManager.h"
#include "NoConnectionWindow.h"
#include "UserInfoManager.h"
#include "engine/core/Log.h"
#include "engine/event/NotificationCenter.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {
const Color4B kAlertColor(239, 80, 119, 255);
constexpr float kStripY = 258;

void postShowLivesButton(bool show) {
    postHudButtonsShown(EnergySystemManager::EVENT_MAPUIHUDUP_SHOWSEED, show);
}
}  // namespace

bool LifeInsufficientWindow::init() {
    if (!UIBaseWindow::init(ENTER_TYPE_TOP, FINAL_POS_CENTER)) return false;
    const Size panel(960, 596);
    LifePanel parts;
    if (!buildLifePanel(content_.get(), getContentSize(), panel,
                        LocaleManager::getInstance()->getText("life_insufficient_window_title"), 546, 390,
                        parts))
        return false;
    titleLabel_ = parts.title;
    countLabel_ = parts.count;
    auto* locale = LocaleManager::getInstance();
    TTFConfig font = parts.font;

    auto strip = LayerColor::create(Color4B(Color4F(0.859f, 0.882f, 0.875f, 1.f)), panel.width, 70);
    if (!strip) return false;
    strip->setPosition(0, kStripY - 35);
    content_->addChild(strip.get());
    font.fontSize = 38;
    tipLabel_ = createCaptionLabel(font, locale->getText("life_insufficient_window_time_tip"));
    countdownLabel_ = createCaptionLabel(font, "00:00");
    if (!tipLabel_ || !countdownLabel_) return false;
    // The tip and the countdown to its right, centred together on the strip.
    const float gap = 16;
    const float tipWidth = tipLabel_->getContentSize().width;
    const float rowWidth = tipWidth + gap + countdownLabel_->getContentSize().width;
    const float tipRight = 480 - rowWidth / 2 + tipWidth;
    tipLabel_->setTextColor(kAlertColor);
    tipLabel_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_RIGHT);
    tipLabel_->setPosition(tipRight, kStripY);
    content_->addChild(tipLabel_.get(), 1);
    countdownLabel_->setTextColor(kAlertColor);
    countdownLabel_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    countdownLabel_->setPosition(tipRight + gap, kStripY);
    content_->addChild(countdownLabel_.get(), 1);

    font.fontSize = 56;
    refillButton_ = RefillLivesButton::create(font, locale->getText("life_insufficient_window_btn_refill"),
                                              Color4F(Color3B(87, 145, 36)), 400, 80);
    if (!refillButton_) return false;
    refillButton_->setPosition(480, 194);
    refillButton_->setTouchEvent([] { EnergySystemManager::getInstance()->consumeGoldForFullSeed(); });
    content_->addChild(refillButton_.get());

    backButton_ = UIComponentButton::create(font, locale->getText("button_back"),
                                            Color4F(Color3B(214, 89, 76)), 200, 80);
    if (!backButton_) return false;
    backButton_->setPosition(480, 90);
    backButton_->setTouchEvent([this] { backButtonCallback(); });
    content_->addChild(backButton_.get());

    // The gold-only top bar of the map HUD joins the window here once the map HUD is part of the game.

    auto* center = NotificationCenter::getInstance();
    center->addObserver(
        this, [this](Ref* o) { onRestTimeUpdated(o); }, EnergySystemManager::EVENT_ENERGY_REST_TIME_UPDATED);
    center->addObserver(
        this, [this](Ref*) { onCloseWindow(); }, EnergySystemManager::EVENT_PURCHASE_SEED_SUC_FINISH);
    center->addObserver(
        this,
        [this](Ref* o) {
            if (!NotificationBool::getValueOf(o, true)) onCloseWindow();
        },
        EnergySystemManager::EVENT_PURCHASE_GOLD_FINISH);
    center->addObserver(
        this, [this](Ref*) { onCloseWindow(); }, NoConnectionWindow::EVENT_NO_NETWORK);

    enableResponseGo2Parent(this);
    return true;
}

LifeInsufficientWindow::~LifeInsufficientWindow() {
    NotificationCenter::getInstance()->removeAllObservers(this);
}

void LifeInsufficientWindow::onEnter() {
    if (!hidesLivesButton_) {
        hidesLivesButton_ = true;
        postShowLivesButton(false);
    }
    UIBaseWindow::onEnter();
}

void LifeInsufficientWindow::onCloseWindow() {
    if (isClosing()) return;
    if (hidesLivesButton_) {
        hidesLivesButton_ = false;
        postShowLivesButton(true);
    }
    UIBaseWindow::onCloseWindow();
}

bool LifeInsufficientWindow::go2Parent() {
    backButtonCallback();
    return true;
}

void LifeInsufficientWindow::backButtonCallback() { onCloseWindow(); }

void LifeInsufficientWindow::onRestTimeUpdated(Ref* object) {
    countdownLabel_->setString(EnergySystemManager::formatRestTime(NotificationInt::getValueOf(object, 0)));
    countLabel_->setString(std::to_string(UserInfoManager::getInstance()->getCurrEnergyCount()));
}
