/*
 * Builds one shop row from the pack the purchase manager holds for a type, and asks that manager
 * for the purchase on a tap. The row keeps only the type; amount and price text are read once, in
 * init. A missing panel or picture is tolerated, but a missing pack, gold label or price button
 * fails init.
 */
#include "PurchaseProductWindowItem.h"

#include <cstdio>

#include "InAppPurchaseManager.h"
#include "LocaleManager.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// The rounded panel is tinted warm sand, so that the white gold amount reads on it.
const Color3B kPanelTint(196, 140, 70);

}  // namespace

RefPtr<PurchaseProductWindowItem> PurchaseProductWindowItem::create(PRODUCT_ITEM_TYPE type) {
    return createRef<PurchaseProductWindowItem>(type);
}

bool PurchaseProductWindowItem::init(PRODUCT_ITEM_TYPE type) {
    const PurchaseData* pack = InAppPurchaseManager::getInstance()->getPurchaseData(type);
    if (!pack || !Node::init()) return false;
    type_ = type;
    setContentSize(Size(WIDTH, HEIGHT));
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeOpacityEnabled(true);

    // Only the 2 by 2 centre at (35, 35) stretches both ways, so the corners keep their shape.
    panel_ = NineSliceSprite::create("res/ui/icon/white_solid_circle_r36.png", Rect(35, 35, 2, 2));
    if (panel_) {
        panel_->setContentSize(Size(WIDTH, HEIGHT));
        panel_->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        panel_->setColor(kPanelTint);
        addChild(panel_.get());
    }
    char path[96];
    // A pack bringing 110 gold loads gold_icon_110.png, so a changed amount needs a picture of
    // that name.
    std::snprintf(path, sizeof path, "res/ui/window_purchase/gold_icon_%d.png", pack->getGold());
    picture_ = Sprite::create(path);
    if (picture_) {
        picture_->setPosition(100, HEIGHT / 2);
        addChild(picture_.get(), 1);
    } else {
        log("PurchaseProductWindowItem: %s unreadable", path);
    }
    goldLabel_ =
        createCaptionLabel(LocaleManager::getInstance()->getLocaleFont(56), std::to_string(pack->getGold()));
    if (!goldLabel_) return false;
    goldLabel_->setTextColor(Color4B::WHITE);
    goldLabel_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    goldLabel_->setPosition(190, HEIGHT / 2);
    addChild(goldLabel_.get(), 1);

    priceButton_ = UIComponentButton::create(LocaleManager::getInstance()->getLocaleFont(44),
                                             pack->getPriceText(), Color4F(PRICE_COLOR), 170, 80);
    if (!priceButton_) return false;
    // 85 is half the button's width of 170: x is 568 - 20 - 85 = 463, leaving a margin of 20 on
    // the right.
    priceButton_->setPosition(WIDTH - 20 - 85, HEIGHT / 2);
    priceButton_->setTouchEvent([this] { onPriceButton(); });
    addChild(priceButton_.get(), 1);
    return true;
}

void PurchaseProductWindowItem::onPriceButton() {
    InAppPurchaseManager::getInstance()->requestOrderID(type_);
}
