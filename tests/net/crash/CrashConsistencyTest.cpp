// The headless game killed with SIGKILL at random moments while it plays level 1 (draws, leaves, retries)
// and posts its reports to the devserver, then started again, thirty times. After every kill the store
// must pass SQLite's integrity check, gold, lives and the level's result must each hold the value from
// before the round or the one the round leads to (an uninterrupted run of the same round on a copy
// gives it), no message the client had let go of after the server acknowledged it may reach the server
// again, and in the end every message that was ever saved must have been acknowledged.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "../NetTestSupport.h"
#include "SecureMapStorageUtils.h"
#include "engine/io/FileUtils.h"
#include "support/HeadlessApp.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The first run: the first game's tutorials tapped away, draws, leaving and retrying twice.
const char* kWarmUpScript = R"(wait 5
tap 360 640
wait 1.5
tap 666 1102
wait 0.6
tap 666 1102
wait 0.6
key back
wait 1
tap 360 553
wait 1.5
tap 260 540
wait 1
tap 360 570
wait 3
tap 666 1102
wait 0.6
key back
wait 1
tap 360 553
wait 1.5
tap 360 570
wait 3
quit
)";

// One round once the tutorials are done: two draws, leave through the back key (the game counts as
// lost), retry (a life), two more draws, then long enough for the resend timer to run once. Each of the
// player's values changes at most once in a round.
const char* kRoundScript = R"(wait 5
tap 666 1102
wait 0.6
tap 666 1102
wait 0.6
key back
wait 1
tap 360 553
wait 1.5
tap 360 570
wait 3
tap 666 1102
wait 0.6
tap 666 1102
wait 50
quit
)";

// The resend timer's first run comes 60 s after the start (at most 11 messages). The game's clock is
// simulated and its frames run fast, so the answers get the real time of a simulated minute of frames
// (a good part of a second, more on a slower machine, whose frames are slower too) to come in; what
// misses it is offered again by the next run.
const char* kFlushScript = "wait 61\nwait 60\nquit\n";

/// What one kill left behind in the game's data directory.
struct Snapshot {
    std::string integrity;
    std::map<std::string, std::string> values;  // the player's values checked for old-or-new
    std::set<uint64_t> saved;                   // message ids in the saved-message index
    int64_t lastId = 0;
};

const char* const kValueKeys[] = {"user_hard_currency", "user_energy", "level1_result"};

std::string integrityOf(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        result.clear();
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check;", -1, &s, nullptr) == SQLITE_OK) {
            while (sqlite3_step(s) == SQLITE_ROW)
                result += reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return result;
}

/// Opens the game's store as the game does (after the integrity check, which must come first) and
/// reads the values and the saved-message index.
Snapshot readStore(const std::string& dir) {
    Snapshot snap;
    snap.integrity = integrityOf(dir + "/data.db");
    engine::FileUtils::getInstance()->setWritablePath(dir + "/");
    SecureMapStorageUtils::destroyInstance();
    auto* store = SecureMapStorageUtils::getInstance();
    for (const char* key : kValueKeys) snap.values[key] = store->getItem(key);
    snap.lastId = std::atoll(store->getItem("key_msg_id").c_str());
    rapidjson::Document index;
    const std::string text = store->getItem("key_msg_saved_info");
    index.Parse(text.c_str(), text.size());
    if (!index.HasParseError() && index.IsObject()) {
        for (auto it = index.MemberBegin(); it != index.MemberEnd(); ++it)
            snap.saved.insert(std::strtoull(it->name.GetString(), nullptr, 10));
    }
    SecureMapStorageUtils::destroyInstance();
    return snap;
}

void setStoreItem(const std::string& dir, const std::string& key, const std::string& value) {
    engine::FileUtils::getInstance()->setWritablePath(dir + "/");
    SecureMapStorageUtils::destroyInstance();
    SecureMapStorageUtils::getInstance()->setItem(key, value);
    SecureMapStorageUtils::destroyInstance();
}

class CrashConsistencyTest : public zvtest::HeadlessTest {
protected:
    void SetUp() override {
        zvtest::HeadlessTest::SetUp();
        server().reset();
        work_ = dataDir() + "/crash";
        fs::create_directories(work_);
        game_ = work_ + "/game";
        warmUp_ = writeScript("warmup.txt", kWarmUpScript);
        round_ = writeScript("round.txt", kRoundScript);
        flush_ = writeScript("flush.txt", kFlushScript);
    }
    void TearDown() override {
        SecureMapStorageUtils::destroyInstance();
        zvtest::HeadlessTest::TearDown();
    }
    static nettest::DevServer& server() { return nettest::sharedServer(); }

    std::string writeScript(const std::string& name, const char* text) {
        const std::string path = work_ + "/" + name;
        std::ofstream(path) << text;
        return path;
    }

    /// Starts the game on `dir`; with `killAfter` it is killed after that long unless it ended first.
    /// `online` points it at the devserver, otherwise at a port where nothing listens.
    int runGame(const std::string& dir, const std::string& script, bool online,
                std::chrono::microseconds killAfter = std::chrono::microseconds::max()) {
        const std::string dead = "http://127.0.0.1:9";
        std::vector<std::string> args = {ZV_GAME_PATH, "--headless", "--script",   script,
                                         "--level",    "1",          "--data-dir", dir};
        std::vector<std::string> env = {
            "ZOVAVEZAD_GAME_URL=" + (online ? server().gameUrl() : dead + "/tovik/"),
            "ZOVAVEZAD_SIGNON_URL=" + (online ? server().signOnUrl() : dead + "/sso/"),
            "ZOVAVEZAD_PAY_URL=" + (online ? server().payUrl() : dead + "/pay/"),
            "ZOVAVEZAD_INSTALL_URL=" + (online ? server().contentUrl() : dead),
            "ZOVAVEZAD_CONTENT_HOST=" + (online ? server().contentUrl() : dead)};
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("ZOVAVEZAD_", 0) != 0) env.emplace_back(*e);
        std::vector<char*> argv, envp;
        for (auto& a : args) argv.push_back(a.data());
        for (auto& e : env) envp.push_back(e.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t child = -1;
        const int rc = posix_spawn(&child, ZV_GAME_PATH, &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) return -1;
        int status = 0;
        if (killAfter != std::chrono::microseconds::max()) {
            const auto deadline = Clock::now() + killAfter;
            while (Clock::now() < deadline && waitpid(child, &status, WNOHANG) == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            if (waitpid(child, &status, WNOHANG) == child) return status;
            kill(child, SIGKILL);
        }
        waitpid(child, &status, 0);
        return status;
    }

    /// Every message the server has recorded: (sequence, id, status).
    struct Received {
        int64_t seq;
        uint64_t id;
        int status;
        std::string name;
    };
    std::vector<Received> received() const {
        std::vector<Received> out;
        auto doc = server().messages();
        if (!doc.HasMember("messages")) return out;
        for (const auto& m : doc["messages"].GetArray())
            out.push_back(
                {m["seq"].GetInt64(), m["msg_id"].GetUint64(), m["status"].GetInt(), m["name"].GetString()});
        return out;
    }

    std::string work_, game_, warmUp_, round_, flush_;
};

TEST_F(CrashConsistencyTest, KilledAtRandomMomentsTheGameKeepsItsStoreAndLosesOrRepeatsNoMessage) {
    // The first run signs on and meets the tutorials.
    ASSERT_EQ(runGame(game_, warmUp_, true), 0);
    // One whole round says how long a round takes; each round's reference run then says it again.
    const auto start = Clock::now();
    ASSERT_EQ(runGame(game_, round_, true), 0);
    double roundTime = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    Snapshot before = readStore(game_);
    ASSERT_EQ(before.integrity, "ok");
    ASSERT_GT(server().count("SODevLogin", 200), 0u);

    const unsigned seed = 20270101;
    std::mt19937 random(seed);
    // Start-up takes most of a run and the round's changes come near its end: every other kill falls in
    // the whole run, the others in its last part.
    std::uniform_real_distribution<double> whole(0, 1.05), late(0.55, 1.0);
    int killed = 0;
    std::map<uint64_t, int64_t> letGoAt;  // id -> last sequence number seen when the client let it go
    std::set<uint64_t> everSaved = before.saved;
    int changedRounds = 0;
    const std::string copy = work_ + "/reference";

    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + " (seed " + std::to_string(seed) + ")");
        // Lives run out after a few rounds of retries; the player refills them between rounds.
        if (std::atof(before.values["user_energy"].c_str()) < 2.5) {
            setStoreItem(game_, "user_energy", "10");
            before = readStore(game_);
        }
        // What the round leads to when nothing interrupts it, played offline on a copy.
        fs::remove_all(copy);
        fs::copy(game_, copy, fs::copy_options::recursive);
        // The reference run goes beside the killed one; its length sets the next round's kill moment.
        int referenceStatus = -1;
        double referenceTime = roundTime;
        std::thread reference([&] {
            const auto begin = Clock::now();
            referenceStatus = runGame(copy, round_, false);
            referenceTime = std::chrono::duration<double, std::micro>(Clock::now() - begin).count();
        });
        const double at = roundTime * (round % 2 ? late(random) : whole(random));
        const int status = runGame(game_, round_, true, std::chrono::microseconds(static_cast<int64_t>(at)));
        reference.join();
        roundTime = referenceTime;
        ASSERT_EQ(referenceStatus, 0);
        const Snapshot after = readStore(copy);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++killed;
        const Snapshot now = readStore(game_);
        ASSERT_EQ(now.integrity, "ok");
        for (const char* key : kValueKeys) {
            const std::string& v = now.values.at(key);
            EXPECT_TRUE(v == before.values.at(key) || v == after.values.at(key))
                << key << " is \"" << v << "\"; before \"" << before.values.at(key) << "\", after \""
                << after.values.at(key) << "\"";
        }
        if (now.values != before.values) ++changedRounds;
        EXPECT_GE(now.lastId, before.lastId) << "message ids never go back";

        // An id the server acknowledged and the client no longer holds is done with for good.
        const std::vector<Received> all = received();
        const int64_t lastSeq = all.empty() ? 0 : all.back().seq;
        for (const Received& m : all) {
            const auto done = letGoAt.find(m.id);
            EXPECT_TRUE(done == letGoAt.end() || m.seq <= done->second)
                << m.name << " " << m.id << " reached the server again after it was acknowledged";
            if (m.status == 200 && !now.saved.count(m.id) && done == letGoAt.end()) letGoAt[m.id] = lastSeq;
        }
        everSaved.insert(now.saved.begin(), now.saved.end());
        before = now;
    }
    // Some kills must have landed in a run, and some after the round's changes.
    EXPECT_GT(killed, 0);
    EXPECT_GT(changedRounds, 0);
    std::printf("%d of 30 runs killed; %d rounds changed the player's values\n", killed, changedRounds);

    // Offered again by the resend timer, every saved message gets through.
    for (int run = 0; run < 10 && !readStore(game_).saved.empty(); ++run)
        ASSERT_EQ(runGame(game_, flush_, true), 0);
    const Snapshot last = readStore(game_);
    EXPECT_EQ(last.integrity, "ok");
    std::set<uint64_t> acknowledged;
    std::map<uint64_t, std::string> history;  // what the server answered each id, for the messages
    for (const Received& m : received()) {
        history[m.id] += m.name + ":" + std::to_string(m.status) + " ";
        const auto done = letGoAt.find(m.id);
        EXPECT_TRUE(done == letGoAt.end() || m.seq <= done->second)
            << m.name << " " << m.id << " reached the server again after it was acknowledged";
        if (m.status == 200) acknowledged.insert(m.id);
    }
    for (uint64_t id : last.saved) ADD_FAILURE() << "message " << id << " still saved: " << history[id];
    for (uint64_t id : everSaved)
        EXPECT_TRUE(acknowledged.count(id)) << "message " << id << " was lost: " << history[id];
    EXPECT_GT(acknowledged.size(), 30u) << "thirty rounds post more than one message each";
}

}  // namespace
