/// One row of the gold shop: the pack's gold picture and amount on a rounded panel, and its price button.
#pragma once

#include "PurchaseData.h"
#include "UIComponentButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"

/// A shop row; its price button starts the purchase of the pack.
class PurchaseProductWindowItem : public engine::Node {
public:
    static constexpr float WIDTH = 568;
    static constexpr float HEIGHT = 160;
    /// Colour of the price button.
    static constexpr engine::Color3B PRICE_COLOR{87, 145, 36};

    /// Null for a type the shop does not sell.
    static engine::RefPtr<PurchaseProductWindowItem> create(PRODUCT_ITEM_TYPE type);
    bool init(PRODUCT_ITEM_TYPE type);

    /// The price button was tapped: the purchase of this row's pack.
    void onPriceButton();

    PRODUCT_ITEM_TYPE getProductType() const { return type_; }
    engine::Sprite* getGoldPicture() const { return picture_.get(); }
    engine::Label* getGoldLabel() const { return goldLabel_.get(); }
    UIComponentButton* getPriceButton() const { return priceButton_.get(); }
    const char* getDescription() const override { return "PurchaseProductWindowItem"; }

private:
    PRODUCT_ITEM_TYPE type_ = PRODUCT_ITEM_TYPE_GOLD_20;
    engine::RefPtr<engine::NineSliceSprite> panel_;
    engine::RefPtr<engine::Sprite> picture_;
    engine::RefPtr<engine::Label> goldLabel_;
    engine::RefPtr<UIComponentButton> priceButton_;
};
