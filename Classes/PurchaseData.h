/// One gold pack of the shop: the store's product id, the currency unit and price shown on its button,
/// and the gold it brings.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"

/// The five packs, from the smallest to the largest.
enum PRODUCT_ITEM_TYPE : int32_t {
    PRODUCT_ITEM_TYPE_GOLD_20 = 0,
    PRODUCT_ITEM_TYPE_GOLD_110 = 1,
    PRODUCT_ITEM_TYPE_GOLD_445 = 2,
    PRODUCT_ITEM_TYPE_GOLD_1150 = 3,
    PRODUCT_ITEM_TYPE_GOLD_2380 = 4,
};

/// A gold pack; immutable once made.
class PurchaseData : public engine::Ref {
public:
    /// A pack of `gold` for `price` in `currencyUnit`.
    static engine::RefPtr<PurchaseData> create(const std::string& productId, const std::string& currencyUnit,
                                               int32_t gold, float price, PRODUCT_ITEM_TYPE type);

    const std::string& getProductId() const { return productId_; }
    const std::string& getCurrencyUnit() const { return currencyUnit_; }
    int32_t getGold() const { return gold_; }
    float getPrice() const { return price_; }
    PRODUCT_ITEM_TYPE getProductType() const { return type_; }
    /// The price button's text: the unit, a space and the price with two decimals ("$ 0.99").
    std::string getPriceText() const;

private:
    PurchaseData() = default;

    std::string productId_;
    std::string currencyUnit_;
    int32_t gold_ = 0;
    float price_ = 0;
    PRODUCT_ITEM_TYPE type_ = PRODUCT_ITEM_TYPE_GOLD_20;
};
