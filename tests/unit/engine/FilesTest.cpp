/*
 * Exercises file lookup, atomic rewriting and the settings store against real files in the test's
 * data directory, then the text, number and card-move helpers. The settings tests share one
 * pattern: change the store or its file, call reload(), then fetch the instance again, so that
 * what is read back comes from disk. Expected failures show up as return values such as an empty
 * string, false or a default.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <filesystem>

#include "GameAuxiliary.h"
#include "StringUtils.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"
#include "support/HeadlessApp.h"

using namespace engine;

namespace {

class FilesTest : public zvtest::HeadlessTest {};

TEST_F(FilesTest, SearchPathsResolveResAndWritableFirst) {
    auto* fu = FileUtils::getInstance();
    // The trailing slash matters: names are appended directly, and the resolved path is later
    // compared with dir + "x.txt" character by character.
    std::string dir = dataDir() + "extra/";
    ASSERT_TRUE(fu->createDirectory(dir));
    ASSERT_TRUE(fu->writeStringToFile("hello", dir + "x.txt"));
    // The file already exists, but its directory is not on the search path yet, so the lookup
    // gives an empty string.
    EXPECT_EQ(fu->fullPathForFilename("x.txt"), "");
    fu->addSearchPath(dir, true);
    EXPECT_EQ(fu->fullPathForFilename("x.txt"), dir + "x.txt");
    EXPECT_EQ(fu->getStringFromFile("x.txt"), "hello");
    // A missing file reads as empty text, so a caller cannot tell it from an empty file by the
    // result alone.
    EXPECT_EQ(fu->getStringFromFile("no/such/file"), "");
    EXPECT_TRUE(fu->getDataFromFile("").empty());
    EXPECT_FALSE(fu->writeStringToFile("x", ""));
}

TEST_F(FilesTest, AtomicWriteNeverLeavesAHalfFile) {
    // A child rewrites the file with one of two long contents until it is killed; every read
    // afterwards sees one whole content, and no temporary file is mistaken for the target.
    std::string path = dataDir() + "atomic.txt";
    // Both contents have the same length and differ in every byte, so a truncated file or a mix of
    // the two equals neither.
    std::string a(200000, 'a'), b(200000, 'b');
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(a, path));
    for (int round = 0; round < 5; ++round) {
        pid_t pid = fork();
        // Stops here if fork failed: kill(-1, SIGKILL) further down would signal every process the
        // user may signal.
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The loop has no exit, so the child cannot run on into the parent's checks. It begins
            // with b, because the file already holds a.
            for (int i = 0;; ++i) FileUtils::getInstance()->writeStringToFile(i % 2 ? a : b, path);
        }
        // The wait grows from 20 ms in round 0 to 48 ms in round 4, so the kill lands at different
        // points of a write.
        usleep(20000 + round * 7000);
        kill(pid, SIGKILL);
        // Reaps the child before reading; once this returns, no write can still be under way.
        waitpid(pid, nullptr, 0);
        std::string got = FileUtils::getInstance()->getStringFromFile(path);
        EXPECT_TRUE(got == a || got == b) << "round " << round << " size " << got.size();
    }
}

TEST_F(FilesTest, SettingsStoreSurvivesARestart) {
    auto* s = SettingsStore::getInstance();
    s->setIntegerForKey("win_streak", 4);
    s->setStringForKey("name", "tovik");
    s->setBoolForKey("flag", true);
    s->setDoubleForKey("ratio", 0.25);
    // Too large for 32 bits, so a value squeezed through an int on its way to disk would come back
    // changed.
    s->setInt64ForKey("big", 1450000000000LL);
    SettingsStore::reload();
    // The pointer is fetched again instead of being kept across the reload.
    s = SettingsStore::getInstance();
    EXPECT_EQ(s->getIntegerForKey("win_streak"), 4);
    EXPECT_EQ(s->getStringForKey("name"), "tovik");
    EXPECT_TRUE(s->getBoolForKey("flag"));
    // 0.25 is exact in binary, so the text on disk can give back the same double.
    EXPECT_DOUBLE_EQ(s->getDoubleForKey("ratio"), 0.25);
    EXPECT_EQ(s->getInt64ForKey("big"), 1450000000000LL);
    EXPECT_EQ(s->getIntegerForKey("missing", 9), 9);
    // A deletion has to reach the file too; otherwise the key would return with the reload.
    s->deleteValueForKey("name");
    SettingsStore::reload();
    EXPECT_FALSE(SettingsStore::getInstance()->hasKey("name"));
}

TEST_F(FilesTest, DamagedSettingsFileStartsEmptyAndIsKeptAside) {
    std::string path = SettingsStore::getInstance()->getFilePath();
    // Writes over the store's own file behind its back, to stand for a file damaged between two
    // runs.
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile("{not json", path));
    SettingsStore::reload();
    std::vector<std::string> lines;
    // The sink goes in after reload(), yet the report is still expected: the file is read when the
    // instance is next fetched, not by reload() itself.
    engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(SettingsStore::getInstance()->getIntegerForKey("x", 3), 3);
    // The sink refers to the local vector, so it must be removed before that goes out of scope;
    // this also keeps later log lines out of the count.
    engine::setLogSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("is damaged (not JSON"), std::string::npos) << lines[0];
    // After the damage the store must still save: this value has to survive another reload.
    SettingsStore::getInstance()->setIntegerForKey("x", 5);
    SettingsStore::reload();
    EXPECT_EQ(SettingsStore::getInstance()->getIntegerForKey("x"), 5);
    std::string kept;
    // The end of the kept file's name is not known here, so the directory is scanned for the
    // prefix; rfind(prefix, 0) == 0 means "starts with".
    for (const auto& e : std::filesystem::directory_iterator(dataDir()))
        if (e.path().filename().string().rfind("settings_store.json.damaged-", 0) == 0)
            kept = FileUtils::getInstance()->getStringFromFile(e.path().string());
    EXPECT_EQ(kept, "{not json");
    EXPECT_NE(lines[0].find("kept it as " + path + ".damaged-"), std::string::npos) << lines[0];
}

TEST_F(FilesTest, SettingsNumbersOutsideTheAskedTypeReadAsItsNearestEnd) {
    const std::string path = SettingsStore::getInstance()->getFilePath();
    // "wide" is about 9.0e18, which fits 64 bits but not 32. "long" is a string of twenty nines,
    // beyond even 64 bits, and is still read as a number.
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(
        R"({"big":1e300,"small":-1e300,"wide":9007199254740993000,"long":"99999999999999999999"})", path));
    SettingsStore::reload();
    auto* s = SettingsStore::getInstance();
    EXPECT_EQ(s->getInt64ForKey("big"), INT64_MAX);
    EXPECT_EQ(s->getInt64ForKey("small"), INT64_MIN);
    EXPECT_EQ(s->getIntegerForKey("big"), INT_MAX);
    EXPECT_EQ(s->getIntegerForKey("small"), INT_MIN);
    EXPECT_EQ(s->getIntegerForKey("wide"), INT_MAX);
    EXPECT_EQ(s->getIntegerForKey("long"), INT_MAX);
    // The nearest end is the largest finite float, not infinity.
    EXPECT_EQ(s->getFloatForKey("big"), FLT_MAX);
    EXPECT_EQ(s->getFloatForKey("small"), -FLT_MAX);
}

TEST(HelpersTest, NumberTextConversions) {
    EXPECT_EQ(num2str(uint32_t(4294967295u)), "4294967295");
    EXPECT_EQ(num2str(int32_t(-7)), "-7");
    EXPECT_EQ(num2str(int64_t(1450000000000LL)), "1450000000000");
    EXPECT_EQ(float2str(4.5f), "4.5");
    EXPECT_EQ(float2str(10.0f), "10");
    // Six significant digits without trailing zeros, which is also why 1e9 comes out in exponent
    // form below.
    EXPECT_EQ(float2str(1.0f / 3), "0.333333");
    EXPECT_EQ(float2str(1e9f), "1e+09");
    struct {
        const char* text;
        int32_t n;
    } cases[] = {{"12ab", 12}, {"abc", 0}, {"  -34 ", -34}, {"", 0}, {"7.9", 7}, {"+5", 5}};
    for (auto& c : cases) EXPECT_EQ(str2num(c.text), c.n) << c.text;
    EXPECT_EQ(str2llnum("1450000000000x"), 1450000000000LL);
    EXPECT_EQ(str2llnum("x"), 0);
}

TEST(HelpersTest, SplitDropsEmptyPieces) {
    std::vector<std::string> out;
    strSplit(",a,,b,", ",", out);
    EXPECT_EQ(out, (std::vector<std::string>{"a", "b"}));
    out.clear();
    strSplit("", ",", out);
    EXPECT_TRUE(out.empty());
    // A separator of several characters is matched as a whole. Splitting "" added nothing, so out
    // is still empty here.
    strSplit("k=>v=>w", "=>", out);
    EXPECT_EQ(out, (std::vector<std::string>{"k", "v", "w"}));
}

// The duration is distance / 1280 * 0.618 seconds, held between 0.1 and 0.618; a distance of zero
// or less takes no time. For 100 the formula gives about 0.048, so the lower bound applies, while
// 640 gives 0.309.
TEST(HelpersTest, CardMoveDurationCurve) {
    EXPECT_EQ(GameAuxiliary::getCardMoveDuration(0), 0);
    EXPECT_EQ(GameAuxiliary::getCardMoveDuration(-5), 0);
    EXPECT_FLOAT_EQ(GameAuxiliary::getCardMoveDuration(100), 0.1f);
    EXPECT_FLOAT_EQ(GameAuxiliary::getCardMoveDuration(640), 640 / 1280.f * 0.618f);
    EXPECT_FLOAT_EQ(GameAuxiliary::getCardMoveDuration(1280), 0.618f);
    EXPECT_FLOAT_EQ(GameAuxiliary::getCardMoveDuration(5000), 0.618f);
}

TEST_F(FilesTest, CreateDirectoryAndLayerQuestionsWithoutLayers) {
    std::string d = dataDir() + "made";
    EXPECT_TRUE(GameAuxiliary::createDirectory(d));
    EXPECT_TRUE(GameAuxiliary::createDirectory(d));  // exists already
    // Only the last directory of a path is created; missing parents make the call fail.
    EXPECT_FALSE(GameAuxiliary::createDirectory(dataDir() + "no/parent/here"));
    EXPECT_FALSE(GameAuxiliary::createDirectory(""));
    // With no layers on the stage the level questions answer zero and false.
    EXPECT_EQ(GameAuxiliary::getCurrentLevel(), 0u);
    EXPECT_EQ(GameAuxiliary::getCurrentLevelScore(), 0u);
    EXPECT_FALSE(GameAuxiliary::isInGame());
}

}  // namespace
