// A host for tests: device texts the test chooses, and every call recorded (analytics events parsed
// back into maps, so a test sees exactly what reached the host).
#pragma once

#include <rapidjson/document.h>

#include <map>
#include <string>
#include <vector>

#include "HostInterface.h"

namespace zvtest {

/// Installs itself on construction and removes itself on destruction.
class StubHost : public HostInterface {
public:
    /// One analytics event as the host received it.
    struct Event {
        std::string name;
        std::string json;
        std::map<std::string, std::string> values;  ///< empty when the JSON was not an object of texts
        size_t memberCount = 0;
    };

    StubHost() {
        texts[DeviceText::VENDOR_ID] = "stub-vendor-id";
        texts[DeviceText::LOCAL] = "en_US";
        texts[DeviceText::LANGUAGE] = "en";
        texts[DeviceText::DEVICE_MODEL] = "TestPhone";
        texts[DeviceText::OS_VERSION] = "14";
        texts[DeviceText::MCC] = "262";
        texts[DeviceText::MNC] = "01";
        HostInterface::install(this);
    }
    ~StubHost() override {
        if (HostInterface::get() == this) HostInterface::install(nullptr);
    }

    std::string getDeviceText(DeviceText which) override {
        auto it = texts.find(which);
        return it == texts.end() ? std::string() : it->second;
    }
    std::string getNetworkStatus() override { return networkStatus; }
    std::string getCpuTime() override { return "42"; }
    std::string getAdvertisingInfo() override { return advertisingId; }
    void sendEmail(const std::string& to, const std::string& subject, const std::string& body) override {
        calls.push_back("mail " + to + " " + subject + " " + body);
    }
    void openUrl(const std::string& url) override { calls.push_back("open " + url); }
    void purchaseProduct(int method, const std::string& productId, const std::string& orderId) override {
        calls.push_back("purchase " + std::to_string(method) + " " + productId + " " + orderId);
    }
    void shareContent(const std::string& link, const std::string&, const std::string&, const std::string&,
                      bool) override {
        calls.push_back("share " + link);
    }
    void sendInAppEvent(const std::string& name, const std::string& json) override {
        Event event;
        event.name = name;
        event.json = json;
        rapidjson::Document doc;
        doc.Parse(json.c_str());
        if (!doc.HasParseError() && doc.IsObject()) {
            for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
                ++event.memberCount;
                if (it->value.IsString()) event.values[it->name.GetString()] = it->value.GetString();
            }
        }
        events.push_back(event);
    }
    void sendInAppPurchaseEvent(float price, const std::string& json) override {
        sendInAppEvent("purchase " + std::to_string(price), json);
    }

    /// Events of one name, in the order they arrived.
    std::vector<Event> eventsNamed(const std::string& name) const {
        std::vector<Event> out;
        for (const Event& e : events)
            if (e.name == name) out.push_back(e);
        return out;
    }

    std::map<DeviceText, std::string> texts;
    std::string networkStatus = "1";
    std::string advertisingId = "stub-advertising-id";
    std::vector<Event> events;
    std::vector<std::string> calls;
};

}  // namespace zvtest
