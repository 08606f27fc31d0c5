/// The desktop and headless host services: device facts from the operating system with a device id
/// generated once and kept in the data directory, analytics events appended as JSON lines to
/// "<data-dir>/analytics.jsonl", mail and pages printed (and opened with xdg-open in a window), and a
/// simulated store and share service that ask in a small dialog of their own or, configured for tests,
/// answer by themselves after a short delay. The store's receipts are signed with the deployment's
/// receipt key, so the payment service can check them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "HostInterface.h"

namespace desktop {

/// How the desktop host behaves.
struct DesktopHostOptions {
    /// Where "device_id" and "analytics.jsonl" live (with its trailing slash).
    std::string dataDir;
    /// Hand mail and pages to xdg-open when it is installed (off when headless).
    bool openExternally = true;
    /// What the simulated store and share service answer by themselves; unset, a dialog of the host
    /// asks the player.
    std::optional<HostInterface::Outcome> storeAnswer;
    std::optional<HostInterface::Outcome> shareAnswer;
    /// Seconds of game time before they answer by themselves.
    float answerDelay = 0.5f;
    /// What getNetworkStatus reports ("0" plays offline).
    std::string networkStatus = "1";
};

/// Reads "succeed", "fail" or "cancel"; false for anything else.
bool parseOutcome(const std::string& text, HostInterface::Outcome& out);
/// Options for a data directory, with ZOVAVEZAD_STORE_ANSWER, ZOVAVEZAD_SHARE_ANSWER and
/// ZOVAVEZAD_NETWORK_STATUS applied from `env` (malformed values are logged and ignored).
DesktopHostOptions loadDesktopHostOptions(const std::string& dataDir, bool headless,
                                          const std::function<const char*(const char*)>& env);

/// One per process; install it with HostInterface::install.
class DesktopHost : public HostInterface {
public:
    explicit DesktopHost(DesktopHostOptions options);
    ~DesktopHost() override;

    std::string getDeviceText(DeviceText which) override;
    std::string getNetworkStatus() override { return options_.networkStatus; }
    std::string getCpuTime() override;
    std::string getAdvertisingInfo() override { return {}; }
    void sendEmail(const std::string& to, const std::string& subject, const std::string& body) override;
    void openUrl(const std::string& url) override;
    void purchaseProduct(int payMethod, const std::string& productId, const std::string& orderId) override;
    void shareContent(const std::string& link, const std::string& title, const std::string& description,
                      const std::string& picture, bool flag) override;
    void sendInAppEvent(const std::string& name, const std::string& json) override;
    void sendInAppPurchaseEvent(float price, const std::string& json) override;

    /// The device id kept in the data directory: read, or made and stored on first use.
    const std::string& getDeviceId();
    /// The path of the analytics file.
    std::string getAnalyticsPath() const { return options_.dataDir + "analytics.jsonl"; }
    /// "mailto:" with the recipient and the percent-encoded subject and body.
    static std::string buildMailtoUrl(const std::string& to, const std::string& subject,
                                      const std::string& body);

private:
    void appendAnalyticsLine(const std::string& line);
    void openExternally(const std::string& target);
    void runLater(const std::function<void()>& fn);

    DesktopHostOptions options_;
    std::string deviceId_;
    uint64_t nextTimer_ = 0;
};

}  // namespace desktop
