/// Hands a store purchase to the host; the answer comes back through HostInterface's purchase handler.
#pragma once

#include <string>

/// Static call into the host; main thread only.
class PlatformInterfacePurchase {
public:
    /// Starts the host's store for a product and order (payment method 1); false with no host.
    static bool callPaySdkForPurchase(int payMethod, const std::string& productId,
                                      const std::string& orderId);
};
