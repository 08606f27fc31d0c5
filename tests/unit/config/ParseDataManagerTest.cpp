// JSON documents as the engine's dictionaries, every scalar as text.
#include <gtest/gtest.h>

#include <fstream>

#include "ParseDataManager.h"
#include "support/HeadlessApp.h"

namespace {

using engine::Value;

// Whole numbers keep their digits over the full signed and unsigned 64-bit ranges;
// 18446744073709551615 fits neither a signed 64-bit integer nor a double exactly. A number written
// with a fraction or an exponent comes out in fixed notation with six decimals, so 1e2 gives
// "100.000000". A null keeps its key and holds an empty text.
TEST(ParseDataManager, ConvertsScalarsToTexts) {
    auto dict = ParseDataManager::file2DictByContent(std::string(R"({
        "three": 3, "half": 2.5, "yes": true, "no": false, "nothing": null, "word": "text",
        "negative": -7, "uint": 4294967295, "int64": -5000000000, "uint64": 18446744073709551615,
        "float": 1.5, "exp": 1e2, "unicode": "\u00e9t\u00e9"})"));
    ASSERT_TRUE(dict.has_value());
    const std::pair<const char*, const char*> cases[] = {
        {"three", "3"},
        {"half", "2.500000"},
        {"yes", "1"},
        {"no", "0"},
        {"nothing", ""},
        {"word", "text"},
        {"negative", "-7"},
        {"uint", "4294967295"},
        {"int64", "-5000000000"},
        {"uint64", "18446744073709551615"},
        {"float", "1.500000"},
        {"exp", "100.000000"},
        {"unicode", "\xc3\xa9t\xc3\xa9"},
    };
    for (const auto& [key, text] : cases) {
        // Ends the test at a missing key, because at() below needs the key to be present.
        ASSERT_TRUE(dict->count(key)) << key;
        EXPECT_EQ(dict->at(key).getType(), Value::Type::STRING) << key;
        EXPECT_EQ(dict->at(key).asString(), text) << key;
    }
}

// Containers keep their structure and just the leaves turn into text, so asInt() has to read 10
// back from "10", and the true inside the inner list arrives as "1".
TEST(ParseDataManager, KeepsNestingAsMapsAndLists) {
    auto dict = ParseDataManager::file2DictByContent(
        std::string(R"({"rating_guide": {"minDays": 3, "minLevels": 10}, "list": [1, "a", [true], {}]})"));
    ASSERT_TRUE(dict.has_value());
    const auto& guide = dict->at("rating_guide").asValueMap();
    EXPECT_EQ(guide.at("minDays").asString(), "3");
    EXPECT_EQ(guide.at("minLevels").asInt(), 10);
    const auto& list = dict->at("list").asValueVector();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].asString(), "1");
    EXPECT_EQ(list[1].asString(), "a");
    EXPECT_EQ(list[2].asValueVector().at(0).asString(), "1");
    EXPECT_EQ(list[3].getType(), Value::Type::MAP);
}

TEST(ParseDataManager, GivesNothingForWhatIsNotAnObject) {
    for (const char* text :
         {"", "[1, 2]", "\"text\"", "3", "{\"a\": ", "{\"a\": 1} trailing", "{'a': 1}", "null"})
        EXPECT_FALSE(ParseDataManager::file2DictByContent(std::string(text)).has_value()) << text;
    // The length counts as much as the pointer: "{}" is a readable object at its full length of 2,
    // and with length 0 it yields nothing.
    EXPECT_FALSE(ParseDataManager::file2DictByContent(static_cast<const char*>(nullptr), 4).has_value());
    EXPECT_FALSE(ParseDataManager::file2DictByContent("{}", 0).has_value());
    EXPECT_FALSE(ParseDataManager::file2DictByFile("/nonexistent/config/normalconfig.json").has_value());
}

TEST(ParseDataManager, RefusesNestingDeeperThanAnyDocumentOfOurs) {
    // The brackets are balanced, so depth alone can be the reason for refusal. A parser that
    // recursed through 200000 levels could exhaust the stack; 50 levels must still be accepted.
    std::string deep = "{\"a\":" + std::string(200000, '[') + std::string(200000, ']') + "}";
    EXPECT_FALSE(ParseDataManager::file2DictByContent(deep).has_value());
    std::string fine = "{\"a\":" + std::string(50, '[') + std::string(50, ']') + "}";
    EXPECT_TRUE(ParseDataManager::file2DictByContent(fine).has_value());
}

TEST(ParseDataManager, ReadsBytesWithoutATerminatorAndFiles) {
    const char bytes[] = {'{', '"', 'k', '"', ':', '1', '}', 'x', 'x'};
    // Seven bytes cover exactly {"k":1}. Reading on into the two x bytes would turn the text into
    // an object with trailing characters, which is refused.
    auto dict = ParseDataManager::file2DictByContent(bytes, 7);
    ASSERT_TRUE(dict.has_value());
    EXPECT_EQ(dict->at("k").asString(), "1");

    zvtest::TempDir dir;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // next line reads it.
    std::ofstream(dir.path() + "normalconfig.json") << R"({"app_version": "V1.0.8"})";
    auto fromFile = ParseDataManager::file2DictByFile(dir.path() + "normalconfig.json");
    ASSERT_TRUE(fromFile.has_value());
    EXPECT_EQ(fromFile->at("app_version").asString(), "V1.0.8");
}

}  // namespace
