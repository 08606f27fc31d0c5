// Content delivery against the devserver: the catalogue by account number, 304 and new catalogues,
// a level pack published on the server and read by the next level, wrong digests, body caps,
// unreadable documents and a hostile archive.
#include <gtest/gtest.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <zip.h>

#include <filesystem>
#include <fstream>

#include "../NetTestSupport.h"
#include "CDNDataManager.h"
#include "ConfigActivityManager.h"
#include "ConfigNormalManager.h"
#include "GameConfigManager.h"
#include "LevelManager.h"
#include "MD5.h"
#include "ResourceStreamManager.h"
#include "UserInfoManager.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"
#include "engine/io/Zip.h"
#include "support/HeadlessApp.h"

namespace {

namespace fs = std::filesystem;

// Runs the game's catalogue check and file streaming against a local devserver and looks at the
// result on disk, in the settings and through the managers. A test puts files on the server with
// publish(), runs check() until nothing is in flight, and then compares what the game now uses
// with what was published. The server and the game's managers are shared by the whole program, so
// SetUp() clears both sides and restart() stands in for a new process. Directory, content host and
// account number have to be set before the first check.
class ContentDeliveryTest : public zvtest::HeadlessTest {
protected:
    void SetUp() override {
        zvtest::HeadlessTest::SetUp();
        // The game's writable directory sits one level below the test's folder, so anything written
        // beside it is visible.
        writable_ = dataDir() + "/w/";
        fs::create_directories(writable_);
        engine::FileUtils::getInstance()->setWritablePath(writable_);
        engine::SettingsStore::reload();
        server().reset();
        server().clearFaults();
        std::error_code ec;
        // The server outlives the single test, so a file left here by an earlier one would turn up
        // in this test's catalogue.
        fs::remove_all(server().contentDir(), ec);
        fs::create_directories(server().contentDir());
        GameConfigManager::setContentHost(server().contentUrl());
        // An odd number selects the f_gp_odd base, which the fault rule and the direct request in
        // later tests spell out in their paths. Changing this account means changing those paths
        // too.
        UserInfoManager::getInstance()->setItem("user_id", "7");
        // Comes last so that the managers load again from this test's empty directory and not from
        // the one before.
        restart();
    }
    void TearDown() override {
        // Transfers run out before anything is reset, so a late completion cannot write into the
        // next test's state. The result is ignored: a transfer that hangs costs up to 20 seconds
        // here but does not fail the test by itself.
        settle();
        server().clearFaults();
        restart();
        GameConfigManager::setContentHost("");
        zvtest::HeadlessTest::TearDown();
    }
    static nettest::DevServer& server() { return nettest::sharedServer(); }
    static ResourceStreamManager* sm() { return ResourceStreamManager::instance(); }
    static CDNDataManager* cdn() { return CDNDataManager::getInstance(); }

    /// What a process keeps in memory is forgotten; stored files and settings stay.
    static void restart() {
        sm()->reset();
        cdn()->reset();
        ConfigNormalManager::getInstance()->initData();
        ConfigActivityManager::getInstance()->initData();
        LevelManager::getInstance()->reset();
        LevelManager::getInstance()->initialize();
    }

    /// Puts a file on the content server with a modification time later than any before, so the
    /// catalogue's date moves on.
    void publish(const std::string& key, const std::string& bytes) {
        const fs::path path = fs::path(server().contentDir()) / key;
        fs::create_directories(path.parent_path());
        // The temporary stream is closed at the end of this statement, so no late flush can
        // overwrite the time set below.
        std::ofstream(path, std::ios::binary) << bytes;
        static int serial = 0;
        // HTTP dates count whole seconds, so two files published within one second need times
        // further apart than that. The first call stamps 12 s ahead, the second 14 s, and the
        // counter keeps rising across tests.
        const auto when = fs::file_time_type::clock::now() + std::chrono::seconds(10 + 2 * ++serial);
        fs::last_write_time(path, when);
        // Creating a file sets the folder's own time to the present, so the folder is moved on
        // together with the file.
        fs::last_write_time(path.parent_path(), when);
    }

    /// Runs frames (real time passing) until the catalogue answer and every file are through.
    bool settle(double seconds = 20) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        auto* http = engine::HttpClient::getInstance();
        for (;;) {
            step();
            // One stage starts the next: the catalogue answer leads to file tasks, and these to
            // more requests. All the conditions therefore have to hold in the same pass; a single
            // idle counter may only be the gap between two stages.
            const bool idle = !cdn()->isRequesting() && !sm()->isBusy() && sm()->getTaskCount() == 0 &&
                              http->getInFlightCount() == 0 && http->getPendingCount() == 0;
            if (idle) return true;
            // Tested after the idle check, so work that finishes in the last frame still counts,
            // and at least one frame runs whatever the limit.
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    /// One catalogue check with its streaming, to the end.
    void check() {
        cdn()->startWhenLogin();
        // A failure here leaves only check(); the calling test carries on with its own
        // expectations.
        ASSERT_TRUE(settle());
    }

    // Changes one number in the packaged pack, so the result still reads as a valid pack and the
    // number shows which copy is in force. The same argument gives the same bytes, which lets a
    // test build the pack again to compute its digest.
    static std::string levelPack(int optimalMovesOfLevel1) {
        std::string text = engine::FileUtils::getInstance()->getStringFromFile("res/level/level1.json");
        rapidjson::Document doc;
        doc.Parse(text.c_str());
        doc["levelConfigs"]["level1"]["optimalMoves"].SetInt(optimalMovesOfLevel1);
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        doc.Accept(writer);
        return buffer.GetString();
    }
    // Asks the level manager and not the file, so it reports the pack the game would play. Without
    // a configuration it gives -1, which no real pack is expected to hold.
    static int optimalMovesOfLevel1() {
        LevelConfig config;
        config.level = 1;
        return LevelManager::getInstance()->getLevelConfig(config) ? config.optimalMoves : -1;
    }
    std::string read(const std::string& key) const {
        return engine::FileUtils::getInstance()->getStringFromFile(writable_ + key);
    }

    // Ends in a slash, so the keys given to publish() can be appended directly; "json" is the
    // catalogue copy.
    std::string writable_;
};

TEST_F(ContentDeliveryTest, TheAccountNumberSelectsTheContentBase) {
    publish("config/normalconfig.json", R"({"app_version":"V1.0.8"})");
    struct Case {
        const char* account;
        const char* blocked;  // the other base answers 404, so a wrong choice fetches nothing
        bool fetched;
    } cases[] = {{"7", "f_gp_even", true}, {"8", "f_gp_odd", true}, {"0", "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        engine::FileUtils::getInstance()->removeFile(cdn()->getCatalogPath());
        fs::remove_all(writable_ + "config");
        // With the old date still stored, the server could answer 304 to a client whose copy has
        // just been deleted, and nothing would be fetched.
        engine::SettingsStore::getInstance()->deleteValueForKey(CDNDataManager::KEY_LAST_MODIFIED);
        restart();
        // The rule of the previous case blocks the base this one needs: f_gp_even is refused for
        // account 7 but is the right one for account 8.
        server().clearFaults();
        if (*c.blocked) {
            ASSERT_TRUE(server().addFault(std::string(R"({"service":"content","path":"/tovik/md5CDN/)") +
                                          c.blocked + R"(/","status":404,"times":-1})"));
        }
        UserInfoManager::getInstance()->setItem("user_id", c.account);
        check();
        EXPECT_EQ(engine::FileUtils::getInstance()->isFileExist(cdn()->getCatalogPath()), c.fetched);
        // V1.0.7 is what the game reports when no published configuration has reached it, so
        // account 0 must still show it.
        EXPECT_EQ(ConfigNormalManager::getInstance()->getConfigValue("app_version"),
                  c.fetched ? "V1.0.8" : "V1.0.7");
    }
}

TEST_F(ContentDeliveryTest, NotModifiedKeepsTheCopyAndStillStreams_NewCatalogueReplacesIt) {
    publish("data/game_text_en.json", R"({"game_text":{"button_yes":"Yes!"}})");
    check();
    const std::string stored =
        engine::SettingsStore::getInstance()->getStringForKey(CDNDataManager::KEY_LAST_MODIFIED);
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored.back(), '\r') << "kept verbatim; the header cleaning drops it on the way out";
    ASSERT_TRUE(fs::exists(writable_ + "data/game_text_en.json"));

    // Unchanged catalogue: 304; the copy is not rewritten, and a deleted file is fetched again.
    const std::string marked = read("json") + " ";
    // The added space keeps the JSON valid but changes the bytes, so rewriting the copy would show
    // even if the content were the same.
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(marked, cdn()->getCatalogPath()));
    fs::remove(writable_ + "data/game_text_en.json");
    // Drops the list held in memory. As a 304 carries no body, the deleted file can then only be
    // found through the stored copy.
    restart();
    check();
    EXPECT_EQ(read("json"), marked) << "a 304 leaves the copy as it was";
    EXPECT_TRUE(fs::exists(writable_ + "data/game_text_en.json")) << "streaming ran after the 304";

    // A changed file: a new catalogue replaces the copy and the new version is fetched.
    publish("data/game_text_en.json", R"({"game_text":{"button_yes":"Yes!!"}})");
    // No restart this time: a running game has to notice the new version at its next check.
    check();
    EXPECT_NE(read("json"), marked);
    EXPECT_EQ(read("data/game_text_en.json"), R"({"game_text":{"button_yes":"Yes!!"}})");
}

TEST_F(ContentDeliveryTest, APublishedLevelPackIsCheckedStoredAndReadByTheNextLevel) {
    const int packaged = optimalMovesOfLevel1();
    ASSERT_GT(packaged, 0);
    publish("level/level1.json", levelPack(packaged + 50));
    check();
    EXPECT_EQ(optimalMovesOfLevel1(), packaged + 50);
    EXPECT_EQ(sm()->getRecordedVersion("level/level1.json"), MD5::getMD5ByString(levelPack(packaged + 50)));

    // A pack that does not read as one is not taken: the previous copy stays in force.
    publish("level/level1.json", R"({"levelConfigs":"broken"})");
    // The catalogue describes the broken file itself, so its digest matches and only reading the
    // content can lead to a refusal.
    check();
    EXPECT_EQ(optimalMovesOfLevel1(), packaged + 50);
}

TEST_F(ContentDeliveryTest, AWrongDigestIsRetriedOnceThenRefusedAndThePreviousCopyStays) {
    const int packaged = optimalMovesOfLevel1();
    publish("level/level1.json", levelPack(packaged + 7));
    // Three wrong bodies are ready; the streamer takes two and gives up.
    ASSERT_TRUE(server().addFault(
        R"({"service":"content","path":"/tovik/md5CDN/f_gp_odd/level/","body_hex":"7b7d","times":3})"));
    // The rule covers only the level folder, so the catalogue arrives intact with the digest of
    // the real pack, which the substituted body does not match.
    check();
    EXPECT_EQ(optimalMovesOfLevel1(), packaged) << "the packaged pack stays in force";
    EXPECT_FALSE(fs::exists(writable_ + "level/level1.json"));
    EXPECT_EQ(sm()->getRecordedVersion("level/level1.json"), "");
    rapidjson::Document faults = server().getJson("/__faults");
    ASSERT_TRUE(faults.HasMember("rules"));
    ASSERT_EQ(faults["rules"].Size(), 1u);
    // The count drops by one for each answer the rule gives: 3 less the first attempt and one
    // retry leaves 1. Without a retry it would be 2.
    EXPECT_EQ(faults["rules"][0]["times"].GetInt(), 1) << "exactly two attempts";
}

TEST_F(ContentDeliveryTest, ConfigurationAndTextsArriveBeforeLevelPacks) {
    publish("level/level1.json", levelPack(123));
    publish("config/normalconfig.json", R"({"app_version":"V1.0.9"})");
    publish("data/game_text_en.json", R"({"game_text":{}})");
    cdn()->startWhenLogin();
    // Delivers the catalogue answer without running frames, so the test gets control back as soon
    // as streaming begins and can add its callbacks before the files arrive.
    ASSERT_TRUE(nettest::pumpUntil([] { return sm()->isStreaming(); }));
    std::vector<std::string> order;
    auto record = [&order](const std::string& key, const unsigned char*, uint32_t) { order.push_back(key); };
    // Registered in the opposite order, with callbacks so each arrival shows.
    sm()->registerDownloadTask("level/level1.json", 0, record);
    sm()->registerDownloadTask("data/game_text_en.json", 1, record);
    // Has the same second argument as the text file and is registered after it, yet is expected
    // first, so the order cannot come from registration alone.
    sm()->registerDownloadTask("config/normalconfig.json", 1, record);
    ASSERT_TRUE(settle());
    EXPECT_EQ(order, (std::vector<std::string>{"config/normalconfig.json", "data/game_text_en.json",
                                               "level/level1.json"}));
}

TEST_F(ContentDeliveryTest, AnUnreadableDocumentLeavesThePreviousOneInForce) {
    publish("config/normalconfig.json", R"({"app_version":"V1.0.8"})");
    publish("config/activityconfig.json", R"({"rating_guide":{"minDays":9}})");
    check();
    ASSERT_EQ(ConfigNormalManager::getInstance()->getConfigValue("app_version"), "V1.0.8");
    publish("config/normalconfig.json", "{broken");
    // Valid JSON, but an array where an object is needed; the other document does not parse at
    // all. Both kinds must be turned down.
    publish("config/activityconfig.json", "[1,2]");
    check();
    // The earlier download must survive, not merely some usable value: falling back to the
    // packaged file would give V1.0.7.
    EXPECT_EQ(ConfigNormalManager::getInstance()->getConfigValue("app_version"), "V1.0.8");
    const engine::ValueMap* activity = ConfigActivityManager::getInstance()->getConfigData();
    ASSERT_TRUE(activity);
    EXPECT_EQ(activity->at("rating_guide").asValueMap().at("minDays").asString(), "9");
}

TEST_F(ContentDeliveryTest, AnOversizeBodyFailsTheTransferCleanly) {
    publish("data/big.txt", std::string(5000, 'x'));
    sm()->setBodyCaps(1000, 1000);
    check();
    bool failed = false, succeeded = false;
    // The check has already tried this file without callbacks; asking for it by name makes the
    // outcome visible.
    sm()->registerDownloadTask(
        "data/big.txt", 1, [&](const std::string&, const unsigned char*, uint32_t) { succeeded = true; },
        [&](const std::string&, const unsigned char*, uint32_t n) { failed = n == 0; });
    ASSERT_TRUE(settle());
    EXPECT_TRUE(failed) << "failure callback without a cut body";
    EXPECT_FALSE(succeeded);
    EXPECT_FALSE(fs::exists(writable_ + "data/big.txt"));

    // The client itself: past the cap the response is a failed transfer with no body.
    auto request = engine::HttpRequest::create();
    request->setUrl(server().contentUrl() + "/tovik/md5CDN/f_gp_odd/json/json");
    request->setMaxResponseSize(10);
    bool done = false;
    request->setResponseCallback([&](engine::HttpClient*, engine::HttpResponse* response) {
        done = true;
        EXPECT_FALSE(response->isSucceed());
        EXPECT_TRUE(response->getResponseData().empty());
        EXPECT_NE(response->getErrorBuffer().find("larger than 10 bytes"), std::string::npos)
            << response->getErrorBuffer();
    });
    engine::HttpClient::getInstance()->send(request.get());
    // Proves that the callback ran; without it the expectations inside could be skipped unnoticed.
    ASSERT_TRUE(nettest::pumpUntil([&] { return done; }));
}

/// Writes an archive of (name, bytes, unix mode) entries.
void writeZip(const std::string& path,
              const std::vector<std::tuple<std::string, std::string, unsigned>>& entries) {
    zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_TRUE(zf);
    for (const auto& [name, bytes, mode] : entries) {
        zip_fileinfo info{};
        // Zip keeps the Unix mode in the upper 16 bits of the external attributes: 0120777, a
        // link, is 0xA1FF and becomes 0xA1FF0000.
        info.external_fa = static_cast<uLong>(mode) << 16;
        // Made by Unix (3), so the mode bits count.
        ASSERT_EQ(zipOpenNewFileInZip4_64(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                          Z_DEFLATED, 9, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                          nullptr, 0, 3 << 8, 0, 1),
                  ZIP_OK);
        zipWriteInFileInZip(zf, bytes.data(), static_cast<unsigned>(bytes.size()));
        zipCloseFileInZip(zf);
    }
    zipClose(zf, nullptr);
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(ContentDeliveryTest, AHostileArchiveWritesNothingOutsideTheWritableDirectory) {
    const std::string outside = dataDir() + "/outside-" + std::to_string(::getpid()) + ".txt";
    const unsigned file = 0100644, link = 0120777;
    const std::string zipPath = dataDir() + "/hostile.zip";
    // Each entry but the last tries another way out or past a limit. Joined as it stands,
    // "sub/../../escape2.txt" would land beside the writable directory. "ln" precedes "ln/passwd"
    // because the link would have to exist before a file could be written through it. The zeros of
    // bomb.bin, 40 MiB unpacked, compress to very little.
    writeZip(zipPath, {{"../escape.txt", "x", file},
                       {outside, "x", file},
                       {"sub/../../escape2.txt", "x", file},
                       {"C:drive.txt", "x", file},
                       {"dir\\back.txt", "x", file},
                       {"ln", "/", link},
                       {"ln/passwd", "x", file},
                       {"bomb.bin", std::string(40u << 20, '\0'), file},
                       {"ok/inside.txt", "inside", file}});
    publish("pack/hostile.zip", fileBytes(zipPath));

    const std::string manyPath = dataDir() + "/many.zip";
    std::vector<std::tuple<std::string, std::string, unsigned>> many;
    for (int i = 0; i < 10000; ++i) many.emplace_back("many/" + std::to_string(i), "1", file);
    writeZip(manyPath, many);
    publish("pack/many.zip", fileBytes(manyPath));

    check();
    bool stored = false;
    sm()->registerDownloadTask("pack/hostile.zip", 1,
                               [&](const std::string&, const unsigned char*, uint32_t) { stored = true; });
    sm()->registerDownloadTask("pack/many.zip", 1);
    ASSERT_TRUE(settle(60));
    // Without this, an archive that never arrived would pass all the checks for absent files.
    ASSERT_TRUE(stored);

    // The ordinary entry comes last, so finding it shows that refused entries are skipped and do
    // not end the extraction.
    EXPECT_EQ(read("ok/inside.txt"), "inside");
    EXPECT_FALSE(fs::exists(dataDir() + "/escape.txt"));
    EXPECT_FALSE(fs::exists(dataDir() + "/escape2.txt"));
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_FALSE(fs::is_symlink(writable_ + "ln")) << "no link is made";
    // With the link refused, the entry may be dropped or written as a plain file in a real folder
    // named ln; both stay inside.
    EXPECT_TRUE(!fs::exists(writable_ + "ln/passwd") || fs::is_regular_file(writable_ + "ln/passwd"));
    EXPECT_FALSE(fs::exists(writable_ + "bomb.bin")) << "an entry past the size cap is not written";
    size_t extracted = 0;
    for (auto it = fs::directory_iterator(writable_ + "many"); it != fs::directory_iterator(); ++it)
        ++extracted;
    EXPECT_EQ(extracted, 1000u) << "the entry count is capped";
    // Nothing but the expected folders appeared beside the writable directory.
    for (const auto& entry : fs::directory_iterator(dataDir())) {
        // Also catches names the checks above do not look for, such as a file made from the
        // drive-letter or backslash entry.
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "w" || name == "hostile.zip" || name == "many.zip" ||
                    name.find("settings") != std::string::npos || name.find(".db") != std::string::npos)
            << name;
    }
}

}  // namespace
