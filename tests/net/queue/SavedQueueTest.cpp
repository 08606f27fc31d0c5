// Posted messages in the protected store: ids, storage keys, acknowledgement, the size limit and
// eviction order, the index at start-up, and a manager that is not ready.
#include <climits>

#include "DeploymentSettings.h"
#include "QueueFixture.h"

namespace queuetest {
namespace {

using Map = std::map<std::string, std::string>;

// setMsgID() and key_msg_id both hold the last id used, so a store that has no counter yet gives
// the first post id 1, and three posts leave "3". The checks before settle() see the saved copies
// while their answers are still unhandled.
TEST_F(QueueTest, FreshInstallationNumbersFromOneAndSavesLowIdsAsHighPriority) {
    for (int i = 0; i < 3; ++i) postSleep();
    EXPECT_EQ(item("key_msg_id"), "3");
    EXPECT_EQ(index(), (Map{{"1", "key_msg_saved_high_pri_1"},
                            {"2", "key_msg_saved_high_pri_2"},
                            {"3", "key_msg_saved_high_pri_3"}}));
    // The saved body starts with the message's own header, so parsing the stored bytes shows that
    // the id and name survived the store, without asking the server.
    std::string body = item("key_msg_saved_high_pri_1");
    QelSerDes_STL::MessageHeader header(RidazoredIvu::ByteVector(body.begin(), body.end()));
    EXPECT_EQ(header.MsgId, 1u);
    EXPECT_EQ(header.Name, "BIAppSleep");
    // One body's length stands for all three here: the messages are of the same kind and their ids
    // have one digit each, so the total must be three times the first.
    EXPECT_EQ(savedSize(), static_cast<int64_t>(3 * body.size()));

    // Id 19 is the last one raised to high priority; 20 keeps the priority it was posted with.
    nm()->setMsgID(18);
    // The counter now stands at 18, so these two posts take 19 and 20, one on each side of the
    // boundary, and only the first gets a high_pri key.
    postSleep();
    postSleep();
    EXPECT_EQ(index().at("19"), "key_msg_saved_high_pri_19");
    EXPECT_EQ(index().at("20"), "key_msg_saved_20");

    // Handling the answers removes each message's body, its index entry and its share of the
    // total. The checks below look at all three, because a leftover in one of them would make the
    // store disagree with itself.
    ASSERT_TRUE(settle());
    EXPECT_EQ(index(), Map{});
    EXPECT_EQ(savedSize(), 0);
    EXPECT_TRUE(item("key_msg_saved_high_pri_1").empty());
    EXPECT_TRUE(item("key_msg_saved_20").empty());
    auto ids = acknowledgedIds("BIAppSleep");
    // Requests may be answered in another order than they were posted, so the ids are sorted
    // before the comparison.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<uint64_t>{1, 2, 3, 19, 20}));
}

TEST_F(QueueTest, IdsNeverWrapAroundAndTheServersLastIdIsTakenOnlyWhenItFitsAndIsHigher) {
    nm()->setMsgID(INT_MAX - 1);
    postSleep();
    EXPECT_EQ(item("key_msg_id"), std::to_string(INT_MAX));
    EXPECT_EQ(index().count(std::to_string(INT_MAX)), 1u);
    // Past the largest int there is no new id: nothing is sent or saved, and the counter stays.
    EXPECT_EQ(nm()->getNextMsgID(), 0);
    postSleep();
    EXPECT_FALSE(nm()->sendMessage<RidazoredIvu::BLGetUser>(
        {1450000000000}, [](bool, const RidazoredIvu::UserInfo&, const std::string&) {}));
    EXPECT_EQ(item("key_msg_id"), std::to_string(INT_MAX));
    EXPECT_EQ(index().size(), 1u);
    ASSERT_TRUE(settle());
    nm()->removeMsg(INT_MAX);

    struct Case {
        uint64_t serverLast;
        bool taken;
        std::string stored;
    };
    const Case cases[] = {
        {80, true, "80"},
        {40, false, "50"},  // below the counter: the ids in between were used already
        {static_cast<uint64_t>(INT_MAX) + 1, false, "50"},
        {uint64_t{1} << 40, false, "50"},
    };
    for (const Case& c : cases) {
        nm()->setMsgID(50);
        EXPECT_EQ(nm()->adoptServerMsgID(c.serverLast), c.taken) << c.serverLast;
        EXPECT_EQ(item("key_msg_id"), c.stored) << c.serverLast;
    }
}

TEST_F(QueueTest, RejectedMessageStaysSavedUntilTheTimerDeliversIt) {
    ASSERT_TRUE(server().addFault(R"({"service":"game","name":"BIAppSleep","status":500})"));
    // Starting at 50 keeps the new id, 51, clear of the low ids that are raised to high priority,
    // so the key has no high_pri part.
    nm()->setMsgID(50);
    postSleep();
    ASSERT_TRUE(settle());
    std::string body = item("key_msg_saved_51");
    EXPECT_FALSE(body.empty());
    EXPECT_EQ(index(), (Map{{"51", "key_msg_saved_51"}}));
    EXPECT_EQ(savedSize(), static_cast<int64_t>(body.size()));

    // The frame clock sums float steps, so the run due at 60 s lands on the frame just after it.
    advance(59.5f);
    ASSERT_TRUE(settle());
    EXPECT_EQ(server().count("BIAppSleep"), 1u);  // nothing before the first timer run
    // 59.5 s plus 1 s makes 60.5 s, which passes the first run at 60 s. The fault was used up by
    // the first attempt, so this second one is accepted.
    advance(1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(acknowledgedIds("BIAppSleep"), (std::vector<uint64_t>{51}));
    EXPECT_EQ(index(), Map{});
    EXPECT_EQ(savedSize(), 0);
    EXPECT_TRUE(item("key_msg_saved_51").empty());
}

TEST_F(QueueTest, TimerResendsAtMostElevenLowestIdsPerRun) {
    // The fifteen first attempts use up the fifteen faults, so whatever the timer sends later is
    // accepted, and the number acknowledged equals the number resent.
    ASSERT_TRUE(server().addFault(R"({"service":"game","name":"BIAppSleep","status":503,"times":15})"));
    nm()->setMsgID(100);
    for (int i = 0; i < 15; ++i) postSleep();
    ASSERT_TRUE(settle());
    ASSERT_EQ(index().size(), 15u);
    advance(60.5f);
    ASSERT_TRUE(settle());
    auto ids = acknowledgedIds("BIAppSleep");
    std::sort(ids.begin(), ids.end());
    std::vector<uint64_t> first;
    // Ids 101 to 111 are eleven messages, which leaves 15 - 11 = 4 in the index for a later run.
    for (uint64_t id = 101; id <= 111; ++id) first.push_back(id);
    EXPECT_EQ(ids, first);
    EXPECT_EQ(index().size(), 4u);
    advance(300);
    ASSERT_TRUE(settle());
    EXPECT_EQ(index(), Map{});
    // Fifteen acknowledgements in total, for fifteen posts, also show that the later runs did not
    // resend the first eleven.
    EXPECT_EQ(acknowledgedIds("BIAppSleep").size(), 15u);
}

TEST_F(QueueTest, NormalMessageAtTheLimitIsSentButNotSaved) {
    struct Case {
        int64_t total;
        bool saved;
    };
    // The total is compared before the new body is added. 20971519 is one byte under the limit, so
    // the message is saved although its body then takes the total past 20971520; a total already
    // at the limit refuses it.
    const Case cases[] = {{20971519, true}, {20971520, false}};
    int id = 200;
    for (const Case& c : cases) {
        server().reset();
        nm()->setMsgID(id);
        setItem("key_msg_saved_size", std::to_string(c.total));
        server().addFault(R"({"service":"game","name":"BIAppSleep","status":500})");
        postSleep();
        // The post takes the id after the one given to setMsgID(), so the counter moves on first:
        // 200 set gives message 201, and 201 set gives 202.
        ++id;
        std::string key = "key_msg_saved_" + std::to_string(id);
        EXPECT_EQ(index().count(std::to_string(id)), c.saved ? 1u : 0u) << c.total;
        EXPECT_EQ(item(key).empty(), !c.saved) << c.total;
        EXPECT_EQ(savedSize(), c.total + (c.saved ? static_cast<int64_t>(item(key).size()) : 0)) << c.total;
        ASSERT_TRUE(settle());
        EXPECT_EQ(server().count("BIAppSleep"), 1u) << c.total;  // sent either way
        // The rejected message is still in the index in the first case and has to go before the
        // next one. In the second case nothing was saved, and the call changes nothing.
        nm()->removeMsg(id);
    }
}

TEST_F(QueueTest, HighMessageOverTheLimitEvictsOldestNormalThenOldestHigh) {
    struct Case {
        int64_t excess;
        std::vector<std::string> evicted;
    };
    // Eviction goes on until the total is below the limit L, in steps of 100 bytes. Excess 1
    // starts at L, and one removal gives L - 100. Excess 101 starts at L + 100; one removal gives
    // exactly L, which is not enough, so a second follows. Excess 201 starts at L + 200 and needs
    // three.
    const Case cases[] = {
        {1, {"25"}},
        {101, {"25", "30"}},
        {201, {"25", "30", "21"}},
    };
    const std::string body(100, 'x');
    for (const Case& c : cases) {
        // Within each priority the higher id is listed first, so evicting by position in the text
        // would pick 30 and 22 instead of 25 and 21.
        setItem("key_msg_saved_info",
                R"({"30":"key_msg_saved_30","25":"key_msg_saved_25",)"
                R"("22":"key_msg_saved_high_pri_22","21":"key_msg_saved_high_pri_21"})");
        for (const char* key : {"key_msg_saved_30", "key_msg_saved_25", "key_msg_saved_high_pri_22",
                                "key_msg_saved_high_pri_21"})
            setItem(key, body);
        const int64_t total = NetworkManager::SAVED_SIZE_LIMIT - 1 + c.excess;
        setItem("key_msg_saved_size", std::to_string(total));
        nm()->setMsgID(40);
        nm()->postMessage<RidazoredIvu::BLUpdGold>({250, 1450000000000}, NetworkManager::PRIORITY_HIGH);

        Map left = index();
        ASSERT_EQ(left.count("41"), 1u);
        // The new message is taken out of the copy, so that only the four older entries are
        // compared with the expected evictions.
        left.erase("41");
        std::vector<std::string> kept;
        for (const char* id : {"21", "22", "25", "30"}) {
            bool gone = std::find(c.evicted.begin(), c.evicted.end(), id) != c.evicted.end();
            EXPECT_EQ(left.count(id), gone ? 0u : 1u) << "excess " << c.excess << " id " << id;
        }
        const int64_t newBody = static_cast<int64_t>(item("key_msg_saved_high_pri_41").size());
        // The total falls by 100 for each evicted body and then grows by the new one, whose size
        // is read from the store because it is not fixed here.
        EXPECT_EQ(savedSize(), total - 100 * static_cast<int64_t>(c.evicted.size()) + newBody);
        // The answer to message 41 is handled now, since its removal would otherwise change the
        // index and total planted for the next case.
        ASSERT_TRUE(settle());
    }
}

TEST_F(QueueTest, RemovingAnUnsavedIdLeavesTheTotal) {
    // No index entry or body exists for 12345, so there is no size to subtract, and the returned
    // total is the stored one.
    setItem("key_msg_saved_size", "777");
    EXPECT_EQ(nm()->removeMsg(12345), 777);
    EXPECT_EQ(savedSize(), 777);
}

TEST_F(QueueTest, AnIndexEntryNamingAnotherStoredValueNeitherSendsNorDeletesIt) {
    setItem("user_hard_currency", "1234");
    setItem("key_msg_saved_info", R"({"7":"user_hard_currency","8":"user_hard_currency"})");
    nm()->postMsgScheduler(0);  // entry 8: nothing to send, the entry goes
    nm()->removeMsg(7);         // entry 7: as if the server had answered it
    EXPECT_EQ(item("user_hard_currency"), "1234");
    EXPECT_EQ(item("key_msg_saved_info"), "{}");
    ASSERT_TRUE(settle());
}

TEST_F(QueueTest, UnreadableIndexIsReplacedAtStartAndUnsavableMessageIsStillSent) {
    // The manager is taken down before the damaged values are planted, so that initialize() meets
    // them as it would at a start.
    nm()->reset();
    setItem("key_msg_saved_info", "[not an object");
    setItem("key_msg_saved_size", "5000");
    pointAt(server());
    ASSERT_TRUE(nm()->initialize());
    EXPECT_EQ(item("key_msg_saved_info"), "{}");
    // The total is cleared together with the index: 5000 would otherwise count bodies that the
    // new, empty index cannot name.
    EXPECT_EQ(item("key_msg_saved_size"), "0");

    // An index that turns into something else while running: the message goes out once, unsaved.
    setItem("key_msg_saved_info", "[]");
    // "[]" is valid JSON but not an object, so no entry can be added. The post leaves the index as
    // it is and stores no body for 61, which no entry would point to.
    nm()->setMsgID(60);
    postSleep();
    EXPECT_EQ(item("key_msg_saved_info"), "[]");
    EXPECT_TRUE(item("key_msg_saved_61").empty());
    ASSERT_TRUE(settle());
    EXPECT_EQ(acknowledgedIds("BIAppSleep"), (std::vector<uint64_t>{61}));
}

TEST_F(QueueTest, ManagerThatIsNotReadyDropsEverything) {
    nm()->reset();
    bool called = false;
    postSleep();
    EXPECT_FALSE(nm()->sendMessage<RidazoredIvu::BLGetUser>(
        {1450000000000}, [&](bool, const RidazoredIvu::UserInfo&, const std::string&) { called = true; }));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(item("key_msg_id").empty());
    EXPECT_FALSE(called);
    EXPECT_EQ(server().count("BIAppSleep"), 0u);
    EXPECT_EQ(server().count("BLGetUser"), 0u);
}

TEST(ServiceUrl, HostAloneGetsTheShippedPortAndPath) {
    struct Case {
        std::string in;
        SERVICE service;
        std::string out;
    };
    const Case cases[] = {
        {"https://game.zovavezad.example", SERVICE::GAME, "https://game.zovavezad.example:7784/tovik/"},
        {"https://signon.zovavezad.example/", SERVICE::SIGN_ON,
         "https://signon.zovavezad.example:63776/sso/"},
        {"https://pay.zovavezad.example", SERVICE::PAYMENT, "https://pay.zovavezad.example:63729/pay/"},
        {"http://127.0.0.1:4000", SERVICE::GAME, "http://127.0.0.1:4000/tovik/"},
        {"http://127.0.0.1:4000/custom/", SERVICE::GAME, "http://127.0.0.1:4000/custom/"},
    };
    for (const Case& c : cases) EXPECT_EQ(NetworkManager::composeServiceUrl(c.in, c.service), c.out) << c.in;
}

TEST(ServiceUrl, WithoutOverrideTheDeploymentSettingsInForceAreUsed) {
    auto* nm = NetworkManager::getInstance();
    DeploymentSettings settings = DeploymentSettings::createDefaults();
    settings.payServerUrl = "http://127.0.0.1:4100";
    DeploymentSettings::setCurrent(settings);
    nm->setServiceBaseUrl(SERVICE::PAYMENT, "");
    EXPECT_EQ(nm->getServiceBaseUrl(SERVICE::PAYMENT), "http://127.0.0.1:4100/pay/");
    nm->setServiceBaseUrl(SERVICE::PAYMENT, "http://127.0.0.1:4200/pay/");
    EXPECT_EQ(nm->getServiceBaseUrl(SERVICE::PAYMENT), "http://127.0.0.1:4200/pay/");
    DeploymentSettings::setCurrent(DeploymentSettings::createDefaults());
    nm->setServiceBaseUrl(SERVICE::PAYMENT, "");
    EXPECT_EQ(nm->getServiceBaseUrl(SERVICE::PAYMENT),
              NetworkManager::composeServiceUrl(DeploymentSettings::createDefaults().payServerUrl,
                                                SERVICE::PAYMENT));
}

}  // namespace
}  // namespace queuetest
