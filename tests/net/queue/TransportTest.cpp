// The queue's conversation with the servers: answers of questions, headers, token refresh spacing,
// delay statistics, the resend timer against messages in flight, a long normal run without repeats,
// and delivery after the process was killed before the answer.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include "QueueFixture.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"
#include "engine/util/Base64.h"

namespace queuetest {
namespace {

using namespace RidazoredIvu;

// What a sign-on callback delivered. The call count tells a callback that ran twice, or not at
// all, from one that ran once and reported failure.
struct Login {
    int calls = 0;
    bool success = false;
    LoginResult result;
    std::string error;
};

Login signOn(const std::string& device) {
    Login login;
    DeviceIdInfo info;
    info.OpenId = device;
    info.Time = 1450000000000;
    NetworkManager::getInstance()->sendMessage<SODevLogin>(
        info, [&login](bool ok, const LoginResult& r, const std::string& error) {
            ++login.calls;
            login.success = ok;
            login.result = r;
            login.error = error;
        });
    // The callback writes into the local record by reference, so its answer has to be handled
    // before the function returns. EXPECT is used because a gtest ASSERT cannot leave a function
    // that returns a value.
    EXPECT_TRUE(QueueTest::settle());
    return login;
}

TEST_F(QueueTest, SignOnCreatesThenFindsTheAccountAndSavesNothing) {
    Login first = signOn("device-A");
    ASSERT_EQ(first.calls, 1);
    EXPECT_TRUE(first.success) << first.error;
    EXPECT_EQ(first.result.AccountState, ACCOUNT_STATE_NEW);
    EXPECT_GT(first.result.UserId, 0u);
    EXPECT_FALSE(first.result.Token.empty());
    Login again = signOn("device-A");
    EXPECT_EQ(again.result.AccountState, ACCOUNT_STATE_EXISTING);
    EXPECT_EQ(again.result.UserId, first.result.UserId);
    EXPECT_NE(again.result.Token, first.result.Token);  // a new sign-on replaces the token
    // Questions sent with sendMessage() take ids from the same counter as posted messages, hence
    // the "2" below, but they leave no entry in the index.
    EXPECT_EQ(index(), (std::map<std::string, std::string>{}));
    EXPECT_EQ(item("key_msg_id"), "2");
}

TEST_F(QueueTest, UserDataAndOrderAnswersCarryWhatTheServerKeeps) {
    Login login = signOn("device-B");
    nm()->setBearerToken(login.result.Token);
    nm()->postMessage<BLUpdGold>({250, 1450000000000}, NetworkManager::PRIORITY_HIGH);
    nm()->postMessage<BLUpdLevel>({3, 1003, 2, 1450000000000, 60000, 88, 2, 1200},
                                  NetworkManager::PRIORITY_HIGH);
    ASSERT_TRUE(settle());

    int calls = 0;
    UserInfo info;
    nm()->sendMessage<BLGetUser>({1450000000000}, [&](bool ok, const UserInfo& r, const std::string&) {
        ++calls;
        EXPECT_TRUE(ok);
        info = r;
    });
    ASSERT_TRUE(settle());
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(info.LastMsgId, 4u);  // sign-on, gold, level and this question
    EXPECT_EQ(info.Balance, 250u);
    ASSERT_EQ(info.Levels.size(), 1u);
    EXPECT_EQ(info.Levels[0], (PlayResult{3, 1003, 2, 1450000000000, 60000, 88, 2, 1200}));

    OrderInfo order;
    Order request;
    request.Items.push_back({"gold_1", getPriceInCents(4.99f), 1});
    nm()->sendMessage<ACNewOrder>(request, [&](bool ok, const OrderInfo& r, const std::string&) {
        EXPECT_TRUE(ok);
        order = r;
    });
    ASSERT_TRUE(settle());
    EXPECT_GT(order.OrderId, 0u);
    EXPECT_EQ(server().count("ACNewOrder", 200), 1u);
}

TEST_F(QueueTest, FailedQuestionGetsFalseAndAnEmptyRecordOnce) {
    struct Case {
        const char* fault;
        bool errorText;
    };
    // A 500 is still an answer, so the callback gets no error text; a connection dropped without
    // an answer brings one. The drop is set for two requests, so an attempt repeated below the
    // queue would meet it too.
    const Case cases[] = {
        {R"({"service":"signon","status":500})", false},
        {R"({"service":"signon","drop":true,"times":2})", true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(server().addFault(c.fault));
        Login login = signOn("device-C");
        EXPECT_EQ(login.calls, 1) << c.fault;
        EXPECT_FALSE(login.success) << c.fault;
        EXPECT_EQ(login.result, LoginResult{}) << c.fault;
        EXPECT_EQ(login.error.empty(), !c.errorText) << c.fault;
        // A drop that was not used up would otherwise stay armed on the server.
        server().clearFaults();
    }
}

TEST_F(QueueTest, HeaderLinesHaveTheirExactSpacing) {
    setItem("key_user_bearer_token", "");
    host_->texts[HostInterface::DeviceText::DEVICE_MODEL] = "Pixel 7";
    nm()->updateHttpUserHeaders();
    ASSERT_EQ(nm()->getHttpHeaders().size(), 1u);
    EXPECT_EQ(nm()->getHttpHeaders()[0], "User-Agent:ANDROID V1.0.7 C1, Pixel 7, stock, 14");
    nm()->setBearerToken("tok");
    ASSERT_EQ(nm()->getHttpHeaders().size(), 2u);
    EXPECT_EQ(nm()->getHttpHeaders()[0], "User-Agent:ANDROID V1.0.7 C1, Pixel 7, stock, 14");
    EXPECT_EQ(nm()->getHttpHeaders()[1], "Authorization:Basic dG9r");
}

TEST_F(QueueTest, RejectedTokenIsRefreshedOnlyAMinuteAfterTheLastChange) {
    struct Case {
        int64_t afterMs;
        bool refreshes;
    };
    const Case cases[] = {{30000, false}, {61000, true}};
    std::vector<std::string> logs;
    engine::setLogSink([&logs](const std::string& line) { logs.push_back(line); });
    for (const Case& c : cases) {
        server().reset();
        engine::WallClock::setMilliseconds(1700000000000);
        nm()->setBearerToken("stale-token");  // unknown to the server: every message gets 401
        engine::WallClock::advanceMilliseconds(c.afterMs);
        nm()->setMsgID(300);
        postSleep();
        ASSERT_TRUE(settle());
        EXPECT_EQ(server().count("BIAppSleep", 401), 1u);
        EXPECT_EQ(server().count("SODevLogin"), c.refreshes ? 1u : 0u) << c.afterMs;
        EXPECT_FALSE(nm()->isRefreshing());
        EXPECT_EQ(index().count("301"), 1u);  // the rejected message waits for the timer
        if (!c.refreshes) {
            EXPECT_EQ(item("key_user_bearer_token"), "stale-token");
            nm()->removeMsg(301);
            continue;
        }
        std::string token = item("key_user_bearer_token");
        EXPECT_NE(token, "stale-token");
        EXPECT_FALSE(item("user_id").empty());
        EXPECT_EQ(nm()->getTokenTime(), 1700000000000 + c.afterMs);
        EXPECT_EQ(nm()->getHttpHeaders().back(), "Authorization:Basic " + engine::base64Encode(token));
        ASSERT_FALSE(events().empty());
        EXPECT_EQ(events().back().name, "SODevLogin");
        EXPECT_EQ(events().back().values.at("VendorId"), "queue-test-device");
        // The refresh carries the device's real identity, so the server finds the device's account.
        auto logins = server().messages("SODevLogin");
        ASSERT_EQ(logins["messages"].Size(), 1u);
        const auto& sent = logins["messages"][0]["fields"];
        EXPECT_STREQ(sent["VendorId"].GetString(), "queue-test-device");
        EXPECT_STREQ(sent["DeviceConfiguration"].GetString(), "en_US,en");
        EXPECT_STREQ(sent["IMSI"].GetString(), "26201");
        EXPECT_EQ(item("user_id"), std::to_string(logins["messages"][0]["user_id"].GetInt64()));
        EXPECT_EQ(engine::SettingsStore::getInstance()->getStringForKey("user_id"), item("user_id"));
        // The timer repeats the message with the new token.
        advance(60.5f);
        ASSERT_TRUE(settle());
        EXPECT_EQ(acknowledgedIds("BIAppSleep"), (std::vector<uint64_t>{301}));
        EXPECT_EQ(index().count("301"), 0u);
        for (const std::string& line : logs) {
            EXPECT_EQ(line.find(token), std::string::npos) << line;
            EXPECT_EQ(line.find(engine::base64Encode(token)), std::string::npos) << line;
        }
    }
    engine::setLogSink({});
}

TEST_F(QueueTest, TwentiethDelayPostsOneStatisticsReport) {
    engine::WallClock::setMilliseconds(1700000000000);
    auto* settings = engine::SettingsStore::getInstance();
    std::string eighteen;
    for (int i = 0; i < 18; ++i) eighteen += "100,";
    settings->setStringForKey("key_msg_delay_info", eighteen);
    nm()->setMsgID(400);

    // The 19th sample: the answer arrives 250 ms (of the pinned clock) after the request left.
    postSleep();
    // The answer reaches the main thread's queue; the pinned clock moves before it is handled.
    auto* http = engine::HttpClient::getInstance();
    for (int i = 0; i < 5000 && http->getInFlightCount() > 0; ++i) usleep(1000);
    ASSERT_EQ(http->getInFlightCount(), 0);
    engine::WallClock::advanceMilliseconds(250);
    ASSERT_TRUE(settle());  // ...and handled now
    EXPECT_EQ(settings->getStringForKey("key_msg_delay_info"), eighteen + "250,");
    EXPECT_EQ(server().count("BIDelayStats"), 0u);

    postSleep();  // the 20th, 0 ms
    ASSERT_TRUE(settle());
    auto stats = server().messages("BIDelayStats");
    ASSERT_EQ(stats["messages"].Size(), 1u);
    const auto& f = stats["messages"][0]["fields"];
    EXPECT_EQ(f["AvgTimes"].GetUint64(), 20u);
    EXPECT_EQ(f["AvgValue"].GetUint64(), 102u);   // 2050 / 20, truncated
    EXPECT_EQ(f["Variance"].GetUint64(), 1619u);  // (18 * 2^2 + 148^2 + 102^2) / 20
    ASSERT_FALSE(events().empty());
    EXPECT_EQ(events().back().name, "BIDelayStats");
    EXPECT_EQ(events().back().values.at("AvgValue"), "102");
    // The list was emptied; only the report's own answer has been noted since.
    EXPECT_EQ(settings->getStringForKey("key_msg_delay_info"), "0,");
}

TEST_F(QueueTest, TimerRunSkipsAMessageStillInFlight) {
    // The 1500 ms pass on the server in real time, while advance() moves game time, so a full
    // minute of frames fits in before the answer.
    ASSERT_TRUE(server().addFault(R"({"service":"game","name":"BIAppSleep","delay_ms":1500})"));
    nm()->setMsgID(500);
    postSleep();
    ASSERT_TRUE(nm()->isInFlight(501));
    advance(60.5f);  // the timer runs while the first request waits for its answer
    ASSERT_TRUE(settle());
    // Message 501 is in the index when the timer runs, so only its in-flight mark keeps it from
    // being sent again. Once answered, it leaves the index in the usual way.
    EXPECT_EQ(server().count("BIAppSleep"), 1u);
    EXPECT_EQ(index().count("501"), 0u);
}

TEST_F(QueueTest, NormalRunNeverRepeatsAnAcknowledgedMessage) {
    ASSERT_TRUE(server().addFault(
        R"({"rules":[{"service":"game","status":500,"times":3},{"service":"game","delay_ms":400,"times":4},)"
        R"({"service":"game","drop":true,"times":1}]})"));
    const int64_t t = 1450000000000;
    for (int round = 0; round < 5; ++round) {
        nm()->postMessage<BIAppWake>({t}, NetworkManager::PRIORITY_HIGH);
        nm()->postMessage<BLUpdGold>({static_cast<uint32_t>(100 + round), t}, NetworkManager::PRIORITY_HIGH);
        nm()->postMessage<BLUpdLevel>({round + 1, 1000u + round, 1, t, 50000, 80, 3, 900},
                                      NetworkManager::PRIORITY_HIGH);
        PlayReport report;
        report.Level = static_cast<uint32_t>(round + 1);
        report.Passed = 1;
        report.Operation = {{1200, getPackedCard(101), 4}, {800, getPackedCard(313), 11}};
        nm()->postMessage<BIRptPlay>(report, NetworkManager::PRIORITY_NORMAL);
        nm()->postMessage<BIAppSleep>({t}, NetworkManager::PRIORITY_NORMAL);
        advance(round % 2 ? 60.5f : 5.f);  // some timer runs land while answers are outstanding
    }
    for (int run = 0; run < 3 && !index().empty(); ++run) {
        ASSERT_TRUE(settle(20));
        advance(300.5f);
    }
    ASSERT_TRUE(settle(20));
    EXPECT_EQ(index(), (std::map<std::string, std::string>{}));
    EXPECT_EQ(savedSize(), 0);

    auto all = server().messages();
    std::map<uint64_t, int> acknowledged;
    size_t posted = 0;
    for (const auto& m : all["messages"].GetArray()) {
        if (m["status"].GetInt() != 200) continue;
        ++acknowledged[m["msg_id"].GetUint64()];
        const std::string name = m["name"].GetString();
        if (name != "BIDelayStats" && name != "SODevLogin") ++posted;  // the fixture's own sign-on
        EXPECT_FALSE(m["duplicate"].GetBool()) << m["name"].GetString() << " " << m["msg_id"].GetUint64();
    }
    EXPECT_EQ(posted, 25u);  // besides the delay statistics the answers themselves caused
    for (const auto& [id, n] : acknowledged) EXPECT_EQ(n, 1) << "message " << id;
}

// The child half of the next test; it only runs when that test starts this program again.
TEST(QueueChild, DISABLED_PostsThenWaitsToBeKilled) {
    // Directory and address come through the environment because this half runs in a process of
    // its own, without the fixture's set-up. Run by hand without them, it stops here.
    const char* dir = std::getenv("ZV_QUEUE_CHILD_DIR");
    const char* url = std::getenv("ZV_QUEUE_CHILD_GAME_URL");
    ASSERT_TRUE(dir && url);
    // The path has to be set before the settings are reloaded, and both before initialize(), so
    // that the queue opens the parent's data directory.
    engine::FileUtils::getInstance()->setWritablePath(dir);
    engine::SettingsStore::reload();
    engine::Director::getInstance()->reset();
    auto* nm = NetworkManager::getInstance();
    nm->setServiceBaseUrl(SERVICE::GAME, url);
    ASSERT_TRUE(nm->initialize());
    // The post gets id 701 and normal priority, which gives the key key_msg_saved_701 that the
    // parent looks for.
    nm->setMsgID(700);
    PlayReport report;
    report.Level = 9;
    report.Operation = {{500, getPackedCard(1), 4}};
    nm->postMessage<BIRptPlay>(report, NetworkManager::PRIORITY_NORMAL);
    // Tell the parent the message is saved (the request may reach the server before the commit).
    std::FILE* marker = std::fopen((std::string(dir) + "posted").c_str(), "w");
    ASSERT_TRUE(marker);
    std::fclose(marker);
    // The condition is never true, so frames keep running until the kill; 60 s is the bound if
    // none comes.
    nettest::pumpUntil([] { return false; }, 60);
}

TEST_F(QueueTest, MessagePostedBeforeAKillIsDeliveredByTheTimerAfterTheRestart) {
    nm()->reset();
    SecureMapStorageUtils::destroyInstance();
    ASSERT_TRUE(server().addFault(R"({"service":"game","name":"BIRptPlay","delay_ms":30000})"));

    std::string self = "/proc/self/exe";
    std::vector<std::string> args = {self, "--gtest_also_run_disabled_tests",
                                     "--gtest_filter=QueueChild.DISABLED_PostsThenWaitsToBeKilled"};
    std::vector<std::string> env = {"ZV_QUEUE_CHILD_DIR=" + dataDir(),
                                    "ZV_QUEUE_CHILD_GAME_URL=" + server().gameUrl()};
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    for (auto& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    pid_t child = -1;
    ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);

    // Kill the child once its message is saved and the server holds the request without answering.
    const std::string marker = dataDir() + "posted";
    bool received = nettest::pumpUntil(
        [&] { return access(marker.c_str(), F_OK) == 0 && server().count("BIRptPlay", -1) == 1; }, 20);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(received);
    server().clearFaults();

    EXPECT_EQ(index(), (std::map<std::string, std::string>{{"701", "key_msg_saved_701"}}));
    pointAt(server());
    ASSERT_TRUE(nm()->initialize());
    advance(59.5f);
    ASSERT_TRUE(settle());
    EXPECT_EQ(index().count("701"), 1u);
    advance(1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(index(), (std::map<std::string, std::string>{}));
    auto reports = server().messages("BIRptPlay");
    ASSERT_EQ(reports["messages"].Size(), 2u);
    EXPECT_EQ(reports["messages"][1]["msg_id"].GetUint64(), 701u);
    EXPECT_EQ(reports["messages"][1]["status"].GetInt(), 200);
    EXPECT_EQ(reports["messages"][1]["fields"]["Level"].GetUint64(), 9u);
}

}  // namespace
}  // namespace queuetest
