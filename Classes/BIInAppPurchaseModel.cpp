/*
 * Builds one purchase record and feeds two reports from it, so the server message and the
 * analytics event agree on time and payment method.
 */
#include "BIInAppPurchaseModel.h"

#include <cerrno>
#include <cstdlib>

#include "GameAuxiliary.h"
#include "InAppEventManager.h"
#include "NetworkManager.h"

uint64_t BIInAppPurchaseModel::parseOrderId(const std::string& orderId) {
    // strtoull by itself would skip leading blanks, take a sign and stop at a letter; the digit
    // check makes "-1" and "12a" give 0 instead.
    if (orderId.empty() || orderId.find_first_not_of("0123456789") != std::string::npos) return 0;
    // strtoull leaves errno alone on success, so a stale ERANGE is cleared first.
    // 18446744073709551616, one above the 64-bit maximum, then gives 0.
    errno = 0;
    const unsigned long long value = std::strtoull(orderId.c_str(), nullptr, 10);
    return errno == ERANGE ? 0 : static_cast<uint64_t>(value);
}

void BIInAppPurchaseModel::sendPurchaseBI(int step, const std::string& orderId, int status,
                                          const std::string& message) {
    RidazoredIvu::PayStep record;
    record.Time = GameAuxiliary::getTimeInMilliseconds();
    record.Step = static_cast<uint32_t>(step);
    record.OrderId = parseOrderId(orderId);
    record.MethodToPay = getCurrPurchaseType();
    record.setSdkStatus(status);
    record.SdkMessage = message;
    NetworkManager* queue = NetworkManager::getInstance();
    // Without a ready queue the record is not kept for later; the event below still goes out.
    if (queue && queue->isReady())
        queue->postMessage<RidazoredIvu::BIPay>(record, NetworkManager::PRIORITY_NORMAL);
    InAppEventManager::sendInAppEvent("BIPay", {{"Time", std::to_string(record.Time)},
                                                {"MethodToPay", std::to_string(record.MethodToPay)},
                                                {"OrderId", orderId},
                                                {"SdkMessage", message},
                                                {"SdkStatus", std::to_string(status)},
                                                {"Step", std::to_string(step)}});
}
