/*
 * Makes a gold pack in one step, null when allocation fails, and formats its price for display.
 */
#include "PurchaseData.h"

#include <cstdio>
#include <new>

engine::RefPtr<PurchaseData> PurchaseData::create(const std::string& productId,
                                                  const std::string& currencyUnit, int32_t gold, float price,
                                                  PRODUCT_ITEM_TYPE type) {
    engine::RefPtr<PurchaseData> data(new (std::nothrow) PurchaseData());
    if (!data) return nullptr;
    data->productId_ = productId;
    data->currencyUnit_ = currencyUnit;
    data->gold_ = gold;
    data->price_ = price;
    data->type_ = type;
    return data;
}

std::string PurchaseData::getPriceText() const {
    char price[32];
    // Rounding to two decimals hides the float's error, so 0.99f prints as "0.99"; the output is
    // cut at 31 characters.
    std::snprintf(price, sizeof price, "%.2f", static_cast<double>(price_));
    return currencyUnit_ + " " + price;
}
