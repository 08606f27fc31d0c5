// The resource streamer's pure rules: keys, address pieces, the local-copy rule, recorded versions,
// the choice of the next file and the spacing of level-pack starts; the catalogue's date line.
#include <gtest/gtest.h>

#include "CDNDataManager.h"
#include "GameConfigManager.h"
#include "MD5.h"
#include "ResourceStreamManager.h"
#include "UserInfoManager.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"
#include "engine/net/CurlTransfer.h"
#include "engine/util/WallClock.h"
#include "support/HeadlessApp.h"

namespace {

using Catalog = std::map<std::string, std::string>;

// Works on the one shared ResourceStreamManager, which is reset before and after each test so that
// catalogues, tasks and queued registrations do not pass from one test to the next.
class StreamRulesTest : public zvtest::HeadlessTest {
protected:
    void SetUp() override {
        zvtest::HeadlessTest::SetUp();
        sm()->reset();
    }
    // Reverses the order of SetUp: the manager is reset while the headless application is still
    // up.
    void TearDown() override {
        sm()->reset();
        zvtest::HeadlessTest::TearDown();
    }
    static ResourceStreamManager* sm() { return ResourceStreamManager::instance(); }
    std::string writable() const { return engine::FileUtils::getInstance()->getWritablePath(); }
    // A failed ASSERT returns from this helper alone; the calling test is marked as failed but
    // carries on.
    void writeFile(const std::string& path, const std::string& text) {
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(text, path));
    }
    /// Writes a catalogue file and makes it the server's.
    void serverCatalog(const std::string& json) {
        // The catalogue is parsed from a file and not from the text, so the write has to come
        // first. The flag true makes the result the one that getServerCatalog() returns.
        writeFile(writable() + "json", json);
        sm()->parseCacheCatalog(writable() + "json", true);
    }
};

// A key becomes part of a path below the writable directory, so it must name a file there and
// nowhere else. Refused are parent steps, a leading slash, backslashes, a drive colon, empty or
// "." segments, a trailing slash and the empty key.
TEST(StreamKeys, OnlyPlainRelativeKeysAreSafe) {
    struct Case {
        const char* key;
        bool safe;
    } cases[] = {
        {"config/normalconfig.json", true},
        {"level/level1.json", true},
        {"json", true},
        {"../x.json", false},
        {"a/../../x", false},
        {"/etc/passwd", false},
        {"a\\b.json", false},
        {"C:x.json", false},
        {"a//b", false},
        {"a/./b", false},
        {"", false},
        {"dir/", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ResourceStreamManager::isSafeFileKey(c.key), c.safe) << c.key;
}

// A separator at either end gives an empty piece on its outer side, so "a/" splits into "a" and
// "". The empty text is the exception: it gives no pieces at all, not a single empty one.
TEST(StreamKeys, SplittingKeepsEmptyStretches) {
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a/b", {"a", "b"}}, {"a/", {"a", ""}}, {"abc", {"abc"}}, {"", {}}, {"/a", {"", "a"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> pieces;
        ResourceLoadDescriptor::stringSplit(c.text, "/", pieces);
        EXPECT_EQ(pieces, c.pieces) << c.text;
    }
    // The last piece of this address is 0123abcd.normalconfig.json, and the version expected from
    // it is the part before the first dot.
    auto d = ResourceLoadDescriptor::create("config/normalconfig.json",
                                            "http://h/tovik/md5CDN/f_gp_odd/config/normalconfig.json/"
                                            "0123abcd.normalconfig.json");
    EXPECT_EQ(d->getFileVersionFromUrl(), "0123abcd");
}

// Ten of the counted units fill one pack and a started pack counts in full: 8 and 10 need one
// pack, 11 needs two and 0 needs none.
TEST(StreamKeys, LevelPacksCoverEveryThousandLevels) {
    EXPECT_EQ(CDNDataManager::getLevelPackCount(8), 1);
    EXPECT_EQ(CDNDataManager::getLevelPackCount(10), 1);
    EXPECT_EQ(CDNDataManager::getLevelPackCount(11), 2);
    EXPECT_EQ(CDNDataManager::getLevelPackCount(0), 0);
}

// The value is everything after the colon up to the line feed, including the leading space and the
// carriage return, and the first of two Last-Modified lines wins. Sent back as If-Modified-Since,
// it loses the carriage return, which would otherwise end up inside the outgoing header line.
TEST(CatalogueDate, IsTakenVerbatimAndGoesOutWithoutItsCarriageReturn) {
    bool found = false;
    const std::string block =
        "HTTP/1.1 200 OK\r\nLast-Modified: Sun, 06 Nov 1994 08:49:37 GMT\r\nLast-Modified: later\r\n\r\n";
    const std::string value = CDNDataManager::findLastModified(block, found);
    ASSERT_TRUE(found);
    EXPECT_EQ(value, " Sun, 06 Nov 1994 08:49:37 GMT\r");
    EXPECT_EQ(engine::detail::CurlSession::sanitizeHeaderLine("If-Modified-Since:" + value),
              "If-Modified-Since: Sun, 06 Nov 1994 08:49:37 GMT");
    // found is still true from the first call, so this passes only if a block without the header
    // sets it back to false.
    CDNDataManager::findLastModified("HTTP/1.1 200 OK\r\n\r\n", found);
    EXPECT_FALSE(found);
}

// Keys are judged one by one: two bad entries drop out while their neighbours in the same file are
// kept.
TEST_F(StreamRulesTest, CatalogueKeysThatLeaveTheWritableDirectoryAreIgnored) {
    serverCatalog(R"({"config/a.json":"v1","../evil.json":"v2","/abs.json":"v3","ok.json":"v4"})");
    const Catalog expected{{"config/a.json", "v1"}, {"ok.json", "v4"}};
    EXPECT_EQ(sm()->getServerCatalog(), expected);
    // An unreadable catalogue leaves the one held.
    writeFile(writable() + "json", "{not json");
    sm()->parseCacheCatalog(writable() + "json", true);
    EXPECT_EQ(sm()->getServerCatalog(), expected);
}

// The address is the host, a fixed path, the key, and then version and file name joined by a dot.
// The version comes from the server catalogue, so a key that is not listed there has no address
// and gives an empty text.
TEST_F(StreamRulesTest, AddressesJoinBaseKeyVersionAndFileName) {
    GameConfigManager::setContentHost("http://cdn.example");
    UserInfoManager::getInstance()->setItem("user_id", "7");
    serverCatalog(R"({"config/normalconfig.json":"abc"})");
    EXPECT_EQ(sm()->fileKey2Url("config/normalconfig.json"),
              "http://cdn.example/tovik/md5CDN/f_gp_odd/config/normalconfig.json/abc.normalconfig.json");
    EXPECT_EQ(sm()->fileKey2Url("level/level1.json"), "");
    // The host is static and outlives this test. EXPECT failures do not return early, so the
    // clearing is reached even when a comparison above fails.
    GameConfigManager::setContentHost("");
}

// Follows one file through its states: packaged only, downloaded without a matching record,
// downloaded with one, and recorded but deleted. The server's version is what a local copy has to
// match in each state.
TEST_F(StreamRulesTest, LocalCopyRule) {
    // The packaged catalogue lists data/game_text_en.json with the packaged file's digest.
    sm()->init();
    const std::string key = "data/game_text_en.json";
    const std::string packaged = sm()->getPackagedCatalog().at(key);
    std::string path;

    serverCatalog("{\"" + key + "\":\"" + packaged + "\"}");
    EXPECT_TRUE(sm()->tryToGetLatestFileInLocal(key, path));
    EXPECT_EQ(path, "res/" + key) << "packaged copy while nothing was downloaded";

    // The server still wants the packaged version, yet once a downloaded file exists without a
    // matching record, the packaged copy is no longer offered in its place.
    writeFile(writable() + key, "{}");
    EXPECT_FALSE(sm()->tryToGetLatestFileInLocal(key, path)) << "a downloaded copy of another version";

    // The file still holds "{}"; the record alone turns the answer from no to yes, so this lookup
    // goes by the recorded version and not by the file's bytes.
    sm()->setRecordedVersion(key, packaged);
    EXPECT_TRUE(sm()->tryToGetLatestFileInLocal(key, path));
    EXPECT_EQ(path, writable() + key);

    // Now the record matches the server but the file is gone, and the packaged copy has a
    // different version. Going by the record alone would hand out a path to nothing.
    engine::FileUtils::getInstance()->removeFile(writable() + key);
    serverCatalog("{\"" + key + "\":\"newer\"}");
    sm()->setRecordedVersion(key, "newer");
    EXPECT_FALSE(sm()->tryToGetLatestFileInLocal(key, path)) << "recorded, but the copy was deleted";
}

// The older record is stored under the bare file name. The first read finds it there and stores it
// under the full key, which is why deleting the old entry changes nothing afterwards.
TEST_F(StreamRulesTest, VersionsAreRecordedPerKeyAndTheOldPerNameRecordIsTakenOverOnce) {
    auto* settings = engine::SettingsStore::getInstance();
    settings->setStringForKey("level1.json", "old");
    EXPECT_EQ(sm()->getRecordedVersion("level/level1.json"), "old");
    settings->deleteValueForKey("level1.json");
    EXPECT_EQ(sm()->getRecordedVersion("level/level1.json"), "old") << "kept under its key";

    // Both keys end in same.json; a record per file name would let the second write overwrite the
    // first.
    sm()->setRecordedVersion("a/same.json", "va");
    sm()->setRecordedVersion("b/same.json", "vb");
    EXPECT_EQ(sm()->getRecordedVersion("a/same.json"), "va");
    EXPECT_EQ(sm()->getRecordedVersion("b/same.json"), "vb");
}

TEST_F(StreamRulesTest, HighestPriorityFirstTiesBySmallestKeyAndLevelPacksAreSpaced) {
    // Every file is current locally, so each start serves at once and the order is visible at once.
    GameConfigManager::setContentHost("http://cdn.example");
    UserInfoManager::getInstance()->setItem("user_id", "8");
    std::string catalog = "{";
    for (const char* key : {"b.json", "a.json", "p0.json", "q0.json"}) {
        writeFile(writable() + key, "{}");
        // One digest serves as file content check, recorded version and catalogue version, so the
        // files count as current and need no transfer.
        const std::string v = MD5::getMD5ByString("{}");
        sm()->setRecordedVersion(key, v);
        // The text starts as a lone brace of length 1, so the comma is left out before the first
        // entry and added before the later ones.
        catalog += std::string(catalog.size() > 1 ? "," : "") + "\"" + key + "\":\"" + v + "\"";
    }
    serverCatalog(catalog + "}");
    std::vector<std::string> order;
    auto record = [&order](const std::string& key, const unsigned char*, uint32_t) { order.push_back(key); };
    // Sets the clock by which pack starts are spaced; the advance further down then decides when
    // the second pack is due.
    engine::WallClock::setMilliseconds(1'000'000);
    // Streaming has to be on before the registrations below, which would otherwise just wait in
    // the pending queue.
    sm()->startStreaming();
    sm()->registerDownloadTask("p0.json", 0, record);
    sm()->registerDownloadTask("q0.json", 0, record);
    // Registered as b before a, so the expected order a, b can come only from comparing keys and
    // not from the order of arrival.
    sm()->registerDownloadTask("b.json", 1, record);
    sm()->registerDownloadTask("a.json", 1, record);
    sm()->streamNextResource(0);
    // The two priority-1 files and the first level pack chain in one go; the second pack waits.
    EXPECT_EQ(order, (std::vector<std::string>{"a.json", "b.json", "p0.json"}));
    sm()->streamNextResource(0);
    EXPECT_EQ(order.size(), 3u) << "4 ms have not passed";
    // Five milliseconds exceed the spacing of four, so the waiting pack may start on the next
    // call.
    engine::WallClock::advanceMilliseconds(5);
    sm()->streamNextResource(0);
    EXPECT_EQ(order.back(), "q0.json");
    EXPECT_EQ(sm()->getTaskCount(), 0u);
    GameConfigManager::setContentHost("");
}

// While stopped, a registration is stored without looking at the catalogue. startStreaming() works
// through the queue, and the key that the catalogue lacks then ends in the failure callback
// instead of becoming a task.
TEST_F(StreamRulesTest, RegistrationsWaitForStreamingAndMissingKeysFailAtOnce) {
    serverCatalog(R"({"x.json":"v"})");
    int failures = 0;
    // Starts at 99 so that the 0 expected below can come only from the callback.
    uint32_t failedLength = 99;
    sm()->registerDownloadTask("missing.json", 1, {},
                               [&](const std::string&, const unsigned char*, uint32_t n) {
                                   ++failures;
                                   failedLength = n;
                               });
    EXPECT_EQ(failures, 0) << "stopped: only queued";
    EXPECT_EQ(sm()->getPendingRegistrationCount(), 1u);
    sm()->startStreaming();
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(failedLength, 0u);
    EXPECT_EQ(sm()->getPendingRegistrationCount(), 0u);
    EXPECT_EQ(sm()->getTaskCount(), 0u);
}

TEST_F(StreamRulesTest, StoringChecksDigestAndReadability) {
    const std::string dir = writable();
    auto bytesOf = [](const std::string& s) { return std::vector<unsigned char>(s.begin(), s.end()); };
    const std::string good = R"({"levelConfigs":{}})";
    struct Case {
        const char* key;
        std::string body;
        std::string version;
        bool stored;
    } cases[] = {
        {"level/level1.json", good, MD5::getMD5ByString(good), true},
        {"level/level2.json", good, "0123456789abcdef0123456789abcdef", false},
        {"level/level3.json", "{}", MD5::getMD5ByString("{}"), false},
        {"config/x.json", "{broken", MD5::getMD5ByString("{broken"), false},
        {"../escape.json", "{}", MD5::getMD5ByString("{}"), false},
        {"notes.txt", "plain", MD5::getMD5ByString("plain"), true},
    };
    for (const Case& c : cases) {
        auto result = ResourceLoadDescriptor::storeBody(c.key, c.version, bytesOf(c.body), dir);
        EXPECT_EQ(result.stored, c.stored) << c.key << ": " << result.reason;
        // A refusal must also leave nothing on disk. For ../escape.json this looks outside the
        // writable directory, where a stray write would land.
        EXPECT_EQ(engine::FileUtils::getInstance()->isFileExist(dir + c.key), c.stored) << c.key;
    }
}

}  // namespace
