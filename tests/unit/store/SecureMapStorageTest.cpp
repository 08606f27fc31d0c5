// The protected key-value store over SQLite.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "BuildSettings.h"
#include "DBUtils.h"
#include "StoreFixture.h"
#include "engine/io/FileUtils.h"

namespace {

using storetest::LogCapture;
using storetest::RawDb;

// Drives the store through its public calls and checks the outcome from outside, over a second
// connection to the same file and through captured log lines and assertion records. The store
// opens on a test's first store() call, so a test that needs a bad path, a damaged file or the log
// of the opening prepares it before that call. Rows hold protected text that comes out equal for
// equal input and key, which lets the tests build expected rows with encrypt().
class SecureMapStorageTest : public storetest::StoreTest {};

TEST_F(SecureMapStorageTest, StoresReadsReplacesAndRemoves) {
    auto* s = store();
    ASSERT_TRUE(s->isReady());
    EXPECT_EQ(s->getItem("user_hard_currency"), "");
    s->setItem("user_hard_currency", "115");
    s->setItem("user_energy", "7.25");
    EXPECT_EQ(s->getItem("user_hard_currency"), "115");
    s->setItem("user_hard_currency", "40");
    EXPECT_EQ(s->getItem("user_hard_currency"), "40");
    EXPECT_EQ(s->getItem("user_energy"), "7.25");
    s->removeItem("user_energy");
    s->removeItem("never_written");
    EXPECT_EQ(s->getItem("user_energy"), "");
    // An empty value reads back the same as a missing key, so getItem alone cannot tell them
    // apart.
    s->setItem("empty", "");
    EXPECT_EQ(s->getItem("empty"), "");
    // The explicit length of 5 keeps the NUL inside the string. Such bytes can serve as key and
    // value because the columns hold their base64 form.
    const std::string binary("a\0b\xff\n", 5);
    s->setItem(binary, binary);
    EXPECT_EQ(s->getItem(binary), binary);
}

TEST_F(SecureMapStorageTest, KeepsOneProtectedRowPerKeyInTheNamedTable) {
    auto* s = store();
    s->setItem("level1_result", "first");
    s->setItem("level1_result", "second");
    RawDb raw(dbPath());
    EXPECT_EQ(raw.column("SELECT sql FROM sqlite_master WHERE name='SecureMapStorage';"),
              std::vector<std::string>{"CREATE TABLE SecureMapStorage(key TEXT PRIMARY KEY,value TEXT)"});
    // One row after two writes shows that the second replaced the first: the protected key is
    // equal both times, so the primary key matches.
    EXPECT_EQ(raw.column("SELECT key FROM SecureMapStorage;"),
              std::vector<std::string>{s->encrypt("level1_result")});
    EXPECT_EQ(raw.column("SELECT value FROM SecureMapStorage;"),
              std::vector<std::string>{s->encrypt("second")});
}

TEST_F(SecureMapStorageTest, SurvivesARestart) {
    store()->setItem("user_id", "77");
    SecureMapStorageUtils::destroyInstance();
    EXPECT_EQ(store()->getItem("user_id"), "77");
}

TEST_F(SecureMapStorageTest, EveryReadGoesToTheDatabase) {
    auto* s = store();
    s->setItem("k", "old");
    RawDb raw(dbPath());
    // Change the row behind the store's back; a value cached by setItem would still read "old".
    // With a single row no WHERE is needed.
    ASSERT_TRUE(raw.exec("UPDATE SecureMapStorage SET value='" + s->encrypt("new") + "';"));
    EXPECT_EQ(s->getItem("k"), "new");
}

TEST_F(SecureMapStorageTest, AReadDoesNotKeepTheFileLocked) {
    auto* s = store();
    s->setItem("a", "1");
    EXPECT_EQ(s->getItem("a"), "1");  // a read that found its row
    // Another connection can write right after it.
    RawDb raw(dbPath());
    // BEGIN IMMEDIATE asks for the write lock at once, and RawDb sets no busy timeout, so a lock
    // still held would fail here instead of waiting. The read that follows must also see the
    // delete, not an older snapshot.
    EXPECT_TRUE(raw.exec("BEGIN IMMEDIATE; DELETE FROM SecureMapStorage; COMMIT;"));
    EXPECT_EQ(s->getItem("a"), "");
}

TEST_F(SecureMapStorageTest, ABracketedBurstIsOneTransaction) {
    auto* s = store();
    RawDb raw(dbPath());
    DBUtils::getInstance()->beginDB();
    s->setItem("key_msg_saved_1", "m");
    s->setItem("key_msg_saved_size", "1");
    // The store's own connection sees its uncommitted write, while the raw one counts 0 rows until
    // commitDB().
    EXPECT_EQ(s->getItem("key_msg_saved_size"), "1");
    EXPECT_EQ(raw.column("SELECT count(*) FROM SecureMapStorage;"), std::vector<std::string>{"0"});
    DBUtils::getInstance()->commitDB();
    EXPECT_EQ(raw.column("SELECT count(*) FROM SecureMapStorage;"), std::vector<std::string>{"2"});
}

TEST_F(SecureMapStorageTest, ValuesThatDoNotDecodeComeBackAsStored) {
    auto* s = store();
    // Build the row's key before switching keys; otherwise it would name a row that getItem does
    // not look for.
    const std::string keyForm = s->encrypt("user_id");
    SecureMapStorageUtils::setKey("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF");
    const std::string otherKeyForm = s->encrypt("12");
    SecureMapStorageUtils::setKey(build_settings::kStoreKey);
    RawDb raw(dbPath());
    // The first is good base64 sealed under another key. "Zm9vYmFy" decodes to the 6 bytes of
    // "foobar", which are not whole words. The other two hold characters outside the base64
    // alphabet.
    const std::string cases[] = {otherKeyForm, "plain text", "Zm9vYmFy", "%%%%"};
    for (const std::string& stored : cases) {
        ASSERT_TRUE(raw.exec("REPLACE INTO SecureMapStorage VALUES('" + keyForm + "','" + stored + "');"));
        EXPECT_EQ(s->getItem("user_id"), stored);
    }
}

TEST_F(SecureMapStorageTest, EmptyKeysAreReportedAndSkipped) {
    auto* s = store();
    engine::AssertionCapture capture;
    s->setItem("", "v");
    EXPECT_EQ(s->getItem(""), "");
    s->removeItem("");
    ASSERT_EQ(capture.records().size(), 3u);
    EXPECT_TRUE(capture.has("setItem") && capture.has("getItem") && capture.has("removeItem"));
    EXPECT_EQ(capture.records()[0].file, "Classes/SecureMapStorageUtils.cpp");
    RawDb raw(dbPath());
    EXPECT_EQ(raw.column("SELECT count(*) FROM SecureMapStorage;"), std::vector<std::string>{"0"});
}

TEST_F(SecureMapStorageTest, AStoreThatCannotOpenAnswersEmpty) {
    // The writable directory lies under a plain file, so nothing can be created there.
    const std::string blocker = dataDir() + "blocker";
    std::ofstream(blocker) << "x";
    engine::FileUtils::getInstance()->setWritablePath(blocker + "/sub/");
    // The log capture must exist before store(), since the open errors are written during that
    // call.
    LogCapture log;
    engine::AssertionCapture capture;
    auto* s = store();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->isReady());
    EXPECT_TRUE(log.has("<DBUtils | Error initializing DB"));
    EXPECT_TRUE(log.has("<SecureMapStorageUtils | Error in CREATE TABLE"));
    s->setItem("user_id", "5");
    EXPECT_EQ(s->getItem("user_id"), "");
    s->removeItem("user_id");
    DBUtils::getInstance()->beginDB();
    DBUtils::getInstance()->commitDB();
    EXPECT_TRUE(capture.has("setItem") && capture.has("getItem") && capture.has("removeItem"));
}

TEST_F(SecureMapStorageTest, ADamagedDatabaseFileIsKeptAsideAndTheStoreStartsFresh) {
    // A page of letters lacks the SQLite file header, so there are no rows to carry over and the
    // report ends with 0.
    std::ofstream(dbPath()) << std::string(4096, 'Z');
    LogCapture log;
    auto* s = store();
    ASSERT_TRUE(s->isReady());
    EXPECT_EQ(s->getItem("anything"), "");
    s->setItem("user_hard_currency", "3");
    EXPECT_EQ(s->getItem("user_hard_currency"), "3");
    bool kept = false;
    for (const auto& e : std::filesystem::directory_iterator(dataDir()))
        if (e.path().filename().string().rfind("data.db.damaged-", 0) == 0)
            kept = std::filesystem::file_size(e.path()) == 4096;
    EXPECT_TRUE(kept);
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines().back().find("carried the 0 rows"), std::string::npos) << log.lines().back();
}

TEST_F(SecureMapStorageTest, ASqliteFailureDuringAnOperationIsReported) {
    auto* s = store();
    s->setItem("k", "v");
    RawDb raw(dbPath());
    // Holds the write lock from the second connection, so both writes below fail. In write-ahead
    // mode readers go on with the last committed data, which is why getItem still answers.
    ASSERT_TRUE(raw.exec("BEGIN EXCLUSIVE;"));  // another process is writing to the file
    LogCapture log;
    s->setItem("k", "w");
    EXPECT_TRUE(log.has("<SecureMapStorageUtils | Error in SecureMapStorageUtils.setItem()"));
    s->removeItem("k");
    EXPECT_TRUE(log.has("<SecureMapStorageUtils | Error in SecureMapStorageUtils.removeItem()"));
    // Readers are not held up by a writer: the committed value is still there.
    EXPECT_EQ(s->getItem("k"), "v");
    EXPECT_FALSE(log.has("<SecureMapStorageUtils | Error in SecureMapStorageUtils.getItem()"));
    ASSERT_TRUE(raw.exec("COMMIT;"));
    // Once the file is free again, the next calls work and report nothing stale.
    size_t before = log.lines().size();
    EXPECT_EQ(s->getItem("k"), "v");
    s->setItem("k", "w");
    EXPECT_EQ(s->getItem("k"), "w");
    EXPECT_EQ(log.lines().size(), before);
    // A read that SQLite refuses (the table is gone) is reported and answers empty.
    ASSERT_TRUE(raw.exec("DROP TABLE SecureMapStorage;"));
    EXPECT_EQ(s->getItem("k"), "");
    EXPECT_TRUE(log.has("<SecureMapStorageUtils | Error in SecureMapStorageUtils.getItem()"));
}

}  // namespace
