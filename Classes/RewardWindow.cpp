#include "RewardWindow.h"

#include <new>

#include "LocaleManager.h"
#include "UserInfoManager.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/LayerColor.h"

using namespace engine;

RefPtr<RewardWindow> RewardWindow::createWithReward(const RewardData& data, const std::string& title) {
    RefPtr<RewardWindow> window(new (std::nothrow) RewardWindow());
    if (!window || !window->initWithReward(data, title)) return nullptr;
    return window;
}

bool RewardWindow::initWithReward(const RewardData& data, const std::string& title) {
    const bool lives = data.kind == RewardData::REWARD_KIND_LIVES;
    if (!ENGINE_CHECK(lives || data.kind == RewardData::REWARD_KIND_GOLD, "initWithReward")) return false;
    if (!UIBaseWindow::init(ENTER_TYPE_TOP, FINAL_POS_CENTER)) return false;
    reward_ = data;

    const float w = getContentSize().width;
    content_->setContentSize(Size(w, PANEL_HEIGHT));
    auto sheet = LayerColor::create(Color4B::WHITE, w, PANEL_HEIGHT);
    if (!sheet) return false;
    content_->addChild(sheet.get());

    auto* locale = LocaleManager::getInstance();
    titleLabel_ = createCaptionLabel(LocaleManager::getInstance()->getLocaleFont(56),
                                     title.empty() ? locale->getText("tip_operator_suc") : title);
    if (!titleLabel_) return false;
    titleLabel_->setTextColor(Color4B::BLACK);
    titleLabel_->setPosition(w / 2, 578);
    content_->addChild(titleLabel_.get());

    const char* pictureFile = lives ? "res/ui/seed.png" : "res/ui/fb_share/fb_share_btn_gold_num2.png";
    picture_ = Sprite::create(pictureFile);
    if (picture_) {
        picture_->setPosition(w / 2, 475);
        content_->addChild(picture_.get());
    } else {
        log("RewardWindow: %s unreadable", pictureFile);
    }

    auto band = LayerColor::create(Color4B(Color4F(0.8588f, 0.8824f, 0.8745f, 1.0f)), w, 70);
    if (!band) return false;
    band->setPosition(0, 315);
    content_->addChild(band.get());
    // The sign goes in front by insert: GCC 12 warns falsely (-Wrestrict) about "+" + std::string.
    amountLabel_ = createCaptionLabel(LocaleManager::getInstance()->getLocaleFont(80),
                                      std::to_string(data.amount).insert(0, 1, '+'));
    if (!amountLabel_) return false;
    amountLabel_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    amountLabel_->setTextColor(Color4B(239, 80, 119, 255));
    amountLabel_->setHorizontalAlignment(TextHAlignment::CENTER);
    amountLabel_->setPosition(w / 2, 30);
    band->addChild(amountLabel_.get());

    if (auto tick = Sprite::create("res/ui/window_result_tip_yes.png")) {
        tick->setAnchorPoint(Vec2::ANCHOR_MIDDLE_RIGHT);
        tick->setPosition(137, 220);
        content_->addChild(tick.get());
    }

    // What the player holds now, after the reward was granted.
    auto* account = UserInfoManager::getInstance();
    const std::string content =
        lives ? locale->getTextWithArgs("window_reward_lives_content", account->getCurrEnergyCount())
              : locale->getTextWithArgs("window_reward_gold_content", account->getUserGold());
    contentLabel_ = createCaptionLabel(LocaleManager::getInstance()->getLocaleFont(52), content);
    if (!contentLabel_) return false;
    contentLabel_->setTextColor(Color4B(87, 145, 36, 255));
    contentLabel_->setMaxLineWidth(400);
    contentLabel_->setHorizontalAlignment(TextHAlignment::CENTER);
    contentLabel_->setLineHeight(52);
    contentLabel_->setPosition(w / 2, 240);
    content_->addChild(contentLabel_.get());

    continueButton_ =
        UIComponentButton::create(LocaleManager::getInstance()->getLocaleFont(56),
                                  locale->getText("button_continue"), Color4F(Color3B(87, 145, 36)), 336, 80);
    if (!continueButton_) return false;
    continueButton_->setPosition(w / 2, 90);
    continueButton_->setTouchEvent([this] { continueButtonCallback(); });
    content_->addChild(continueButton_.get());
    enableResponseGo2Parent(this);
    return true;
}

// The closing check stops a second tap from raising the event again. The back key is switched off
// before closing starts, and listeners hear of it only after onCloseWindow has been called.
void RewardWindow::continueButtonCallback() {
    if (isClosing()) return;
    disableResponseGo2Parent();
    onCloseWindow();
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(EVENT_CONTINUE);
}

bool RewardWindow::go2Parent() {
    // Tested here as well because the callback returns nothing; false tells the caller that this
    // key press did nothing.
    if (isClosing()) return false;
    continueButtonCallback();
    return true;
}
