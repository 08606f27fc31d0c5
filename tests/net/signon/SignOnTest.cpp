// Sign-on and the returning player's download against the devserver: a first start without network,
// the sign-on at the next foreground with nothing lost, a new account that downloads nothing, a new
// installation of a known device that restores its results and gold once, unreadable sign-on answers,
// and the ranges a restored result and balance must keep.
#include <climits>

#include "AppDelegate.h"
#include "SignOnFixture.h"
#include "UserInfoManager.h"
#include "WorldManager.h"
#include "engine/app/Director.h"
#include "engine/event/EventDispatcher.h"

namespace signontest {
namespace {

using namespace RidazoredIvu;

const rapidjson::Value* accountOf(const rapidjson::Document& doc, const std::string& userId) {
    if (!doc.IsObject() || !doc.HasMember("accounts")) return nullptr;
    for (const auto& a : doc["accounts"].GetArray())
        if (std::to_string(a["user_id"].GetInt64()) == userId) return &a;
    return nullptr;
}

PlayResult won(int level, uint16_t moves, uint8_t trees, uint16_t score) {
    return PlayResult{level, 1000u + static_cast<uint64_t>(level), 1, 1450000000000, 60000, moves, trees,
                      score};
}

TEST_F(SignOnTest, FirstStartWithoutNetworkPlaysOnThenSignsOnAtTheNextForegroundAndLosesNothing) {
    offline();
    ASSERT_TRUE(gm()->initialize());
    ASSERT_TRUE(settle());
    EXPECT_TRUE(gm()->isInitialized());
    EXPECT_FALSE(gm()->isRegistering());
    EXPECT_EQ(item("user_id"), "0");
    EXPECT_EQ(server().count("SODevLogin"), 0u);

    // Played before any account exists: the reports wait in the queue.
    UserInfoManager::getInstance()->addUserGold(30);
    nm()->postMessage<BLUpdLevel>(won(2, 90, 3, 800), NetworkManager::PRIORITY_HIGH);
    ASSERT_TRUE(settle());
    EXPECT_EQ(server().count("BLUpdGold"), 0u);

    online();
    AppDelegate app;
    app.applicationWillEnterForeground();
    ASSERT_TRUE(settle());
    const std::string userId = item("user_id");
    ASSERT_NE(userId, "0");
    EXPECT_EQ(item("user_info_updated"), "true");
    EXPECT_EQ(engine::SettingsStore::getInstance()->getStringForKey("user_id"), userId);
    EXPECT_EQ(server().count("BLGetUser"), 0u);  // a new account has nothing to download
    auto installs = server().getJson("/__installs");
    ASSERT_EQ(installs["installs"].Size(), 1u);
    EXPECT_STREQ(installs["installs"][0]["uid"].GetString(), userId.c_str());
    EXPECT_STREQ(installs["installs"][0]["ukey"].GetString(), "ZVTESTTRACKINGKEY001");

    advance(60.5f);  // the resend timer delivers what waited, now with the token
    ASSERT_TRUE(settle());
    EXPECT_EQ(item("key_msg_saved_info"), "{}");
    EXPECT_EQ(server().count("BLUpdGold", 200), 1u);
    EXPECT_EQ(server().count("BLUpdLevel", 200), 1u);
    EXPECT_EQ(server().count("BIAppWake", 200), 1u);
    auto doc = accounts();
    const rapidjson::Value* account = accountOf(doc, userId);
    ASSERT_NE(account, nullptr);
    EXPECT_EQ((*account)["gold"].GetUint(), 30u);
    ASSERT_EQ((*account)["levels"].Size(), 1u);
    EXPECT_EQ((*account)["levels"][0]["level"].GetInt(), 2);
}

TEST_F(SignOnTest, KnownDeviceOnANewInstallationRestoresItsResultsAndGoldOnce) {
    ASSERT_TRUE(gm()->initialize());
    ASSERT_TRUE(settle());
    const std::string userId = item("user_id");
    ASSERT_NE(userId, "0");
    const int maxLevel = 100 * WorldManager::getInstance()->getWorldCount();
    UserInfoManager::getInstance()->addUserGold(250);
    for (const PlayResult& r : {won(3, 88, 2, 1200), won(7, 70, 3, 1500), won(0, 50, 2, 100),
                                won(maxLevel + 1, 50, 1, 100), won(5, 60, 0, 300), won(6, 60, 5, 300)})
        nm()->postMessage<BLUpdLevel>(r, NetworkManager::PRIORITY_HIGH);
    ASSERT_TRUE(settle());
    ASSERT_EQ(server().count("BLUpdLevel", 200), 6u);

    reinstall();
    int announced = 0;
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->addCustomEventListener("event_user_info_updated", [&](engine::EventCustom*) { ++announced; });
    ASSERT_TRUE(gm()->initialize());
    ASSERT_TRUE(settle());
    EXPECT_EQ(item("user_id"), userId);  // the device's own account, not a fresh one
    EXPECT_EQ(server().count("BLGetUser", 200), 1u);
    EXPECT_EQ(item("user_info_updated"), "true");
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(UserInfoManager::getInstance()->getUserGold(), 250);
    struct Expected {
        int level;
        bool stored;
        int moves, score, stars;
    };
    const Expected expected[] = {{3, true, 88, 1200, 2},         {7, true, 70, 1500, 3}, {0, false, 0, 0, 0},
                                 {maxLevel + 1, false, 0, 0, 0}, {5, false, 0, 0, 0},    {6, false, 0, 0, 0}};
    for (const Expected& e : expected) {
        LevelResult r;
        r.level = e.level;
        ASSERT_EQ(LevelManager::getInstance()->getLevelResult(r), e.stored) << "level " << e.level;
        if (!e.stored) continue;
        EXPECT_EQ(r.moves, e.moves);
        EXPECT_EQ(r.score, e.score);
        EXPECT_EQ(r.stars, e.stars);
        EXPECT_TRUE(r.win);
    }
    // The counter went on from the server's highest id: a new message never repeats an old id.
    auto doc = accounts();
    const rapidjson::Value* account = accountOf(doc, userId);
    ASSERT_NE(account, nullptr);
    EXPECT_GE(std::stoull(item("key_msg_id")), (*account)["last_msg_id"].GetUint64());

    AppDelegate app;
    for (int i = 0; i < 2; ++i) {
        app.applicationDidEnterBackground();
        app.applicationWillEnterForeground();
        ASSERT_TRUE(settle());
    }
    EXPECT_EQ(server().count("SODevLogin"), 2u);  // the first installation's and the second's
    EXPECT_EQ(server().count("BLGetUser"), 1u);
    EXPECT_EQ(announced, 1);
    dispatcher->removeCustomEventListeners("event_user_info_updated");
}

TEST_F(SignOnTest, UnreadableOrFailedSignOnAnswersLeaveTheDeviceSignedOffUntilTheNextTry) {
    const char* faults[] = {
        R"({"service":"signon","body":"xA"})",  // a 200 whose record stops after the account number
        R"({"service":"signon","truncate":3})",
        R"({"service":"signon","status":500})",
        R"({"service":"signon","drop":true})",
    };
    for (const char* fault : faults) {
        reinstall();
        ASSERT_TRUE(server().addFault(fault));
        ASSERT_TRUE(gm()->initialize()) << fault;
        ASSERT_TRUE(settle());
        EXPECT_EQ(item("user_id"), "0") << fault;
        EXPECT_EQ(item("key_user_bearer_token"), "") << fault;
        EXPECT_EQ(item("user_info_updated"), "") << fault;
        EXPECT_FALSE(gm()->isRegistering()) << fault;
        server().clearFaults();
        gm()->registerUserWithServer();  // the next return to the foreground
        ASSERT_TRUE(settle());
        EXPECT_NE(item("user_id"), "0") << fault;
        EXPECT_FALSE(item("key_user_bearer_token").empty()) << fault;
    }
}

TEST_F(SignOnTest, UnreadableUserDataAnswerChangesNothing) {
    ASSERT_TRUE(gm()->initialize());
    ASSERT_TRUE(settle());
    reinstall();
    ASSERT_TRUE(server().addFault(R"({"service":"game","name":"BLGetUser","truncate":1})"));
    ASSERT_TRUE(gm()->initialize());
    ASSERT_TRUE(settle());
    EXPECT_EQ(server().count("BLGetUser"), 1u);
    EXPECT_FALSE(gm()->isUpdating());
    EXPECT_EQ(item("user_info_updated"), "");
    gm()->registerUserWithServer();  // tried again at the next foreground
    ASSERT_TRUE(settle());
    EXPECT_EQ(item("user_info_updated"), "true");
    EXPECT_EQ(server().count("BLGetUser"), 2u);
}

TEST_F(SignOnTest, RestoredBalanceKeepsToTheRangeOfABalance) {
    struct Case {
        uint64_t wire;
        int gold;
    };
    const Case cases[] = {
        {40, 40},
        {static_cast<uint64_t>(-3), 0},                    // a negative balance, sign-extended
        {static_cast<uint64_t>(UINT32_MAX) + 5, INT_MAX},  // beyond the largest: the largest
    };
    for (const Case& c : cases) {
        reinstall();
        UserInfo info;
        info.Balance = c.wire;
        gm()->onUserInfoAnswer(true, info);
        EXPECT_EQ(UserInfoManager::getInstance()->getUserGold(), c.gold) << c.wire;
        EXPECT_EQ(item("user_hard_currency"), std::to_string(UserInfoManager::clampRestoredGold(c.wire)));
    }
    EXPECT_EQ(UserInfoManager::clampRestoredGold(static_cast<uint64_t>(UINT32_MAX) + 5), UINT32_MAX);
}

}  // namespace
}  // namespace signontest
