/// The one interface through which the game reaches the application that hosts it: device facts,
/// network status, CPU time, e-mail, web pages, the store, sharing and the analytics channel. The
/// desktop, headless and Android hosts each install one; with none installed every call is a no-op
/// and every text is empty.
#pragma once

#include <functional>
#include <string>

/// Implemented by each host; the game calls it on the main thread only.
class HostInterface {
public:
    /// The device texts a host can be asked for.
    enum class DeviceText {
        VENDOR_ID,
        IMEI,
        MCC,
        MNC,
        ICCID,
        TEL,
        LOCAL,
        LANGUAGE,
        DEVICE_MODEL,
        OS_VERSION,
    };
    /// How a store purchase or a share ended.
    enum class Outcome { SUCCEEDED, FAILED, CANCELLED };
    /// The store's answer to a purchase: product, order, receipt (empty unless it succeeded).
    struct PurchaseAnswer {
        Outcome outcome = Outcome::FAILED;
        std::string productId;
        std::string orderId;
        std::string receipt;
    };
    /// Where the host's answers go; the purchase and sharing flows set them.
    using PurchaseHandler = std::function<void(const PurchaseAnswer&)>;
    /// Share results: 100 for success, otherwise the service's code.
    using ShareHandler = std::function<void(int code)>;
    /// The store's own progress reports for an order: step, order id, status, message.
    using PurchaseStepHandler =
        std::function<void(int step, const std::string& orderId, int status, const std::string& message)>;

    virtual ~HostInterface() = default;

    /// One device text; empty when the host does not know it.
    virtual std::string getDeviceText(DeviceText which) = 0;
    /// Decimal text; "0" means offline.
    virtual std::string getNetworkStatus() = 0;
    /// The process's CPU time as decimal text.
    virtual std::string getCpuTime() = 0;
    /// The advertising identifier; empty when there is none.
    virtual std::string getAdvertisingInfo() = 0;
    /// Opens a mail to the recipient with a subject and a body.
    virtual void sendEmail(const std::string& to, const std::string& subject, const std::string& body) = 0;
    /// Opens a web or store page.
    virtual void openUrl(const std::string& url) = 0;
    /// Starts a store purchase; the answer arrives later through the purchase handler.
    virtual void purchaseProduct(int payMethod, const std::string& productId, const std::string& orderId) = 0;
    /// Shares a link; the result arrives later through the share handler.
    virtual void shareContent(const std::string& link, const std::string& title,
                              const std::string& description, const std::string& picture, bool flag) = 0;
    /// Hands one analytics event (a name and a compact JSON object of texts) to the analytics channel.
    virtual void sendInAppEvent(const std::string& name, const std::string& json) = 0;
    /// The same for a purchase event that carries a price.
    virtual void sendInAppPurchaseEvent(float price, const std::string& json) = 0;

    /// Installs the host (null removes it); the host outlives its installation.
    static void install(HostInterface* host);
    /// The installed host, or null.
    static HostInterface* get();

    /// Receives the store's answers; the host calls deliverPurchase on the main thread.
    static void setPurchaseHandler(PurchaseHandler handler);
    static void deliverPurchase(const PurchaseAnswer& answer);
    /// Receives share results; the host calls deliverShare on the main thread.
    static void setShareHandler(ShareHandler handler);
    static void deliverShare(int code);
    /// Receives the store's progress reports; the host calls deliverPurchaseStep on the main thread.
    static void setPurchaseStepHandler(PurchaseStepHandler handler);
    static void deliverPurchaseStep(int step, const std::string& orderId, int status,
                                    const std::string& message);
};
