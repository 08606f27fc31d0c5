// The localised text table: loading, replacing, look-ups and checked formatting.
#include <gtest/gtest.h>

#include <fstream>

#include "LocaleManager.h"
#include "ParseDataManager.h"
#include "engine/io/FileUtils.h"
#include "support/HeadlessApp.h"

namespace {

// Exercises the text table from loading to formatted output. Tables come from a file in the
// writable folder, the packaged file, downloaded bytes or inline JSON, and a successful parse
// replaces the whole table. A look-up that finds no usable text answers with its own key.
// Formatting first compares the conversions in the text with the types and number of the
// arguments, and falls back to the packaged text and then to the key. The last tests call the
// format checker directly, without a loaded table.
class LocaleTest : public zvtest::HeadlessTest {
protected:
    LocaleManager* locale() { return LocaleManager::getInstance(); }
    bool parseText(const std::string& json) {
        auto dict = ParseDataManager::file2DictByContent(json);
        // Text that cannot be parsed yields no dictionary and is passed on as null, so parse
        // itself has to refuse it.
        return locale()->parse(dict ? &*dict : nullptr);
    }
    void writeDownloadedCopy(const std::string& body) {
        auto* files = engine::FileUtils::getInstance();
        // The folder is created first because the file is written inside it. The path below it
        // matches the name the manager gives for its download.
        files->createDirectory(files->getWritablePath() + "data");
        files->writeStringToFile(body, files->getWritablePath() + "data/game_text_en.json");
    }
};

TEST_F(LocaleTest, LoadsTheDownloadedCopyBeforeThePackagedOne) {
    ASSERT_TRUE(locale()->initialize());
    EXPECT_EQ(locale()->getText("button_yes"), "Yes");

    writeDownloadedCopy(R"({"game_text": {"button_yes": "Yes!"}, "other": 1})");
    ASSERT_TRUE(locale()->initialize());
    EXPECT_EQ(locale()->getText("button_yes"), "Yes!");
    // The downloaded copy holds just one text, and "button_no" is not filled in from the packaged
    // file: tables are replaced, not merged.
    EXPECT_EQ(locale()->getText("button_no"), "button_no");

    // A copy that does not parse is passed over, and the packaged file is loaded instead, so
    // initialisation still succeeds.
    writeDownloadedCopy("{ broken");
    ASSERT_TRUE(locale()->initialize());
    EXPECT_EQ(locale()->getText("button_no"), "No");
}

TEST_F(LocaleTest, WithNoReadableFileLookupsAnswerTheirKeys) {
    engine::FileUtils::getInstance()->setSearchPaths({});
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(dataDir());
    // An empty table is put in first, so that texts left from an earlier load cannot answer the
    // look-up below.
    parseText(R"({"game_text": {}})");
    EXPECT_FALSE(locale()->initialize());
    EXPECT_EQ(locale()->getText("label_level"), "label_level");
}

TEST_F(LocaleTest, ParseReplacesTheWholeTableOrNothing) {
    ASSERT_TRUE(parseText(R"({"game_text": {"label_level": "Level", "label_moves": "Moves"}})"));
    ASSERT_TRUE(parseText(R"({"game_text": {"label_level": "Stage"}})"));
    EXPECT_EQ(locale()->getText("label_level"), "Stage");
    // "label_moves" was only in the first table, so after the second parse it answers its key.
    EXPECT_EQ(locale()->getText("label_moves"), "label_moves");

    // The refused shapes are a missing "game_text", one that is a string or an array, a root that
    // is not an object, and empty input. None of them may disturb the table already loaded.
    for (const char* bad : {R"({"texts": {}})", R"({"game_text": "x"})", R"({"game_text": [1]})", "[]", ""})
        EXPECT_FALSE(parseText(bad)) << bad;
    EXPECT_FALSE(locale()->parse(nullptr));
    EXPECT_EQ(locale()->getText("label_level"), "Stage");
}

TEST_F(LocaleTest, DownloadsReplaceTheTableWhenTheyParse) {
    parseText(R"({"game_text": {"label_level": "Level"}})");
    const std::string good = R"({"game_text": {"label_level": "Stage"}})";
    locale()->onCDNDownloadSuccess("data/game_text_en.json",
                                   reinterpret_cast<const unsigned char*>(good.data()),
                                   static_cast<uint32_t>(good.size()));
    EXPECT_EQ(locale()->getText("label_level"), "Stage");
    // An error page delivered as a successful download must not wipe the texts in use. The null
    // pointer with size 0 covers an empty body.
    const std::string bad = "<html>502</html>";
    locale()->onCDNDownloadSuccess("data/game_text_en.json",
                                   reinterpret_cast<const unsigned char*>(bad.data()),
                                   static_cast<uint32_t>(bad.size()));
    locale()->onCDNDownloadSuccess("data/game_text_en.json", nullptr, 0);
    EXPECT_EQ(locale()->getText("label_level"), "Stage");
}

TEST_F(LocaleTest, EmptyAndMissingTextsFallBackToTheirKeys) {
    parseText(R"({"game_text": {"label_green": "", "label_level_format": "", "label_time": 5}})");
    EXPECT_EQ(locale()->getText("label_green"), "label_green");
    EXPECT_EQ(locale()->getText("nope"), "nope");
    // A number in the table is returned as its text.
    EXPECT_EQ(locale()->getText("label_time"), "5");
    // An empty format is treated like a missing one, so the key is returned instead of an empty
    // string.
    EXPECT_EQ(locale()->getTextWithArgs("label_level_format", 3), "label_level_format");
    EXPECT_EQ(locale()->getTextWithArgs("unknown_key", 3, "x"), "unknown_key");
}

TEST_F(LocaleTest, FormatsWithMatchingTexts) {
    parseText(R"({"game_text": {"tip_hint_progress": "Hint %d of %d", "info_user_id": "ID %s",
                               "window_reward_gold_content": "%u gold, %.1f%%"}})");
    EXPECT_EQ(locale()->getTextWithArgs("tip_hint_progress", 2, 7), "Hint 2 of 7");
    EXPECT_EQ(locale()->getTextWithArgs("info_user_id", std::string("8421")), "ID 8421");
    // The argument types matter: 19u matches %u and the double 99.5 matches %.1f. The doubled
    // percent sign takes no argument and prints one.
    EXPECT_EQ(locale()->getTextWithArgs("window_reward_gold_content", 19u, 99.5), "19 gold, 99.5%");
}

TEST_F(LocaleTest, ADownloadedTextThatDoesNotMatchNeverReachesTheFormatter) {
    locale()->initialize();
    // These texts clash with the arguments passed below in type, in number or by using %n, which
    // would write to memory. For example "%d" takes one argument where two are given, so the
    // packaged text supplies "Hint 1 of 4".
    parseText(R"({"game_text": {"label_level_format": "%s%s%n%x", "tip_hint_progress": "%d",
                               "label_level": "%n", "window_reward_lives_content": "%s lives"}})");
    // The packaged text of the key is used instead when it matches the arguments.
    EXPECT_EQ(locale()->getTextWithArgs("label_level_format", 12), "Level 12");
    EXPECT_EQ(locale()->getTextWithArgs("tip_hint_progress", 1, 4), "Hint 1 of 4");
    EXPECT_EQ(locale()->getTextWithArgs("window_reward_lives_content", 6), "You now have 6 lives!");
    // When the packaged text does not match either, the key comes back.
    EXPECT_EQ(locale()->getTextWithArgs("label_level_format", "twelve"), "label_level_format");
    EXPECT_EQ(locale()->getTextWithArgs("label_level"), "Level");
}

// One row of the checker's table: a format, its arguments, whether they should be accepted, and
// the text left in the output, which is empty for a refusal.
struct FormatCase {
    const char* format;
    std::vector<LocaleArg> args;
    bool ok;
    const char* expected;
};

TEST(LocaleFormat, AcceptsOnlyConversionsThatMatchTheArguments) {
    const int64_t big = 5000000000LL;
    // Widths must match as well as kinds: %d refuses a 64-bit value and %lld refuses a plain int.
    // Signedness may differ, so -1 with %u prints 4294967295, and %hhd keeps the low byte, 300 -
    // 256 = 44. In "50% off" the percent sign, space and "o" form an octal conversion with no
    // argument to fill it. Widths taken from arguments, numbered arguments and very large widths
    // are refused.
    const FormatCase cases[] = {
        {"Level %d", {7}, true, "Level 7"},
        {"%i|%5d|%-3d|%+d|%03d", {1, 2, 3, 4, 5}, true, "1|    2|3  |+4|005"},
        {"%u %x %X %o", {-1, 255, 255u, 8}, true, "4294967295 ff FF 10"},
        {"%hhd", {300}, true, "44"},
        {"%c%c", {'o', 'k'}, true, "ok"},
        {"%lld %ld %llu", {big, big, uint64_t(7)}, true, "5000000000 5000000000 7"},
        {"%.2f %e %g %lf", {3.14159, 1.0, 0.5, 2.0}, true, "3.14 1.000000e+00 0.5 2.000000"},
        {"%s and %.3s", {"cats", std::string("dogs")}, true, "cats and dog"},
        {"100%% sure", {}, true, "100% sure"},
        {"no conversions", {}, true, "no conversions"},
        {"", {}, true, ""},
        {"%d", {}, false, ""},
        {"%d", {1, 2}, false, ""},
        {"%d", {big}, false, ""},
        {"%lld", {1}, false, ""},
        {"%d", {"text"}, false, ""},
        {"%s", {1}, false, ""},
        {"%f", {1}, false, ""},
        {"%d", {1.5}, false, ""},
        {"%n", {1}, false, ""},
        {"%s%s%n%x", {"a", "b", 1, 2}, false, ""},
        {"%p", {1}, false, ""},
        {"%*d", {1, 2}, false, ""},
        {"%.*d", {1, 2}, false, ""},
        {"%1$d", {1}, false, ""},
        {"%Lf", {1.0}, false, ""},
        {"%ls", {"x"}, false, ""},
        {"%lc", {'x'}, false, ""},
        {"%hf", {1.0}, false, ""},
        {"%m", {}, false, ""},
        {"%q", {1}, false, ""},
        {"%", {}, false, ""},
        {"50% off", {}, false, ""},
        {"%9999d", {1}, false, ""},
        {"%.9999f", {1.0}, false, ""},
    };
    for (const auto& c : cases) {
        // Starting from old content proves that a refusal clears the output instead of leaving it
        // as it was.
        std::string out = "stale";
        EXPECT_EQ(LocaleManager::formatChecked(c.format, c.args.data(), c.args.size(), out), c.ok)
            << c.format;
        EXPECT_EQ(out, c.expected) << c.format;
    }
}

TEST(LocaleFormat, CutsLongResultsWithoutSplittingACharacter) {
    std::string out;
    const std::vector<LocaleArg> ascii{std::string(2000, 'x')};
    ASSERT_TRUE(LocaleManager::formatChecked("%s", ascii.data(), 1, out));
    // Overlong output is cut to the limit and still counts as success, so callers get a shortened
    // text rather than the key.
    EXPECT_EQ(out.size(), LocaleManager::kMaxFormattedLength);

    std::string accents;
    // Each accented letter is two bytes in UTF-8, so the full text is 1400 bytes. The cut leaves
    // 1022 bytes, which is 511 whole letters, and the last two bytes must still form a complete
    // one.
    for (int i = 0; i < 700; ++i) accents += "\xc3\xa9";
    const std::vector<LocaleArg> wide{accents};
    ASSERT_TRUE(LocaleManager::formatChecked("%s", wide.data(), 1, out));
    EXPECT_EQ(out.size(), 1022u);
    EXPECT_EQ(out.substr(out.size() - 2), "\xc3\xa9");
}

TEST_F(LocaleTest, NamesItsFontAndFile) {
    EXPECT_EQ(locale()->getLocaleFontName(), "res/font/tovik_QEL.ttf");
    // The same relative name is used for the copy in the writable folder and in the download
    // callbacks above, so a change here affects both.
    EXPECT_EQ(locale()->getCdnFileName(), "data/game_text_en.json");
}

}  // namespace
