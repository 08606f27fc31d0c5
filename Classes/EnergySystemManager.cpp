#include "EnergySystemManager.h"

#include <algorithm>
#include <cstdio>

#include "LifeFullWindow.h"
#include "LifeInsufficientWindow.h"
#include "LifeNotFullWindow.h"
#include "LocaleManager.h"
#include "UIBaseWindow.h"
#include "UIComponentButton.h"
#include "UIGo2ParentBase.h"
#include "UserInfoManager.h"
#include "engine/core/Log.h"
#include "engine/event/NotificationCenter.h"
#include "engine/app/Director.h"
#include "engine/util/WallClock.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

UserInfoManager* account() {
    return UserInfoManager::getInstance();
}

void postRestTime(int seconds) {
    NotificationCenter::getInstance()->postNotification(EnergySystemManager::EVENT_ENERGY_REST_TIME_UPDATED,
                                                        NotificationInt::create(seconds).get());
}

// The refill's confirmation: lives are full again. Its continue button (and the back key) lets the
// lives windows know with "event_purchase_seed_suc_finish".
class RefillConfirmationWindow : public UIBaseWindow, public UIGo2ParentBase {
public:
    ENGINE_CREATE_FUNC(RefillConfirmationWindow)

    bool init() override {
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
    bool go2Parent() override {
        onContinue();
        return true;
    }

private:
    void onContinue() {
        if (isClosing()) return;
        NotificationCenter::getInstance()->postNotification(
            EnergySystemManager::EVENT_PURCHASE_SEED_SUC_FINISH);
        onCloseWindow();
    }
};

void addToRunningScene(const RefPtr<Node>& window) {
    auto* scene = Director::getInstance()->getRunningScene();
    if (scene && window) scene->addChild(window.get());
}

}  // namespace

void EnergySystemManager::calTimeWhenEnterGame() {
    auto* user = account();
    const int64_t elapsed = WallClock::nowSeconds() - user->getSystemTime();
    if (elapsed < 1) return;  // also a clock set back: nothing until it passes the stored second again
    if (elapsed < ENERGY_REGENERATION_SECONDS) {
        postRestTime(static_cast<int>(ENERGY_REGENERATION_SECONDS - elapsed));
        return;
    }
    const float grown = static_cast<float>(static_cast<double>(elapsed) / ENERGY_REGENERATION_SECONDS);
    const float lives =
        std::min(user->getEnergyValue() + grown, static_cast<float>(user->getMaxEnergyCount()));
    // The time goes first so that listeners of the new count already see the restarted clock.
    user->saveSystemTime();
    user->setEnergyValue(lives);
    postRestTime(0);
}

bool EnergySystemManager::canSubtractEnergy() {
    return account()->getEnergyValue() >= 1;
}

bool EnergySystemManager::canAddEnergy() {
    const float lives = account()->getEnergyValue();
    return lives >= 0 && lives < account()->getMaxEnergyCount();
}

bool EnergySystemManager::isFullEnergy() {
    return account()->getEnergyValue() >= account()->getMaxEnergyCount();
}

void EnergySystemManager::addEnergyCount(int n) {
    ENGINE_CHECK(n >= 0, "EnergySystemManager::addEnergyCount");
    auto* user = account();
    const float max = static_cast<float>(user->getMaxEnergyCount());
    user->setEnergyValue(std::clamp(user->getEnergyValue() + static_cast<float>(n), 0.f, max));
    user->saveSystemTime();
}

bool EnergySystemManager::subtractEnergyCount(int n) {
    auto* user = account();
    const float lives = user->getEnergyValue();
    if (lives < 1) return false;
    ENGINE_CHECK(n >= 0, "EnergySystemManager::subtractEnergyCount");
    // While lives are full the clock is not running; it starts with the first life taken.
    if (lives >= user->getMaxEnergyCount()) user->saveSystemTime();
    user->setEnergyValue(std::max(lives - static_cast<float>(n), 0.f));
    return true;
}

bool EnergySystemManager::judgeEnergyStatus() {
    if (canSubtractEnergy()) return true;
    openNoLivesWindow();
    return false;
}

void EnergySystemManager::openNoLivesWindow() {
    // The share offer for a free life (FacebookShareManager::canShareWhenNoLifes) takes precedence
    // here once sharing is part of the game.
    addToRunningScene(LifeInsufficientWindow::create());
}

void EnergySystemManager::consumeGoldForFullSeed() {
    auto* user = account();
    if (user->getUserGold() < user->getConsumeGoldForFullLife()) {
        // InAppPurchaseManager::openPurchaseWindow(false) opens the gold shop once purchases are built.
        ENGINE_ASSERT_LOG("InAppPurchaseManager::openPurchaseWindow", "the gold shop is not available");
        return;
    }
    user->subtractGold(static_cast<unsigned>(user->getConsumeGoldForFullLife()));
    user->setEnergyValue(static_cast<float>(user->getMaxEnergyCount()));
    addToRunningScene(RefillConfirmationWindow::create());
}

void EnergySystemManager::openPurchaseSeedWindow() {
    if (!Director::getInstance()->getRunningScene()) return;
    const float lives = account()->getEnergyValue();
    if (lives < 1)
        openNoLivesWindow();
    else if (lives >= account()->getMaxEnergyCount())
        addToRunningScene(LifeFullWindow::create());
    else
        addToRunningScene(LifeNotFullWindow::create());
}

std::string EnergySystemManager::formatRestTime(int seconds) {
    seconds = std::max(seconds, 0);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}
