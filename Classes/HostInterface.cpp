/*
 * Holds the installed host and one handler slot each for purchases, shares and store steps, all
 * shared by the whole process. A deliver call passes the host's answer straight to the handler in
 * its slot. Setting a handler replaces the one before it, and an empty one clears the slot. An
 * answer that finds its slot empty is logged and dropped, not queued, so a flow has to set its
 * handler before the host starts delivering.
 */
#include "HostInterface.h"

#include "engine/core/Log.h"

namespace {
HostInterface* s_host = nullptr;

// The function-local static is built on first use, so a handler can be set even while other
// globals are still being initialised. Returning a reference lets the setter and the deliver
// method work on the same slot.
HostInterface::PurchaseHandler& purchaseHandler() {
    static HostInterface::PurchaseHandler handler;
    return handler;
}

HostInterface::ShareHandler& shareHandler() {
    static HostInterface::ShareHandler handler;
    return handler;
}

HostInterface::PurchaseStepHandler& purchaseStepHandler() {
    static HostInterface::PurchaseStepHandler handler;
    return handler;
}
}  // namespace

void HostInterface::install(HostInterface* host) { s_host = host; }

HostInterface* HostInterface::get() { return s_host; }

void HostInterface::setPurchaseHandler(PurchaseHandler handler) { purchaseHandler() = std::move(handler); }

void HostInterface::deliverPurchase(const PurchaseAnswer& answer) {
    if (purchaseHandler())
        purchaseHandler()(answer);
    else
        engine::log("HostInterface: a store answer for %s arrived with no purchase flow listening",
                    answer.productId.c_str());
}

void HostInterface::setShareHandler(ShareHandler handler) { shareHandler() = std::move(handler); }

void HostInterface::deliverShare(int code) {
    if (shareHandler())
        shareHandler()(code);
    else
        engine::log("HostInterface: a share result (%d) arrived with no sharing flow listening", code);
}

void HostInterface::setPurchaseStepHandler(PurchaseStepHandler handler) {
    purchaseStepHandler() = std::move(handler);
}

void HostInterface::deliverPurchaseStep(int step, const std::string& orderId, int status,
                                        const std::string& message) {
    if (purchaseStepHandler())
        purchaseStepHandler()(step, orderId, status, message);
    else
        engine::log("HostInterface: store step %d of order %s arrived with no purchase flow listening", step,
                    orderId.c_str());
}
