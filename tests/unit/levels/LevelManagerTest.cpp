// The level catalogue: which file holds a level, reading a level's definition, the star rule, best
// results, the progression questions of the map, and the two counters.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "LevelManager.h"
#include "SecureMapStorageUtils.h"
#include "WorldManager.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"
#include "support/HeadlessApp.h"

namespace {

/// A full deck in file order as JSON strings.
std::string deckJson(const std::string& replaceFirst = {}) {
    // A code is suit * 100 + rank, so the suits run 1 to 13, 101 to 113, 201 to 213 and 301 to
    // 313. replaceFirst goes in raw in place of "1": the caller adds its own quotes for a text
    // code, or leaves them out to get a bare JSON number. The deck has 52 entries either way.
    std::ostringstream out;
    out << "[";
    bool first = true;
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank) {
            if (!first) out << ",";
            out << (first && !replaceFirst.empty() ? replaceFirst
                                                   : "\"" + std::to_string(suit * 100 + rank) + "\"");
            first = false;
        }
    out << "]";
    return out.str();
}

// The managers are singletons, so whatever one test loads or wins would still be there for the
// next. SetUp therefore starts from a reset level manager and a fixed pair of worlds, and TearDown
// empties both again.
class LevelManagerTest : public zvtest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The reset comes first to drop state left in the singleton; initialize must follow,
        // because a manager that is only reset refuses to read levels.
        levels()->reset();
        levels()->initialize();
        // Two worlds: eight deserts, water 10, 20, 30, 40 then 50, 60, 70, 80.
        WorldManager::getInstance()->parse(R"({"worlds":[{"worldType":1,"water":[10,20,30,40]},
                                                         {"worldType":1,"water":[50,60,70,80]}]})");
    }
    void TearDown() override {
        // Runs in the reverse order of SetUp: the singletons are emptied first, and the headless
        // base is torn down last.
        levels()->reset();
        WorldManager::getInstance()->parse("{}");
        HeadlessTest::TearDown();
    }
    static LevelManager* levels() { return LevelManager::getInstance(); }
    /// Writes a downloaded level file "level<k>.json" with the given level members.
    void writeLevelFile(int k, const std::string& members) {
        // Does nothing when the directory exists, so a test can call this repeatedly to replace
        // the file.
        std::filesystem::create_directories(dataDir() + "level");
        // The stream is a temporary that is closed at the end of the statement, so the text is on
        // disk before the next read. The members are inserted unchecked, which lets a test write
        // broken JSON on purpose.
        std::ofstream(dataDir() + "level/level" + std::to_string(k) + ".json")
            << "{\"levelConfigs\":{" << members << "}}";
    }
    void win(int level, int stars, int score = 100, int moves = 90) {
        // The aggregate order is level, moves, score, stars, win, while this helper takes stars
        // before score and moves. All four are ints, so a swap would compile unnoticed.
        levels()->setLevelResult(LevelResult{level, moves, score, stars, true});
    }
};

// File k holds levels (k - 1) * 1000 + 1 to k * 1000, so level 1000 is the last of file 1 and 1001
// the first of file 2.
TEST_F(LevelManagerTest, ThousandLevelsAFileDownloadedCopyFirst) {
    EXPECT_EQ(levels()->getLevelConfigsFullFilename(1), "res/level/level1.json");
    EXPECT_EQ(levels()->getLevelConfigsFullFilename(1000), "res/level/level1.json");
    EXPECT_EQ(levels()->getLevelConfigsFullFilename(1001), "res/level/level2.json");
    // This pack has no levels in it, yet its path is chosen: the lookup asks only whether the file
    // exists.
    writeLevelFile(2, "");
    EXPECT_EQ(levels()->getLevelConfigsFullFilename(1500), dataDir() + "level/level2.json");
    // The choice is made per file. A download of file 2 leaves the levels of file 1 with the
    // packaged copy.
    EXPECT_EQ(levels()->getLevelConfigsFullFilename(999), "res/level/level1.json");
    // (2147483647 - 1) / 1000 + 1 = 2147484. Rounding up by adding 999 first would overflow here,
    // and subtracting 1 would overflow for INT_MIN, which has to land in file 1.
    EXPECT_EQ(LevelManager::levelPackName(INT_MAX), "level2147484.json");
    EXPECT_EQ(LevelManager::levelPackName(INT_MIN), "level1.json");
}

TEST_F(LevelManagerTest, ReadsEveryMemberOfALevel) {
    writeLevelFile(1, R"("level7":{"gid":7007,"rev":3,"optimalMoves":96,"cards":)" + deckJson() +
                          R"(,"stars":[1.2,1.5]},"level8":{})");
    LevelConfig config;
    // The level number is the input of the call; the other fields are filled in by it.
    config.level = 7;
    ASSERT_TRUE(levels()->getLevelConfig(config));
    EXPECT_EQ(config.gid, 7007);
    EXPECT_EQ(config.rev, 3);
    EXPECT_EQ(config.optimalMoves, 96);
    ASSERT_EQ(config.cards.size(), 52u);
    EXPECT_EQ(config.cards.front(), 1);
    // 3 * 100 + 13, the last card of the deck. The codes are text in the file and ints in the
    // config.
    EXPECT_EQ(config.cards.back(), 313);
    ASSERT_EQ(config.stars.size(), 2u);
    EXPECT_FLOAT_EQ(config.stars[0], 1.2f);
    EXPECT_FLOAT_EQ(config.stars[1], 1.5f);

    // Absent members leave their fields empty; the previous values do not linger.
    config.level = 8;
    // An empty object is still a valid level: cards and stars are checked only when present.
    ASSERT_TRUE(levels()->getLevelConfig(config));
    EXPECT_EQ(config.gid, 0);
    EXPECT_EQ(config.optimalMoves, 0);
    EXPECT_TRUE(config.cards.empty());
    EXPECT_TRUE(config.stars.empty());
}

TEST_F(LevelManagerTest, RejectsLevelsThatCannotBeDealt) {
    // Each body holds a single member, so a refusal can only come from that member. The unquoted 1
    // names the right card but has the wrong JSON type. "2" in first place makes 2 appear twice
    // and 1 not at all. "14" would be rank 14 of the first suit and "401" a fifth suit.
    const std::pair<const char*, std::string> cases[] = {
        {"a number among the codes", R"("cards":)" + deckJson("1")},
        {"a repeated code", R"("cards":)" + deckJson("\"2\"")},
        {"a rank beyond the king", R"("cards":)" + deckJson("\"14\"")},
        {"a suit beyond spades", R"("cards":)" + deckJson("\"401\"")},
        {"51 cards", R"("cards":["1"])"},
        {"three star multipliers", R"("stars":[1.1,1.2,1.3])"},
        {"a text multiplier", R"("stars":["1.1",1.2])"},
    };
    for (const auto& [what, body] : cases) {
        writeLevelFile(1, "\"level3\":{" + body + "}");
        LevelConfig config;
        config.level = 3;
        EXPECT_FALSE(levels()->getLevelConfig(config)) << what;
    }
    // A readable pack that lacks the level is an answer in itself: level 4 is refused here
    // although the packaged file has one.
    writeLevelFile(1, "\"level3\":{}");
    LevelConfig missing;
    missing.level = 4;
    EXPECT_FALSE(levels()->getLevelConfig(missing)) << "no such level";
    // The brace of level3 stays open, so the whole document fails to parse. Unlike a missing
    // level, this drops the download as a whole.
    writeLevelFile(1, "\"level3\":{");
    missing.level = 3;
    EXPECT_TRUE(levels()->getLevelConfig(missing)) << "a broken download falls back to the packaged pack";
    EXPECT_EQ(missing.cards.size(), 52u);
    // The file written next is readable and holds level 3, so the refusal can only come from the
    // missing initialize call.
    levels()->reset();
    writeLevelFile(1, "\"level3\":{}");
    EXPECT_FALSE(levels()->getLevelConfig(missing)) << "not initialised";
}

TEST_F(LevelManagerTest, ADownloadThatIsNoObjectFallsBackToThePackagedPack) {
    std::filesystem::create_directories(dataDir() + "level");
    // All four are valid JSON, so a parse error check alone lets them through; the root has to be
    // checked for being an object before a member is looked up in it.
    for (const char* document : {"1", "[]", "\"levelConfigs\"", "null"}) {
        // Opening the stream truncates the file, so each document replaces the one before.
        std::ofstream(dataDir() + "level/level1.json") << document;
        LevelConfig config;
        config.level = 3;
        EXPECT_TRUE(levels()->getLevelConfig(config)) << document;
        EXPECT_EQ(config.cards.size(), 52u) << document;
    }
}

TEST_F(LevelManagerTest, StarRuleInSinglePrecision) {
    LevelConfig config;
    config.optimalMoves = 100;
    config.stars = {1.2f, 1.5f};
    // With 100 optimal moves the limits are 100 * 1.2 = 120 for three stars and 100 * 1.5 = 150
    // for two. Both limits are inclusive, and beyond the second any win earns one star. Fewer
    // moves than the optimum still give three.
    const std::pair<int, int> cases[] = {{80, 3}, {120, 3}, {121, 2}, {150, 2}, {151, 1}, {1000, 1}};
    for (const auto& [moves, stars] : cases)
        EXPECT_EQ(LevelManager::getStarsForMoves(config, moves), stars) << moves;
    // 0.1 is not exact in binary: 30 x 1.1f rounds to just above 33 in floats, so 33 moves still earn 3.
    config.optimalMoves = 30;
    config.stars = {1.1f, 1.3f};
    EXPECT_EQ(LevelManager::getStarsForMoves(config, 33), 3);
    config.stars.clear();
    EXPECT_EQ(LevelManager::getStarsForMoves(config, 1), 1) << "no multipliers: a win still earns one";
}

TEST_F(LevelManagerTest, KeepsOnlyResultsWithMoreStars) {
    LevelResult r;
    r.level = 5;
    EXPECT_FALSE(levels()->getLevelResult(r));
    win(5, 2, 300);
    win(5, 2, 900);
    ASSERT_TRUE(levels()->getLevelResult(r));
    EXPECT_EQ(r.score, 300) << "equal stars with a better score are not recorded";
    // The stored form is compact JSON under "level<k>_result". Existing saves depend on this key
    // and these member names.
    EXPECT_EQ(SecureMapStorageUtils::getInstance()->getItem("level5_result"),
              R"({"level":5,"moves":90,"score":300,"stars":2,"win":true})");
    // More stars replace the whole result, even though the score falls from 300 to 100; the best
    // score is not kept separately.
    win(5, 3, 100);
    ASSERT_TRUE(levels()->getLevelResult(r));
    EXPECT_EQ(r.stars, 3);
    EXPECT_EQ(r.score, 100);
    EXPECT_TRUE(r.win);

    // A fresh process reads the stored form back.
    levels()->reset();
    levels()->initialize();
    LevelResult again;
    again.level = 5;
    ASSERT_TRUE(levels()->getLevelResult(again));
    EXPECT_EQ(again.stars, 3);
    EXPECT_EQ(again.moves, 90);
    EXPECT_TRUE(again.win);
}

TEST_F(LevelManagerTest, UnreadableStoredResultIsNoResult) {
    SecureMapStorageUtils::getInstance()->setItem("level9_result", "{not json");
    LevelResult r;
    r.level = 9;
    EXPECT_FALSE(levels()->getLevelResult(r));
    // Members missing from a readable result take their defaults, so this one counts as a result
    // with two stars and no win.
    SecureMapStorageUtils::getInstance()->setItem("level9_result", R"({"stars":2})");
    EXPECT_TRUE(levels()->getLevelResult(r));
    EXPECT_EQ(r.stars, 2);
    EXPECT_FALSE(r.win);
    // Nesting far beyond a result is refused (and reported), not followed down the stack.
    std::vector<std::string> lines;
    // The sink holds a reference to the local vector, so it must be removed before the vector goes
    // out of scope.
    engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    // A recursive parser would use a stack frame for each of the 100000 brackets.
    SecureMapStorageUtils::getInstance()->setItem("level10_result", std::string(100000, '['));
    r.level = 10;
    EXPECT_FALSE(levels()->getLevelResult(r));
    engine::setLogSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("level10_result is refused (too large"), std::string::npos) << lines[0];
}

TEST_F(LevelManagerTest, StoredStarsAndCountsBeyondTheirRangeReadAsTheNearestEnd) {
    // Each count is read as 3, which gives 25 * 3 = 75. Adding up the raw values would overflow
    // int at the second level.
    for (int level = 1; level <= 25; ++level)
        SecureMapStorageUtils::getInstance()->setItem("level" + std::to_string(level) + "_result",
                                                      R"({"stars":2147483647,"win":true})");
    // Level 26 is the first of desert 2; its negative count reads as 0 instead of lowering the
    // sum.
    SecureMapStorageUtils::getInstance()->setItem("level26_result", R"({"stars":-5,"win":true})");
    EXPECT_EQ(levels()->getStarNum(1), 75) << "25 levels of three stars, no overflow";
    EXPECT_EQ(levels()->getStarNum(2), 0);
    EXPECT_TRUE(levels()->isGreen(1));
    // The first text is too large even for 64 bits. It reads as the upper end and is then capped
    // at the 200 levels of the two worlds; the negative one reads as 0.
    for (const char* played : {"99999999999999999999", "-7"}) {
        SecureMapStorageUtils::getInstance()->setItem("level_played_max", played);
        EXPECT_EQ(levels()->getPlayedMaxLevel(), played[0] == '-' ? 0 : 200) << played;
    }
    // At INT_MAX another win leaves the count where it is instead of wrapping to a negative
    // streak.
    engine::SettingsStore::getInstance()->setIntegerForKey("key_level_continus_win_count", INT_MAX);
    levels()->addContinusWinCount();
    EXPECT_EQ(levels()->getContinusWinCount(), INT_MAX);
}

TEST_F(LevelManagerTest, PlayedMaxLevelRisesAndIsCappedByTheWorldCount) {
    EXPECT_EQ(levels()->getPlayedMaxLevel(), 0);
    win(12, 1);
    EXPECT_EQ(levels()->getPlayedMaxLevel(), 12);
    win(3, 1);
    EXPECT_EQ(levels()->getPlayedMaxLevel(), 12);
    SecureMapStorageUtils::getInstance()->setItem("level_played_max", "450");
    // 2 worlds * 4 deserts * 25 levels = 200. The cap applies to what is read, whatever the
    // storage holds.
    EXPECT_EQ(levels()->getPlayedMaxLevel(), 200) << "two worlds hold 200 levels";
}

TEST_F(LevelManagerTest, DesertStarsGreenAndLocks) {
    EXPECT_FALSE(levels()->isLock(1));
    EXPECT_TRUE(levels()->isLock(2)) << "desert 1 needs 10 stars first";
    // Four levels with 2 stars make 8, and level 25, the last of desert 1, adds 3. The 11 stars
    // pass the 10 that open desert 2.
    for (int level = 1; level <= 4; ++level) win(level, 2);
    win(25, 3);
    // These 3 stars count for desert 2 only and fall short of its 20, so desert 3 stays locked.
    win(26, 3);  // desert 2
    EXPECT_EQ(levels()->getStarNum(1), 11);
    EXPECT_FALSE(levels()->isLock(2));
    EXPECT_TRUE(levels()->isLock(3));
    EXPECT_FALSE(levels()->isGreen(1));
    // Three stars beat the earlier two-star results, so each of the 25 levels ends at 3 and the
    // desert turns green at 75.
    for (int level = 1; level <= 25; ++level) win(level, 3);
    EXPECT_TRUE(levels()->isGreen(1));
    EXPECT_EQ(levels()->getStarNum(1), 75);
    // The desert is (level - 1) / 25 + 1, so level 25 still gives 1, level 26 gives 2 and level
    // 101 gives 5.
    EXPECT_EQ(LevelManager::getIndexByCurrentLevel(1), 1);
    EXPECT_EQ(LevelManager::getIndexByCurrentLevel(25), 1);
    EXPECT_EQ(LevelManager::getIndexByCurrentLevel(26), 2);
    EXPECT_EQ(LevelManager::getIndexByCurrentLevel(101), 5);

    // Two worlds have deserts 1 to 8. The capture collects the assertion reports, so the
    // out-of-range calls below can be checked by the name each one reports.
    engine::AssertionCapture capture;
    EXPECT_EQ(levels()->getStarNum(9), 0);
    EXPECT_TRUE(capture.has("getStarNum"));
    levels()->isLock(10);
    EXPECT_TRUE(capture.has("isLock"));
}

TEST_F(LevelManagerTest, WinStreakLivesInTheSettingsStore) {
    EXPECT_EQ(levels()->getContinusWinCount(), 0);
    levels()->addContinusWinCount();
    levels()->addContinusWinCount();
    // Drops the store held in memory, so the count of 2 has to come back from what was saved.
    engine::SettingsStore::reload();
    EXPECT_EQ(levels()->getContinusWinCount(), 2);
    EXPECT_EQ(engine::SettingsStore::getInstance()->getIntegerForKey("key_level_continus_win_count"), 2);
    levels()->clearContinusWinCount();
    EXPECT_EQ(levels()->getContinusWinCount(), 0);
}

}  // namespace
