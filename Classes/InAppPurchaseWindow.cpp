/*
 * Builds the gold shop as one scaled stack holding the title, the pack rows and the back button,
 * with a gold bar fixed to the top of the screen outside that stack. The back button, the back
 * key, a finished purchase and a lost network all lead to onCloseWindow, which returns early while
 * the window is already closing. When the shop was opened from the map bar, onEnter posts a
 * request to hide the lives button and onCloseWindow posts the matching request to show it, with
 * hidesLives_ pairing the two.
 */
#include "InAppPurchaseWindow.h"

#include <algorithm>

#include "EnergySystemManager.h"
#include "LocaleManager.h"
#include "NoConnectionWindow.h"
#include "UserInfoManager.h"
#include "engine/action/Actions.h"
#include "engine/event/NotificationCenter.h"

using namespace engine;

namespace {}  // namespace

RefPtr<InAppPurchaseWindow> InAppPurchaseWindow::create(bool fromMapHud) {
    return createRef<InAppPurchaseWindow>(fromMapHud);
}

// The observers registered in init capture this, so they must be gone before the object is.
InAppPurchaseWindow::~InAppPurchaseWindow() { NotificationCenter::getInstance()->removeAllObservers(this); }

bool InAppPurchaseWindow::init(bool fromMapHud) {
    if (!UIBaseWindow::init(ENTER_TYPE_TOP, FINAL_POS_CENTER)) return false;
    fromMapHud_ = fromMapHud;
    const Size screen = getContentSize();
    // The panel is the screen; its stack is laid out from the middle and shrinks on short screens.
    const float k = std::min(1.f, screen.height / STACK_HEIGHT);
    content_->setContentSize(screen);
    auto stack = Node::create();
    if (!stack) return false;
    stack->setCascadeOpacityEnabled(true);
    stack->setScale(k);
    stack->setPosition(screen.width / 2, screen.height / 2);
    content_->addChild(stack.get());

    const float top = STACK_HEIGHT / 2 - 150;  // the gold bar keeps the screen's top
    titleLabel_ = createCaptionLabel(LocaleManager::getInstance()->getLocaleFont(64),
                                     LocaleManager::getInstance()->getText("in_app_purchase_window_tile"));
    if (!titleLabel_) return false;
    titleLabel_->setTextColor(Color4B::WHITE);
    titleLabel_->setPosition(0, top);
    stack->addChild(titleLabel_.get());

    // With a stack height of 1200, top is 450 and the first row sits at 330; each further row is
    // 172 lower, so the fifth is at -358.
    float y = top - 120;
    for (int type = PRODUCT_ITEM_TYPE_GOLD_2380; type >= PRODUCT_ITEM_TYPE_GOLD_20; --type) {
        auto item = PurchaseProductWindowItem::create(static_cast<PRODUCT_ITEM_TYPE>(type));
        if (!item) return false;
        item->setPosition(0, y);
        stack->addChild(item.get());
        items_.push_back(item);
        y -= ROW_PITCH;
    }
    backButton_ = UIComponentButton::create(LocaleManager::getInstance()->getLocaleFont(56),
                                            LocaleManager::getInstance()->getText("button_back"),
                                            Color4F(Color3B(0, 153, 197)), 200, 80);
    if (!backButton_) return false;
    // The loop leaves y one pitch below the last row. Adding the pitch back gives that row's
    // centre, so the button lands 150 under it: -358 - 150 = -508.
    backButton_->setPosition(0, y + ROW_PITCH - 150);
    backButton_->setTouchEvent([this] { onCloseWindow(); });
    stack->addChild(backButton_.get());

    goldBar_ = MapUIHUDUp::create(false);
    if (!goldBar_) return false;
    goldBar_->uiDisplayOnlyGold();
    goldBar_->setPosition(screen.width / 2, screen.height - goldBar_->getContentSize().height / 2);
    // The bar is a child of the window, not of the stack, so the scale k for short screens does
    // not shrink it.
    addChild(goldBar_.get(), 1);

    auto* center = NotificationCenter::getInstance();
    center->addObserver(
        this, [this](Ref*) { onCloseWindow(); }, EnergySystemManager::EVENT_PURCHASE_GOLD_FINISH);
    center->addObserver(
        this, [this](Ref*) { onCloseWindow(); }, NoConnectionWindow::EVENT_NO_NETWORK);
    enableResponseGo2Parent(this);
    return true;
}

void InAppPurchaseWindow::postShowSeed(bool show) {
    NotificationCenter::getInstance()->postNotification(EnergySystemManager::EVENT_MAPUIHUDUP_SHOWSEED,
                                                        NotificationBool::create(show).get());
}

void InAppPurchaseWindow::onEnter() {
    // The flag keeps a second onEnter from posting the hide request again.
    if (fromMapHud_ && !hidesLives_) {
        hidesLives_ = true;
        postShowSeed(false);
    }
    UIBaseWindow::onEnter();
    // Whatever the mask is still running is stopped first, so that this fade alone decides its
    // final opacity.
    mask_->stopAllActions();
    mask_->runAction(FadeTo::create(0.2f, SHOP_MASK_OPACITY).get());
}

void InAppPurchaseWindow::onEnterStage() {
    UIBaseWindow::onEnterStage();
    for (const auto& item : items_) item->getPriceButton()->onEnterStage();
    backButton_->onEnterStage();
}

void InAppPurchaseWindow::onCloseWindow() {
    if (isClosing()) return;
    disableResponseGo2Parent();
    if (hidesLives_) {
        hidesLives_ = false;
        postShowSeed(true);
    }
    UIBaseWindow::onCloseWindow();
}

bool InAppPurchaseWindow::go2Parent() {
    if (isClosing()) return false;
    onCloseWindow();
    return true;
}
