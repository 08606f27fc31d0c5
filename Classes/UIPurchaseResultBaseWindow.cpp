/*
 * Builds the popup that ends a purchase and fills it for three outcomes. The base init lays out an
 * empty panel; each subclass init runs it first and then passes its texts and picture to
 * updateWindow, which needs the labels to exist. The continue button and the back key meet in
 * continueButtonCallback, where the subclass posts its notification before the window closes.
 * Nothing here grants gold or lives; the windows show a result and announce it.
 */
#include "UIPurchaseResultBaseWindow.h"

#include <cstdio>

#include "EnergySystemManager.h"
#include "InAppPurchaseManager.h"
#include "LocaleManager.h"
#include "UserInfoManager.h"
#include "engine/core/Log.h"
#include "engine/event/NotificationCenter.h"
#include "engine/scene/LayerColor.h"

using namespace engine;

namespace {

std::string text(const char* key) { return LocaleManager::getInstance()->getText(key); }

/// The gold picture of a pack; the plain gold icon for a product the shop does not sell.
std::string goldPicture(const PurchaseData* pack) {
    if (!pack) return "res/ui/icon/gold_icon.png";
    char path[96];
    // The file name carries the pack's gold amount: a pack of 500 needs gold_icon_500.png, and
    // updateWindow logs a picture it cannot load.
    std::snprintf(path, sizeof path, "res/ui/window_purchase/gold_icon_%d.png", pack->getGold());
    return path;
}

// The flag travels as a notification object that NotificationBool::getValueOf can unpack. The
// temporary pointer holds the payload until the post returns.
void postGoldFinish(bool granted) {
    NotificationCenter::getInstance()->postNotification(EnergySystemManager::EVENT_PURCHASE_GOLD_FINISH,
                                                        NotificationBool::create(granted).get());
}

}  // namespace

bool UIPurchaseResultBaseWindow::init() {
    if (!UIBaseWindow::init(ENTER_TYPE_TOP, FINAL_POS_CENTER)) return false;
    content_->setContentSize(Size(PANEL_WIDTH, PANEL_HEIGHT));
    auto sheet = LayerColor::create(Color4B::WHITE, PANEL_WIDTH, PANEL_HEIGHT);
    if (!sheet) return false;
    content_->addChild(sheet.get());

    // The captions start empty and get their texts in updateWindow; the amount's position below is
    // provisional until its width is known.
    titleLabel_ = createCaptionLabel(LocaleManager::getInstance()->getLocaleFont(56), "");
    amountLabel_ = createCaptionLabel(LocaleManager::getInstance()->getLocaleFont(64), "");
    contentLabel_ = createCaptionLabel(LocaleManager::getInstance()->getLocaleFont(38), "");
    if (!titleLabel_ || !amountLabel_ || !contentLabel_) return false;
    titleLabel_->setTextColor(Color4B::BLACK);
    titleLabel_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_TOP);
    titleLabel_->setPosition(PANEL_WIDTH / 2, PANEL_HEIGHT - 40);
    content_->addChild(titleLabel_.get(), 1);
    amountLabel_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    amountLabel_->setPosition(PANEL_WIDTH / 2 - 20, 270);
    content_->addChild(amountLabel_.get(), 1);
    contentLabel_->setTextColor(Color4B(125, 125, 125, 255));
    contentLabel_->setMaxLineWidth(600);
    contentLabel_->setHorizontalAlignment(TextHAlignment::CENTER);
    contentLabel_->setPosition(PANEL_WIDTH / 2, 180);
    content_->addChild(contentLabel_.get(), 1);

    continueButton_ = UIComponentButton::create(LocaleManager::getInstance()->getLocaleFont(56),
                                                text("button_continue"), Color4F(SUCCESS_COLOR), 336, 80);
    if (!continueButton_) return false;
    continueButton_->setPosition(PANEL_WIDTH / 2, 70);
    continueButton_->setTouchEvent([this] { continueButtonCallback(); });
    content_->addChild(continueButton_.get(), 1);
    // Comes after the last check that can fail, so an early return above registers nothing for the
    // back key.
    enableResponseGo2Parent(this);
    return true;
}

// May be called again: the old picture and tip leave the panel before new ones replace them, while
// the labels are reused.
void UIPurchaseResultBaseWindow::updateWindow(const UIPurchaseResultParas& paras) {
    paras_ = paras;
    titleLabel_->setString(paras.title);
    if (picture_) picture_->removeFromParent();
    picture_ = Sprite::create(paras.picture);
    if (picture_) {
        picture_->setPosition(PANEL_WIDTH / 2, 430);
        content_->addChild(picture_.get());
    } else {
        log("UIPurchaseResultBaseWindow: %s unreadable", paras.picture.c_str());
    }
    amountLabel_->setString(paras.amount);
    amountLabel_->setTextColor(Color4B(paras.success ? SUCCESS_COLOR : FAILURE_COLOR, 255));
    if (tip_) tip_->removeFromParent();
    tip_ = Sprite::create(paras.success ? "res/ui/window_result_tip_yes.png"
                                        : "res/ui/window_result_tip_no.png");
    // The tick or cross and the amount stand together, centred on the panel.
    const float amountWidth = amountLabel_->getContentSize().width;
    const float tipWidth = tip_ ? tip_->getContentSize().width : 0;
    const float gap = 16;
    // With a tip 48 wide and an amount 120 wide the row takes 48 + 16 + 120 = 184, so left is 360
    // - 92 = 268: the tip spans 268 to 316 and the amount 332 to 452, evenly around 360. The
    // amount's text has to be set before its width is read.
    const float left = PANEL_WIDTH / 2 - (tipWidth + gap + amountWidth) / 2;
    if (tip_) {
        tip_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
        tip_->setPosition(left, 270);
        content_->addChild(tip_.get(), 1);
    }
    amountLabel_->setPosition(left + tipWidth + gap, 270);
    contentLabel_->setString(paras.content);
}

void UIPurchaseResultBaseWindow::continueButtonCallback() {
    // A second tap or a back key during closing stops here, so the result is announced once.
    if (isClosing()) return;
    disableResponseGo2Parent();
    onContinue();
    onCloseWindow();
}

bool UIPurchaseResultBaseWindow::go2Parent() {
    if (isClosing()) return false;
    continueButtonCallback();
    return true;
}

RefPtr<UIPurchaseGoldOkWindow> UIPurchaseGoldOkWindow::create(const std::string& productId) {
    return createRef<UIPurchaseGoldOkWindow>(productId);
}

bool UIPurchaseGoldOkWindow::init(const std::string& productId) {
    // The pack is looked up before the panel is built, because both picture and amount come from
    // it; an unknown id ends the init here.
    const PurchaseData* pack = InAppPurchaseManager::getInstance()->getPurchaseData(productId);
    if (!ENGINE_CHECK(pack, "UIPurchaseGoldOkWindow::init") || !UIPurchaseResultBaseWindow::init())
        return false;
    // The amount is the pack's gold with a plus in front, 500 becoming "+500". The balance in the
    // text is read at this moment, so it includes the new gold only if that was booked before the
    // window is made.
    updateWindow({.success = true,
                  .title = text("tip_operator_suc"),
                  .picture = goldPicture(pack),
                  .amount = std::to_string(pack->getGold()).insert(0, 1, '+'),
                  .content = LocaleManager::getInstance()->getTextWithArgs(
                      "purchase_gold_ok_window_content", UserInfoManager::getInstance()->getUserGold())});
    return true;
}

void UIPurchaseGoldOkWindow::onContinue() { postGoldFinish(true); }

RefPtr<UIPurchaseGoldCancelWindow> UIPurchaseGoldCancelWindow::create(const std::string& productId) {
    return createRef<UIPurchaseGoldCancelWindow>(productId);
}

bool UIPurchaseGoldCancelWindow::init(const std::string& productId) {
    if (!UIPurchaseResultBaseWindow::init()) return false;
    // Unlike the success window, this one accepts an unknown product: goldPicture takes the null
    // pack and gives the plain icon.
    updateWindow({.success = false,
                  .title = text("purchase_gold_cancel_window_title"),
                  .picture = goldPicture(InAppPurchaseManager::getInstance()->getPurchaseData(productId)),
                  .amount = "+0",
                  .content = text("purchase_gold_cancel_window_content")});
    return true;
}

void UIPurchaseGoldCancelWindow::onContinue() { postGoldFinish(false); }

bool UIPurchaseSeedSucWindow::init() {
    if (!UIPurchaseResultBaseWindow::init()) return false;
    updateWindow({.success = true,
                  .title = text("tip_operator_suc"),
                  .picture = "res/ui/seed.png",
                  .amount = text("tip_energy_full"),
                  .content = text("purchase_seed_suc_window_content")});
    return true;
}

void UIPurchaseSeedSucWindow::onContinue() {
    // Posted without a payload, unlike the gold event, since this window stands for success only.
    NotificationCenter::getInstance()->postNotification(EnergySystemManager::EVENT_PURCHASE_SEED_SUC_FINISH);
}
