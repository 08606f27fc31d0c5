// Gold changes reach the message queue: "BLUpdGold" with the new balance, saved at high priority until
// the server takes it. The services point at a closed loopback port, so nothing leaves the machine.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "LivesFixture.h"
#include "NetworkManager.h"
#include "RidazoredIvu.h"
#include "SecureMapStorageUtils.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"

using zvtest::LivesTest;

namespace {

// Makes gold changes through the account object, then reads back what the message queue left in
// secure storage. The queue must be initialised before a change for a message to be saved. A saved
// message is found through a stored index, decoded from its raw bytes and compared with the
// expected name, time and balance. Refused or restored balances, and changes made before the queue
// is ready, must leave no message behind. Teardown waits for outstanding requests before it resets
// the queue that the tests share.
struct SavedMessage {
    std::string key;
    std::string name;
    RidazoredIvu::GoldBalance gold;
};

class GoldReportTest : public LivesTest {
protected:
    void SetUp() override {
        LivesTest::SetUp();
        for (auto service :
             {RidazoredIvu::SERVICE::GAME, RidazoredIvu::SERVICE::SIGN_ON, RidazoredIvu::SERVICE::PAYMENT})
            queue()->setServiceBaseUrl(service, "http://127.0.0.1:9/closed/");
    }
    void TearDown() override {
        // Requests are drained while the closed addresses are still set, so that late replies do
        // not reach a queue that has already been reset.
        settle();
        queue()->reset();
        for (auto service :
             {RidazoredIvu::SERVICE::GAME, RidazoredIvu::SERVICE::SIGN_ON, RidazoredIvu::SERVICE::PAYMENT})
            queue()->setServiceBaseUrl(service, "");
        LivesTest::TearDown();
    }
    static NetworkManager* queue() { return NetworkManager::getInstance(); }

    /// Runs frames until every request has come back (refused) and been handled.
    void settle() {
        auto* http = engine::HttpClient::getInstance();
        // The limit uses the steady clock because the wall clock is pinned by the fixture. After
        // 20 seconds the loop simply ends; it does not fail the test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while ((queue()->getInFlightCount() || http->getInFlightCount() || http->getPendingCount()) &&
               std::chrono::steady_clock::now() < deadline) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    /// Every message saved in the queue, decoded as a gold report.
    static std::vector<SavedMessage> saved() {
        std::vector<SavedMessage> out;
        auto* store = SecureMapStorageUtils::getInstance();
        rapidjson::Document index;
        // The index is a JSON object whose member values are the storage keys of the messages.
        // With nothing saved the text is empty, which is a parse error, so the result is an empty
        // list.
        index.Parse(store->getItem("key_msg_saved_info").c_str());
        if (index.HasParseError() || !index.IsObject()) return out;
        for (auto it = index.MemberBegin(); it != index.MemberEnd(); ++it) {
            SavedMessage m;
            m.key = it->value.GetString();
            const std::string body = store->getItem(m.key);
            QelSerDes_STL::MessageHeader header;
            RidazoredIvu::readMessage(RidazoredIvu::ByteVector(body.begin(), body.end()), header, m.gold);
            m.name = header.Name;
            out.push_back(m);
        }
        return out;
    }
};

TEST_F(GoldReportTest, EveryGoldChangeIsReportedWithTheNewBalance) {
    ASSERT_TRUE(queue()->initialize());
    storeGold("5");
    user()->addUserGold(110);
    user()->subtractGold(19);
    // No frame runs between the gold changes and this read, so both messages must already be in
    // storage when the calls return.
    auto messages = saved();
    ASSERT_EQ(messages.size(), 2u);
    std::vector<uint32_t> balances;
    for (const auto& m : messages) {
        EXPECT_EQ(m.name, "BLUpdGold");
        EXPECT_EQ(m.key.rfind("key_msg_saved_high_pri_", 0), 0u) << m.key;
        // Message time is in milliseconds, while the pinned start is in seconds.
        EXPECT_EQ(m.gold.Time, kStartSeconds * 1000);
        balances.push_back(m.gold.Balance);
    }
    // Sorting keeps the check independent of the index order. The balances are 5 + 110 = 115, then
    // 115 - 19 = 96.
    std::sort(balances.begin(), balances.end());
    EXPECT_EQ(balances, (std::vector<uint32_t>{96, 115}));
}

TEST_F(GoldReportTest, RestoredOrRefusedChangesAreNotReported) {
    ASSERT_TRUE(queue()->initialize());
    storeGold("5");
    // Restoring does change the balance, from 5 to 40, yet saves no message. Taking 41 from 40 is
    // then refused.
    user()->restoreCurUserGold(40);
    engine::AssertionCapture refused;
    user()->subtractGold(41);
    EXPECT_TRUE(refused.has("UserInfoManager::subtractGold"));
    EXPECT_TRUE(saved().empty());
}

TEST_F(GoldReportTest, NothingIsPostedBeforeTheQueueIsReady) {
    ASSERT_FALSE(queue()->isReady());
    storeGold("5");
    user()->addUserGold(110);
    // The change still applies locally, 5 + 110 = 115; only the report is left out.
    EXPECT_EQ(user()->getUserGold(), 115);
    EXPECT_EQ(SecureMapStorageUtils::getInstance()->getItem("key_msg_saved_info"), "");
}

}  // namespace
