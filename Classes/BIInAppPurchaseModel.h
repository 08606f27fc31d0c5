/// Reports the steps of a purchase ("BIPay") to the game server and to analytics.
#pragma once

#include <cstdint>
#include <string>

/// Static sender; main thread only.
class BIInAppPurchaseModel {
public:
    /// Posts "BIPay" (now, step, order id, method 1, status, message) at normal priority when the queue is
    /// ready, then sends the analytics event "BIPay" with the order id as given.
    static void sendPurchaseBI(int step, const std::string& orderId, int status, const std::string& message);
    /// The payment method of every purchase: the host's store.
    static uint32_t getCurrPurchaseType() { return 1; }
    /// An order id text as a number; 0 when it is not one.
    static uint64_t parseOrderId(const std::string& orderId);
};
