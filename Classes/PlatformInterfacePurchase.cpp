/*
 * Passes a purchase on to the host if there is one; a true result means the request was handed
 * over, not that payment succeeded.
 */
#include "PlatformInterfacePurchase.h"

#include "HostInterface.h"
#include "engine/core/Log.h"

bool PlatformInterfacePurchase::callPaySdkForPurchase(int payMethod, const std::string& productId,
                                                      const std::string& orderId) {
    HostInterface* host = HostInterface::get();
    if (!host) {
        engine::log("PlatformInterfacePurchase: no store host for %s", productId.c_str());
        return false;
    }
    host->purchaseProduct(payMethod, productId, orderId);
    return true;
}
