// A damaged store file is found at open, kept aside, and what can still be read comes back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "StoreFixture.h"
#include "StoreRecovery.h"

namespace {

namespace fs = std::filesystem;
using storetest::LogCapture;
using storetest::RawDb;

// Damages a closed store file in a known way, reopens it through the store and checks which values
// come back, what is logged and which copy is kept. A damage test writes and closes first, so that
// the main file holds everything, then edits the file, and starts the log capture before the
// store() call that runs the recovery.
const std::map<std::string, std::string> kProgress = {{"user_id", "4242"},
                                                      {"user_hard_currency", "1234"},
                                                      {"user_energy", "7"},
                                                      {"level1_result", "{}"},
                                                      {"level_played_max", "1"},
                                                      {"game_config_hand_habit", "right"},
                                                      {"game_config_locale", "en_US"}};

class StoreRecoveryTest : public storetest::StoreTest {
protected:
    // Writes the player's values and closes the store, so everything is in the main file.
    void writeProgress(const std::map<std::string, std::string>& values) {
        for (const auto& [k, v] : values) store()->setItem(k, v);
        forms_.clear();
        // Keep the protected forms while the store is open; raw SQL and the byte search need them
        // after it is closed.
        for (const auto& [k, v] : values) forms_[k] = {store()->encrypt(k), store()->encrypt(v)};
        SecureMapStorageUtils::destroyInstance();
        // SQLite folds the write-ahead log into the main file and deletes it when the last
        // connection closes. A leftover log could supply intact pages and hide the damage made to
        // the main file.
        ASSERT_FALSE(fs::exists(dbPath() + "-wal"));
    }
    std::vector<fs::path> asideFiles() const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(dataDir()))
            if (const std::string name = e.path().filename().string();
                name.rfind("data.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos)
                found.push_back(e.path());
        return found;
    }
    bool logged(const LogCapture& log, const std::string& part) const {
        for (const auto& line : log.lines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    std::map<std::string, std::pair<std::string, std::string>> forms_;
};

TEST_F(StoreRecoveryTest, AFileCutInsideItsIndexPageKeepsTheValuesFromBeforeTheDamage) {
    // Encrypted up front, because calling store() after the cut would start the recovery too
    // early.
    const std::vector<std::pair<std::string, std::string>> freshAccount = {
        {"user_hard_currency", store()->encrypt("0")},
        {"user_energy", store()->encrypt("10")},
        {"user_id", store()->encrypt("0")}};
    writeProgress(kProgress);
    // SQLite fills a page with cells from its end backwards, so the cut removes entries of the
    // index on the last page and leaves the table's rows whole.
    fs::resize_file(dbPath(), fs::file_size(dbPath()) - 200);
    {
        // What a store that trusted the broken index did: it found no account and wrote a fresh one
        // beside the old rows.
        RawDb raw(dbPath());
        // REPLACE finds the row to drop through the key's index. With those entries gone it finds
        // none and adds a second row, giving 7 + 3 = 10.
        for (const auto& [key, form] : freshAccount)
            ASSERT_TRUE(raw.exec("REPLACE INTO SecureMapStorage VALUES('" + forms_[key].first + "','" + form +
                                 "');"));
        // NOT INDEXED counts the table itself, as SQLite may otherwise count through the damaged
        // index.
        ASSERT_EQ(raw.column("SELECT count(*) FROM SecureMapStorage NOT INDEXED;"),
                  std::vector<std::string>{"10"});
    }
    EXPECT_EQ(StoreRecovery::check(dbPath()).health, StoreRecovery::Health::DAMAGED);

    LogCapture log;
    auto* s = store();
    ASSERT_TRUE(s->isReady());
    // For the 3 repeated keys the earlier row has to win: user_hard_currency is 1234 again, not
    // the 0 added later.
    for (const auto& [k, v] : kProgress) EXPECT_EQ(s->getItem(k), v) << k;
    EXPECT_TRUE(logged(log, "was damaged")) << (log.lines().empty() ? "" : log.lines().back());
    EXPECT_TRUE(logged(log, "carried the 7 rows"));
    EXPECT_TRUE(logged(log, "3 repeated keys dropped"));
    ASSERT_EQ(asideFiles().size(), 1u);
    EXPECT_TRUE(logged(log, asideFiles()[0].string()));

    // The fresh file is sound and keeps one row per key from now on.
    s->setItem("user_hard_currency", "1250");
    SecureMapStorageUtils::destroyInstance();
    EXPECT_EQ(StoreRecovery::check(dbPath()).health, StoreRecovery::Health::SOUND);
    EXPECT_EQ(store()->getItem("user_hard_currency"), "1250");
    RawDb raw(dbPath());
    EXPECT_EQ(raw.column("SELECT count(*) FROM SecureMapStorage;"), std::vector<std::string>{"7"});
}

TEST_F(StoreRecoveryTest, AnUnreadablePageLosesOnlyTheRowsOnIt) {
    std::map<std::string, std::string> many;
    for (int i = 0; i < 300; ++i)
        many["key_msg_saved_" + std::to_string(i)] = std::to_string(i) + std::string(150, 'a' + i % 26);
    writeProgress(many);
    // Scribble over the table page that holds one row in the middle.
    std::string bytes;
    {
        std::ifstream in(dbPath(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Values are stored in the table and not in the key's index, so the match lies on a table
    // page.
    const size_t at = bytes.find(forms_["key_msg_saved_150"].second);
    ASSERT_NE(at, std::string::npos);
    const size_t page = at / 4096 * 4096;
    // The first 8 bytes, the header of a leaf page, stay. The page still passes for a table leaf
    // while its cell pointers and rows are garbage.
    for (size_t i = 8; i < 4096; ++i) bytes[page + i] = static_cast<char>(0xA5 ^ i);
    std::ofstream(dbPath(), std::ios::binary | std::ios::trunc) << bytes;

    LogCapture log;
    auto* s = store();
    ASSERT_TRUE(s->isReady());
    int kept = 0;
    for (const auto& [k, v] : many) {
        const std::string got = s->getItem(k);
        // No value written here is empty, so an empty answer means a lost row. Some loss is
        // accepted, a wrong value is not.
        if (got.empty()) continue;
        EXPECT_EQ(got, v) << k;
        ++kept;
    }
    EXPECT_EQ(s->getItem("key_msg_saved_150"), "");
    // A 4 KiB page holds about a dozen of these rows; everything else comes back.
    EXPECT_GE(kept, 300 - 20);
    EXPECT_TRUE(logged(log, "unreadable regions skipped")) << (log.lines().empty() ? "" : log.lines().back());
    // The leading space keeps a count such as 10 from matching.
    EXPECT_FALSE(logged(log, " 0 unreadable regions"));
    EXPECT_EQ(asideFiles().size(), 1u);
}

TEST_F(StoreRecoveryTest, ASoundOrMissingFileIsLeftAsItIs) {
    // Ask before the first store() call, which creates the file.
    EXPECT_EQ(StoreRecovery::check(dbPath()).health, StoreRecovery::Health::MISSING);
    writeProgress(kProgress);
    LogCapture log;
    EXPECT_EQ(StoreRecovery::check(dbPath()).health, StoreRecovery::Health::SOUND);
    EXPECT_EQ(store()->getItem("user_hard_currency"), "1234");
    EXPECT_TRUE(asideFiles().empty());
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
