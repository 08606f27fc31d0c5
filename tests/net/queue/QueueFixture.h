// Fixture of the message-queue tests: a fresh protected store in a temporary writable folder, the
// manager pointed at the shared devserver and initialised, and helpers to read the saved queue.
#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../NetTestSupport.h"
#include "GlobalManager.h"
#include "NetworkManager.h"
#include "SecureMapStorageUtils.h"
#include "engine/util/WallClock.h"
#include "support/HeadlessApp.h"
#include "support/StubHost.h"

namespace queuetest {

using RidazoredIvu::SERVICE;

class QueueTest : public zvtest::HeadlessTest {
public:
    void SetUp() override {
        zvtest::HeadlessTest::SetUp();
        SecureMapStorageUtils::destroyInstance();  // the store opens again in this test's folder
        server().reset();
        nm()->reset();
        pointAt(server());
        host_ = std::make_unique<zvtest::StubHost>();
        host_->texts[HostInterface::DeviceText::VENDOR_ID] = "queue-test-device";
        token_ = nettest::signOnDirectly(server(), "queue-fixture-device");
        ASSERT_FALSE(token_.empty());
        // Game messages need a token; setting it here leaves the message ids untouched.
        setItem("key_user_bearer_token", token_);
        nm()->setSignOnListener(GlobalManager::onTokenRefreshed);
        ASSERT_TRUE(nm()->initialize());
    }

    void TearDown() override {
        server().clearFaults();
        nettest::pumpUntilIdle(30);
        nm()->reset();
        host_.reset();
        SecureMapStorageUtils::destroyInstance();
        zvtest::HeadlessTest::TearDown();
    }

    static NetworkManager* nm() { return NetworkManager::getInstance(); }
    static nettest::DevServer& server() { return nettest::sharedServer(); }

    // Takes the server as a parameter so that a test can move the manager to a devserver other
    // than the shared one.
    static void pointAt(nettest::DevServer& s) {
        nm()->setServiceBaseUrl(SERVICE::GAME, s.gameUrl());
        nm()->setServiceBaseUrl(SERVICE::SIGN_ON, s.signOnUrl());
        nm()->setServiceBaseUrl(SERVICE::PAYMENT, s.payUrl());
    }

    static std::string item(const std::string& key) {
        return SecureMapStorageUtils::getInstance()->getItem(key);
    }
    static void setItem(const std::string& key, const std::string& value) {
        SecureMapStorageUtils::getInstance()->setItem(key, value);
    }
    static int64_t savedSize() { return std::atoll(item("key_msg_saved_size").c_str()); }

    /// The saved-message index as member name → storage key.
    static std::map<std::string, std::string> index() {
        // Text that does not parse or is not an object gives an empty map, the same as an index
        // without members. A value that is not a string shows up as "?", so a comparison with a
        // real key fails instead of the read.
        std::map<std::string, std::string> out;
        rapidjson::Document doc;
        std::string text = item("key_msg_saved_info");
        doc.Parse(text.c_str());
        if (doc.HasParseError() || !doc.IsObject()) return out;
        for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it)
            out[it->name.GetString()] = it->value.IsString() ? it->value.GetString() : "?";
        return out;
    }

    /// Every request answered and handled.
    static bool settle(double seconds = 15) {
        // Unlike pumpUntilIdle, this also waits for the manager's own in-flight count. All three
        // counts must be zero in the same round, because a completion may send the next request.
        // Returns false on timeout, so callers should check it.
        return nettest::pumpUntil(
            [] {
                auto* http = engine::HttpClient::getInstance();
                return nm()->getInFlightCount() == 0 && http->getInFlightCount() == 0 &&
                       http->getPendingCount() == 0;
            },
            seconds);
    }

    static void postSleep() {
        nm()->postMessage<RidazoredIvu::BIAppSleep>({1450000000000}, NetworkManager::PRIORITY_NORMAL);
    }

    /// The recorded messages' ids (as the server saw them) of a name with status 200.
    static std::vector<uint64_t> acknowledgedIds(const std::string& name = {}) {
        // Ids keep the order of the server's list and are not made unique, so a message
        // acknowledged twice appears twice.
        std::vector<uint64_t> ids;
        auto doc = server().messages(name);
        if (!doc.HasMember("messages")) return ids;
        for (const auto& m : doc["messages"].GetArray())
            if (m["status"].GetInt() == 200) ids.push_back(m["msg_id"].GetUint64());
        return ids;
    }

    /// The analytics events that reached the host.
    const std::vector<zvtest::StubHost::Event>& events() const { return host_->events; }

    std::unique_ptr<zvtest::StubHost> host_;
    std::string token_;
};

}  // namespace queuetest
