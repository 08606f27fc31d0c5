/*
 * Completes an event's values with the common keys, turns them into JSON and passes them to the
 * installed host. The senders take the map by value, so the caller's own map stays unchanged.
 * Common keys are assigned, not merely inserted, so they replace a caller's value of the same
 * name.
 */
#include "InAppEventManager.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>

#include "BuildSettings.h"
#include "DeviceInfo.h"
#include "HostInterface.h"
#include "SecureMapStorageUtils.h"

void InAppEventManager::sendInAppEvent(const std::string& name, EventMap map) {
    HostInterface* host = HostInterface::get();
    if (!host) return;
    addCustomUserInfo(map);
    host->sendInAppEvent(name, toJson(map));
}

void InAppEventManager::sendInAppPurchaseEvnet(float price, EventMap map) {
    HostInterface* host = HostInterface::get();
    if (!host) return;
    addCustomUserInfo(map);
    host->sendInAppPurchaseEvent(price, toJson(map));
}

void InAppEventManager::addCustomUserInfo(EventMap& map) {
    char platform[16];
    // "C" and the longest 32-bit number take 12 characters, so 16 bytes are enough; platform 3
    // would give "C3".
    std::snprintf(platform, sizeof platform, "C%d", build_settings::kPlatform);
    map["deviceType"] = "ANDROID";
    map["clientVer"] = build_settings::kVersion;
    map["platform"] = platform;
    map["deviceModel"] = DeviceInfo::getDeviceModel();
    map["rootSts"] = DeviceInfo::isJailbroken() ? "root" : "stock";
    map["osVer"] = DeviceInfo::getOSVersion();
    // The account values' "user_id", read from the store itself (the account values report through this
    // manager, so they cannot be asked).
    auto* store = SecureMapStorageUtils::getInstance();
    // The key is set even without a store, with an empty value, so the event keeps its shape.
    map["uid"] = store ? store->getItem("user_id") : std::string();
}

std::string InAppEventManager::toJson(const EventMap& map) {
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buf);
    writer.StartObject();
    for (const auto& [key, value] : map) {
        // The lengths are passed explicitly and the writer escapes quotes, so a value that is
        // itself JSON stays one string member.
        writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
        writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
    }
    writer.EndObject();
    return std::string(buf.GetString(), buf.GetSize());
}
