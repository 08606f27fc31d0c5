/// The gold purchase flow: an order number from the payment service, the host's store, the gold granted
/// on the store's word, and the receipt forwarded to the payment service. Orders handed to the store are
/// kept in the protected store until they are credited, so a purchase the store completes after a
/// restart is credited exactly once and a repeated success grants nothing.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "PurchaseData.h"
#include "RidazoredIvuRecords.h"
#include "SingletonTemplate.h"

/// Process-wide purchase flow; main thread only. Opens its windows through the WindowOpener.
class InAppPurchaseManager : public SingletonTemplate<InAppPurchaseManager> {
    friend class SingletonTemplate<InAppPurchaseManager>;

public:
    /// Protected-store key: JSON object of the orders handed to the store, order id → product id.
    static constexpr const char* KEY_PENDING_ORDERS = "key_purchase_pending_orders";
    /// Protected-store key: JSON array of the order ids already credited, oldest first.
    static constexpr const char* KEY_CREDITED_ORDERS = "key_purchase_credited_orders";
    /// How many credited order ids are remembered (older ones are forgotten first).
    static constexpr size_t CREDITED_ORDERS_KEPT = 256;
    /// "BIPay" step: the purchase was handed to the host's store.
    static constexpr int STEP_HANDED_TO_STORE = 3;
    /// "BIPay" step: the gold was granted.
    static constexpr int STEP_GOLD_GRANTED = 9;
    /// Currency of every order.
    static constexpr const char* ORDER_CURRENCY = "USD";

    /// Routes the host's store answers and progress reports to this flow (start-up).
    void initialize();

    /// The five packs in type order.
    const std::vector<engine::RefPtr<PurchaseData>>& getAllPurchaseData() const { return packs_; }
    /// The pack of a type; null above the largest.
    PurchaseData* getPurchaseData(PRODUCT_ITEM_TYPE type) const;
    /// The pack with a product id; null for an empty or unknown id.
    PurchaseData* getPurchaseData(const std::string& productId) const;

    /// The gold shop on the running scene; `fromMapHud` when the map bar's gold button asked.
    void openPurchaseWindow(bool fromMapHud);
    /// A price button was tapped: checks the network, blocks input and asks for an order number.
    void requestOrderID(PRODUCT_ITEM_TYPE type);
    /// The payment service's answer to the order request for `pack`.
    void onRequestOrderIDCallback(bool success, const RidazoredIvu::OrderInfo& info, const std::string& error,
                                  const engine::RefPtr<PurchaseData>& pack);
    /// Hands the order to the host's store and reports step 3.
    void requestPayStore(const std::string& productId, const std::string& orderId);
    /// The store succeeded: the gold of a pending order once, then its receipt to the payment service.
    void payStoreCallbackSuc(const std::string& productId, const std::string& orderId,
                             const std::string& receipt);
    /// The store failed or was cancelled: no gold, the cancel window.
    void payStoreCallbackFail(const std::string& productId);
    /// Grants a pack's gold with its report, analytics event and window; false for an unknown product.
    bool handlerPurchasedGold(const std::string& productId, const std::string& orderId);
    /// Posts the receipt ("ACPaid", high priority) with its analytics event.
    void requestNotifyReceipt(const std::string& orderId, const std::string& receipt);

    /// The orders handed to the store and not yet credited, order id → product id.
    std::map<std::string, std::string> getPendingOrders() const;
    /// Whether an order was credited already.
    bool isOrderCredited(const std::string& orderId) const;

private:
    InAppPurchaseManager();
    void initData();
    void setPendingOrders(const std::map<std::string, std::string>& orders);
    void addCreditedOrder(const std::string& orderId);
    static void showMask(bool show);
    static void openResult(const std::string& productId, bool granted);

    std::vector<engine::RefPtr<PurchaseData>> packs_;
};
