/// Analytics events: adds the seven keys every event carries (device, version, platform, account) and
/// hands the event to the host's analytics channel as one compact JSON object of texts in key order.
#pragma once

#include <map>
#include <string>

/// Static senders; main thread only.
class InAppEventManager {
public:
    /// One event's values, ordered by key.
    using EventMap = std::map<std::string, std::string>;

    /// Adds the common keys and sends the event; with no host nothing is sent and nothing added.
    static void sendInAppEvent(const std::string& name, EventMap map);
    /// The same for a purchase event with its price.
    static void sendInAppPurchaseEvnet(float price, EventMap map);
    /// Adds "deviceType", "clientVer", "platform", "deviceModel", "rootSts", "osVer" and "uid".
    static void addCustomUserInfo(EventMap& map);
    /// The map as a compact JSON object of string members in key order.
    static std::string toJson(const EventMap& map);
};
