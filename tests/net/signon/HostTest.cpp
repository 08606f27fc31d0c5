// The desktop host's services and the game without a host: analytics events as JSON lines with the
// seven common keys, the device id kept in the data directory, the start-up chain with no host, and
// the headless game signing on against the devserver by itself.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <set>

#include "AppDelegate.h"
#include "BIActionModel.h"
#include "DesktopHost.h"
#include "InAppEventManager.h"
#include "ShareBIManager.h"
#include "SignOnFixture.h"
#include "UserInfoManager.h"

namespace signontest {
namespace {

std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lookup passed as the last argument answers null to every name, so no setting of the machine
// running the tests reaches the options through it.
desktop::DesktopHostOptions hostOptions(const std::string& dir) {
    return desktop::loadDesktopHostOptions(dir, true, [](const char*) -> const char* { return nullptr; });
}

// Triggers seven kinds of event through the game's own entry points, then reads the host's file
// back and holds every line to the same rules. The names are gathered in a set, so an event may be
// written more than once.
TEST_F(SignOnTest, EveryAnalyticsEventReachesTheFileWithTheSevenCommonKeys) {
    desktop::DesktopHost host(hostOptions(dataDir()));
    // Must come before initialize(): the sign-on started there already reports an event and takes
    // its VendorId from the installed host.
    HostInterface::install(&host);
    ASSERT_TRUE(gm()->initialize());
    ASSERT_TRUE(settle());
    const std::string userId = item("user_id");
    // "0" is the id of a player without an account. If the sign-on had failed, the uid checks
    // below would compare "0" with "0" and prove nothing.
    ASSERT_NE(userId, "0");
    AppDelegate app;
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    UserInfoManager::getInstance()->addUserGold(5);
    BIActionModel::sendActionBI(3, 1, NetworkManager::PRIORITY_NORMAL);
    ShareBIManager::sendBIOpenWindow(2);
    InAppEventManager::sendInAppPurchaseEvnet(4.99f, {{"ProductId", "gold_1"}});
    ASSERT_TRUE(settle());

    std::set<std::string> names;
    const std::vector<std::string> lines = readLines(host.getAnalyticsPath());
    ASSERT_GE(lines.size(), 7u);
    for (const std::string& line : lines) {
        rapidjson::Document doc;
        doc.Parse(line.c_str());
        ASSERT_FALSE(doc.HasParseError()) << line;
        ASSERT_TRUE(doc.HasMember("event") && doc.HasMember("params") && doc["params"].IsObject()) << line;
        const std::string name = doc["event"].GetString();
        names.insert(name);
        const auto& params = doc["params"];
        // Starts empty, so the first key passes. The strict comparison then rejects a repeated key
        // as well as a wrong order: "clientVer", "deviceModel", "deviceType" passes, a second
        // "deviceType" would not.
        std::string previous;
        for (auto it = params.MemberBegin(); it != params.MemberEnd(); ++it) {
            EXPECT_TRUE(it->value.IsString()) << line;
            EXPECT_LT(previous, it->name.GetString()) << "members in key order: " << line;
            previous = it->name.GetString();
        }
        EXPECT_STREQ(params["deviceType"].GetString(), "ANDROID") << line;
        EXPECT_STREQ(params["clientVer"].GetString(), "V1.0.7") << line;
        EXPECT_STREQ(params["platform"].GetString(), "C1") << line;
        EXPECT_EQ(params["deviceModel"].GetString(),
                  host.getDeviceText(HostInterface::DeviceText::DEVICE_MODEL));
        EXPECT_STREQ(params["rootSts"].GetString(), "stock") << line;
        EXPECT_EQ(params["osVer"].GetString(), host.getDeviceText(HostInterface::DeviceText::OS_VERSION));
        // The first sign-on is reported before its answer arrives.
        EXPECT_EQ(params["uid"].GetString(), name == "SODevLogin" ? "0" : userId) << line;
        if (name == "BIAppSleep") {
            // The seven common keys and one of the event's own.
            EXPECT_EQ(params.MemberCount(), 8u) << line;
        }
        if (name == "SODevLogin") {
            EXPECT_STREQ(params["VendorId"].GetString(), host.getDeviceId().c_str());
        }
    }
    // Comparing whole sets fails on a missing event and on an unexpected name alike.
    EXPECT_EQ(names, (std::set<std::string>{"SODevLogin", "BIAppSleep", "BIAppWake", "BLUpdGold", "BIUiAct",
                                            "BIShare", "purchase"}));
}

// Each host lives in its own block and is gone before the next is made, as with separate runs of
// the program, so an id that comes back must have come from the directory.
TEST_F(SignOnTest, DesktopDeviceIdIsMadeOnceAndKeptInTheDataDirectory) {
    zvtest::TempDir other;
    std::string first, again, elsewhere;
    {
        desktop::DesktopHost host(hostOptions(dataDir()));
        // Read here as a device text and below through getDeviceId(), so the equality also shows
        // that both give the same id.
        first = host.getDeviceText(HostInterface::DeviceText::VENDOR_ID);
    }
    {
        desktop::DesktopHost host(hostOptions(dataDir()));
        again = host.getDeviceId();
    }
    {
        desktop::DesktopHost host(hostOptions(other.path()));
        elsewhere = host.getDeviceId();
    }
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(again, first);
    EXPECT_NE(elsewhere, first);
    // The stream is a temporary that closes at the end of this statement, so the text is in the
    // file before the next host is made. That host has to replace it with a new id of full length,
    // not return the text or the old id.
    std::ofstream(dataDir() + "/device_id") << "not an id\n";
    desktop::DesktopHost host(hostOptions(dataDir()));
    EXPECT_EQ(host.getDeviceId().size(), 32u);
    EXPECT_NE(host.getDeviceId(), first);
}

TEST_F(SignOnTest, WithoutAHostTheGameStartsAndSkipsTheSignOn) {
    host_.reset();
    // Releasing the stub must also have uninstalled it, otherwise the rest would still run with a
    // host.
    ASSERT_EQ(HostInterface::get(), nullptr);
    InAppEventManager::sendInAppEvent("BIAppWake", {{"Time", "1"}});  // dropped, no crash
    ASSERT_TRUE(gm()->initialize());
    ASSERT_TRUE(settle());
    EXPECT_EQ(item("user_id"), "0");
    EXPECT_FALSE(gm()->isRegistering());
    EXPECT_EQ(server().count("SODevLogin"), 0u);
    // The two empty fields are device texts that only a host can supply; "stock" is there even
    // without one.
    EXPECT_EQ(nm()->getHttpHeaders().at(0), "User-Agent:ANDROID V1.0.7 C1, , stock, ");
}

TEST_F(SignOnTest, HeadlessGameSignsOnWithinItsFirstSeconds) {
    zvtest::TempDir data;
    const std::string script = data.path() + "/run.txt";
    // Three seconds for the sign-on to finish, then an orderly exit that lets waitpid() below
    // return.
    std::ofstream(script) << "wait 3\nquit\n";
    std::vector<std::string> args = {ZV_GAME_PATH, "--headless", "--script",
                                     script,       "--data-dir", data.path() + "/game"};
    std::vector<std::string> env = {
        "ZOVAVEZAD_GAME_URL=" + server().gameUrl(), "ZOVAVEZAD_SIGNON_URL=" + server().signOnUrl(),
        "ZOVAVEZAD_PAY_URL=" + server().payUrl(), "ZOVAVEZAD_INSTALL_URL=" + server().contentUrl(),
        "ZOVAVEZAD_CONTENT_HOST=" + server().contentUrl()};
    // The inherited environment is passed on, except for entries that start with the game's
    // prefix: a value set in the developer's shell could otherwise compete with the devserver
    // addresses above. rfind() with position 0 matches only at the start of the string.
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("ZOVAVEZAD_", 0) != 0) env.emplace_back(*e);
    // These arrays point into the strings of args and env, so both vectors must be complete before
    // this point and stay unchanged until the spawn. posix_spawn() finds the end of each array by
    // its closing null pointer.
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    for (auto& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    pid_t child = -1;
    ASSERT_EQ(posix_spawn(&child, ZV_GAME_PATH, nullptr, nullptr, argv.data(), envp.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // False when a signal ended the game, as in a crash; the exit code below has a meaning only
    // after a normal exit.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    auto logins = server().messages("SODevLogin");
    // The server was reset in SetUp() and this process never calls initialize(), so the one
    // message can only be the child's.
    ASSERT_EQ(logins["messages"].Size(), 1u);
    EXPECT_EQ(logins["messages"][0]["status"].GetInt(), 200);
    std::string deviceId;
    // Extraction stops at white space, so a line end in the file does not become part of the id.
    std::ifstream(data.path() + "/game/device_id") >> deviceId;
    EXPECT_EQ(deviceId.size(), 32u);
    EXPECT_EQ(logins["messages"][0]["fields"]["VendorId"].GetString(), deviceId);
    EXPECT_EQ(server().getJson("/__installs")["installs"].Size(), 1u);
    bool reported = false;
    // A plain text search, which relies on the events being written without spaces around the
    // colon.
    for (const std::string& line : readLines(data.path() + "/game/analytics.jsonl"))
        reported |= line.find("\"event\":\"SODevLogin\"") != std::string::npos;
    EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace signontest
