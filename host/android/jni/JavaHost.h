/// The Android host services: every HostInterface call becomes a call of the host application's static
/// Java method (JavaMethods), made from the game's main thread.
#pragma once

#include "HostInterface.h"
#include "JavaMethods.h"

namespace android_host {

/// Installed with HostInterface::install while the game runs inside a Java host.
class JavaHost : public HostInterface {
public:
    std::string getDeviceText(DeviceText which) override;
    std::string getNetworkStatus() override { return callText(JavaCall::NETWORK_STATUS); }
    std::string getCpuTime() override { return callText(JavaCall::CPU_TIME); }
    std::string getAdvertisingInfo() override { return callText(JavaCall::ADVERTISING_INFO); }
    void sendEmail(const std::string& to, const std::string& subject, const std::string& body) override;
    void openUrl(const std::string& url) override;
    void purchaseProduct(int payMethod, const std::string& productId, const std::string& orderId) override;
    void shareContent(const std::string& link, const std::string& title, const std::string& description,
                      const std::string& picture, bool flag) override;
    void sendInAppEvent(const std::string& name, const std::string& json) override;
    void sendInAppPurchaseEvent(float price, const std::string& json) override;

    /// A String-returning method's text; empty when the method is missing, returns null or throws.
    static std::string callText(JavaCall call);
};

}  // namespace android_host
