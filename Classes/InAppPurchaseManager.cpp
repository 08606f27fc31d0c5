/*
 * Carries a purchase from the chosen pack to credited gold. requestOrderID() raises the mask and
 * asks the server for an order, the callback records that order as pending, and requestPayStore()
 * hands it to the store. The store's answer returns through the handlers set by initialize(),
 * which must therefore run before the host delivers anything. A success moves the order from the
 * pending list to the credited list and grants the gold. Both lists are JSON texts in the secure
 * store, and each change reads, alters and rewrites the whole text.
 */
#include "InAppPurchaseManager.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "BIInAppPurchaseModel.h"
#include "DBUtils.h"
#include "GameAuxiliary.h"
#include "HostInterface.h"
#include "InAppEventManager.h"
#include "NetworkManager.h"
#include "PlatformInterface.h"
#include "PlatformInterfacePurchase.h"
#include "SecureMapStorageUtils.h"
#include "StringUtils.h"
#include "UserInfoManager.h"
#include "WindowOpener.h"
#include "engine/core/Log.h"

using engine::RefPtr;

namespace {

struct PackRow {
    const char* productId;
    int32_t gold;
    float price;
};

// The order of the rows matters: initData() numbers the packs in this order and the lookup by type
// uses that number as an index. A new row needs its enumerator at the same place.
const PackRow kPacks[] = {
    {"com.qel.gold_0.99", 20, 0.99f},     {"com.qel.gold_4.99", 110, 4.99f},
    {"com.qel.gold_19.99", 445, 19.99f},  {"com.qel.gold_49.99", 1150, 49.99f},
    {"com.qel.gold_99.99", 2380, 99.99f},
};

SecureMapStorageUtils* store() { return SecureMapStorageUtils::getInstance(); }

std::string now() { return std::to_string(GameAuxiliary::getTimeInMilliseconds()); }

}  // namespace

InAppPurchaseManager::InAppPurchaseManager() { initData(); }

void InAppPurchaseManager::initData() {
    // Clearing first lets a repeated call rebuild the list instead of doubling it.
    packs_.clear();
    // The types count up from here while getPurchaseData() indexes from zero, so the two agree
    // only as long as this first enumerator is zero.
    int32_t type = PRODUCT_ITEM_TYPE_GOLD_20;
    for (const PackRow& row : kPacks)
        packs_.push_back(PurchaseData::create(row.productId, "$", row.gold, row.price,
                                              static_cast<PRODUCT_ITEM_TYPE>(type++)));
}

void InAppPurchaseManager::initialize() {
    HostInterface::setPurchaseHandler([](const HostInterface::PurchaseAnswer& answer) {
        // The manager is looked up when an answer arrives, so the handler holds no pointer of its
        // own.
        auto* flow = InAppPurchaseManager::getInstance();
        // A cancelled purchase takes the same path as a failed one.
        if (answer.outcome == HostInterface::Outcome::SUCCEEDED)
            flow->payStoreCallbackSuc(answer.productId, answer.orderId, answer.receipt);
        else
            flow->payStoreCallbackFail(answer.productId);
    });
    HostInterface::setPurchaseStepHandler(
        [](int step, const std::string& orderId, int status, const std::string& message) {
            BIInAppPurchaseModel::sendPurchaseBI(step, orderId, status, message);
        });
}

PurchaseData* InAppPurchaseManager::getPurchaseData(PRODUCT_ITEM_TYPE type) const {
    // A type outside the table gives null, which callers have to check. The pointer that is
    // returned otherwise still belongs to packs_.
    if (type < 0 || static_cast<size_t>(type) >= packs_.size()) return nullptr;
    return packs_[static_cast<size_t>(type)].get();
}

PurchaseData* InAppPurchaseManager::getPurchaseData(const std::string& productId) const {
    if (productId.empty()) return nullptr;
    for (const auto& pack : packs_)
        if (pack->getProductId() == productId) return pack.get();
    return nullptr;
}

void InAppPurchaseManager::showMask(bool show) {
    if (auto* opener = WindowOpener::getInstance("InAppPurchaseManager::showMask"))
        opener->showPurchaseMask(show);
}

void InAppPurchaseManager::openResult(const std::string& productId, bool granted) {
    if (auto* opener = WindowOpener::getInstance("InAppPurchaseManager::openResult"))
        opener->openPurchaseResult(productId, granted);
}

void InAppPurchaseManager::openPurchaseWindow(bool fromMapHud) {
    if (auto* opener = WindowOpener::getInstance("InAppPurchaseManager::openPurchaseWindow"))
        opener->openPurchaseWindow(fromMapHud);
}

void InAppPurchaseManager::requestOrderID(PRODUCT_ITEM_TYPE type) {
    // The counted reference is also captured by the callback below, which keeps the pack alive
    // until the server answers, even if the list is rebuilt meanwhile.
    RefPtr<PurchaseData> pack(getPurchaseData(type));
    if (!pack) return;
    // This check and the one above come before the mask is raised, so leaving here needs no
    // clean-up.
    if (PlatformInterface::getNetworkStatus() == "0") {
        GameAuxiliary::openNoConnectionWindow();
        return;
    }
    // From here the mask stays up until the flow ends: a failed order lowers it in
    // onRequestOrderIDCallback(), and a store answer in payStoreCallbackSuc() or
    // payStoreCallbackFail().
    showMask(true);
    RidazoredIvu::Order order;
    order.AppId = RidazoredIvu::CLIENT_APP_ID;
    order.Currency = ORDER_CURRENCY;
    RidazoredIvu::OrderItem item;
    item.ProductId = pack->getProductId();
    item.Price = RidazoredIvu::getPriceInCents(pack->getPrice());
    item.Quantity = 1;
    order.Items.push_back(item);
    order.Time = GameAuxiliary::getTimeInMilliseconds();
    // Reported before the request is sent, so the attempt is recorded even when the queue refuses
    // the message.
    InAppEventManager::sendInAppEvent("ACNewOrder", {{"Time", std::to_string(order.Time)},
                                                     {"AppId", "1"},
                                                     {"Currency", ORDER_CURRENCY},
                                                     {"Price", float2str(pack->getPrice() * 100.0f)},
                                                     {"Quantity", "1"},
                                                     {"ProductId", pack->getProductId()}});
    NetworkManager* queue = NetworkManager::getInstance();
    const bool sent =
        queue &&
        queue->sendMessage<RidazoredIvu::ACNewOrder>(
            order, [pack](bool success, const RidazoredIvu::OrderInfo& info, const std::string& error) {
                InAppPurchaseManager::getInstance()->onRequestOrderIDCallback(success, info, error, pack);
            });
    // A request that never leaves would leave the mask up for ever: it ends like a failed one.
    if (!sent) onRequestOrderIDCallback(false, {}, "the message queue is not ready", pack);
}

void InAppPurchaseManager::onRequestOrderIDCallback(bool success, const RidazoredIvu::OrderInfo& info,
                                                    const std::string& error,
                                                    const RefPtr<PurchaseData>& pack) {
    if (!pack) return;
    // Order number 0 counts as no order even if the call reports success. Nothing has been stored
    // at this point, so lowering the mask and showing the result is all there is to undo.
    if (!success || info.OrderId == 0) {
        engine::log("InAppPurchaseManager: no order for %s (%s)", pack->getProductId().c_str(),
                    error.c_str());
        showMask(false);
        openResult(pack->getProductId(), false);
        return;
    }
    const std::string orderId = std::to_string(info.OrderId);
    // Kept before the store sees it: whenever the store's success comes, even after a restart, it finds it.
    auto pending = getPendingOrders();
    // The list is read, extended and written back, so orders still waiting from earlier purchases
    // are kept. The mask stays up, because the store has yet to answer.
    pending[orderId] = pack->getProductId();
    setPendingOrders(pending);
    requestPayStore(pack->getProductId(), orderId);
}

void InAppPurchaseManager::requestPayStore(const std::string& productId, const std::string& orderId) {
    if (!PlatformInterfacePurchase::callPaySdkForPurchase(
            static_cast<int>(BIInAppPurchaseModel::getCurrPurchaseType()), productId, orderId)) {
        // Without a store nobody will ever answer; the player gets the cancel window instead of a stuck mask.
        payStoreCallbackFail(productId);
        return;
    }
    // Reported only once the store has accepted the hand-over; a refused one has returned above.
    BIInAppPurchaseModel::sendPurchaseBI(STEP_HANDED_TO_STORE, orderId, 0, "");
}

void InAppPurchaseManager::payStoreCallbackSuc(const std::string& productId, const std::string& orderId,
                                               const std::string& receipt) {
    showMask(false);
    // This test has to come first. A credited order has left the pending list, so the next check
    // would take it for an unknown one and send its receipt again.
    if (isOrderCredited(orderId)) {
        // The store said so twice (or again after a restart): the gold and the receipt went already.
        engine::log("InAppPurchaseManager: order %s was credited already; nothing granted", orderId.c_str());
        return;
    }
    auto pending = getPendingOrders();
    auto it = pending.find(orderId);
    // The product must match as well as the order: an order recorded for com.qel.gold_0.99 but
    // answered as com.qel.gold_99.99 grants nothing, rather than 2380 gold for the price of 20.
    if (it == pending.end() || it->second != productId) {
        // Not an order of ours for this product: no gold, but the payment service judges the receipt.
        engine::log("InAppPurchaseManager: order %s is not pending for %s; no gold granted", orderId.c_str(),
                    productId.c_str());
        // An order id that parses to 0 names no order to report, so its receipt is not sent.
        if (BIInAppPurchaseModel::parseOrderId(orderId) != 0) requestNotifyReceipt(orderId, receipt);
        return;
    }
    // The order leaves the pending list, is marked credited and the gold is stored in one transaction
    // (the gold report commits it), so no restart can credit it twice or lose it.
    DBUtils* db = DBUtils::getInstance();
    db->beginDB();
    // The iterator points into the local copy, so the stored list changes only with the write on
    // the next line.
    pending.erase(it);
    setPendingOrders(pending);
    addCreditedOrder(orderId);
    handlerPurchasedGold(productId, orderId);
    db->commitDB();
    // Sent after the local records are written, so the receipt message is not part of the
    // transaction.
    requestNotifyReceipt(orderId, receipt);
}

void InAppPurchaseManager::payStoreCallbackFail(const std::string& productId) {
    // Reached in two ways: from the store's failure or cancel answer, and directly from
    // requestPayStore() when the hand-over is refused. Either way the mask is still up.
    showMask(false);
    // The order stays pending: a store that completes it later still credits it once.
    openResult(productId, false);
}

bool InAppPurchaseManager::handlerPurchasedGold(const std::string& productId, const std::string& orderId) {
    // Amount and price come from the local table, not from the store's answer: com.qel.gold_4.99
    // adds 110 gold and reports a price of 4.99. An unknown product returns false before anything
    // is granted or reported.
    PurchaseData* pack = getPurchaseData(productId);
    if (!pack) return false;
    UserInfoManager::getInstance()->addUserGold(static_cast<unsigned>(pack->getGold()));
    BIInAppPurchaseModel::sendPurchaseBI(STEP_GOLD_GRANTED, orderId, 0, "");
    InAppEventManager::sendInAppPurchaseEvnet(pack->getPrice(),
                                              {{"Time", now()},
                                               {"ProductId", pack->getProductId()},
                                               {"CurrencyUnit", pack->getCurrencyUnit()},
                                               {"GoldNum", std::to_string(pack->getGold())}});
    openResult(productId, true);
    return true;
}

void InAppPurchaseManager::requestNotifyReceipt(const std::string& orderId, const std::string& receipt) {
    RidazoredIvu::PaidReceipt paid;
    paid.AppId = RidazoredIvu::CLIENT_APP_ID;
    // The service gets the order id as a number, while the analytics event below keeps the text
    // form.
    paid.OrderId = BIInAppPurchaseModel::parseOrderId(orderId);
    paid.Receipt = receipt;
    paid.Time = GameAuxiliary::getTimeInMilliseconds();
    NetworkManager* queue = NetworkManager::getInstance();
    // Only the message to the service depends on the queue being ready; the analytics event goes
    // out in either case.
    if (queue && queue->isReady())
        queue->postMessage<RidazoredIvu::ACPaid>(paid, NetworkManager::PRIORITY_HIGH);
    InAppEventManager::sendInAppEvent(
        "ACPaid",
        {{"Time", std::to_string(paid.Time)}, {"AppId", "1"}, {"OrderId", orderId}, {"Receipt", receipt}});
}

std::map<std::string, std::string> InAppPurchaseManager::getPendingOrders() const {
    std::map<std::string, std::string> orders;
    const std::string text = store()->getItem(KEY_PENDING_ORDERS);
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    // Text that does not parse or is not an object, empty text included, reads as no pending
    // orders. Members whose value is not a string are skipped. A stored entry looks like
    // "7001":"com.qel.gold_4.99", order id first.
    if (doc.HasParseError() || !doc.IsObject()) return orders;
    for (auto m = doc.MemberBegin(); m != doc.MemberEnd(); ++m)
        if (m->value.IsString()) orders[m->name.GetString()] = m->value.GetString();
    return orders;
}

// Replaces the stored list as a whole, so a caller has to start from getPendingOrders(); an order
// left out of the map is forgotten.
void InAppPurchaseManager::setPendingOrders(const std::map<std::string, std::string>& orders) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    for (const auto& [order, product] : orders) {
        w.Key(order.c_str(), static_cast<rapidjson::SizeType>(order.size()));
        w.String(product.c_str(), static_cast<rapidjson::SizeType>(product.size()));
    }
    w.EndObject();
    store()->setItem(KEY_PENDING_ORDERS, buffer.GetString());
}

bool InAppPurchaseManager::isOrderCredited(const std::string& orderId) const {
    const std::string text = store()->getItem(KEY_CREDITED_ORDERS);
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    // An unreadable list counts as empty, so the order is then judged by the pending list alone.
    if (doc.HasParseError() || !doc.IsArray()) return false;
    for (const auto& v : doc.GetArray())
        if (v.IsString() && orderId == v.GetString()) return true;
    return false;
}

void InAppPurchaseManager::addCreditedOrder(const std::string& orderId) {
    std::vector<std::string> ids;
    const std::string text = store()->getItem(KEY_CREDITED_ORDERS);
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    // If the stored text is no array, the list starts afresh with just the new id. Duplicates are
    // not looked for here, because payStoreCallbackSuc() has already asked isOrderCredited().
    if (!doc.HasParseError() && doc.IsArray())
        for (const auto& v : doc.GetArray())
            if (v.IsString()) ids.emplace_back(v.GetString());
    ids.push_back(orderId);
    // New ids are appended, so the oldest stand in front and are dropped first: with a limit of 3,
    // the list a, b, c, d becomes b, c, d. An order dropped here still earns no second gold,
    // because it left the pending list when it was credited.
    if (ids.size() > CREDITED_ORDERS_KEPT) ids.erase(ids.begin(), ids.end() - CREDITED_ORDERS_KEPT);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartArray();
    for (const auto& id : ids) w.String(id.c_str(), static_cast<rapidjson::SizeType>(id.size()));
    w.EndArray();
    store()->setItem(KEY_CREDITED_ORDERS, buffer.GetString());
}
