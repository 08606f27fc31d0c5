// The bounded JSON reader every document of the game goes through.
#include <gtest/gtest.h>

#include <string>

#include "engine/io/FileUtils.h"
#include "engine/util/JsonReader.h"
#include "support/HeadlessApp.h"

namespace {

// nested(3) is "[[[]]]": the depth counts the brackets open at once.
std::string nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// nestedObjects(2) is {"a":{"a":1}}; the innermost value is a plain number and adds no level.
std::string nestedObjects(size_t depth) {
    std::string text;
    for (size_t i = 0; i < depth; ++i) text += R"({"a":)";
    return text + "1" + std::string(depth, '}');
}

TEST(JsonReader, TakesDocumentsWithinTheLimitsAndRefusesTheRestWithAReason) {
    // At most 64 bytes and 3 levels, small enough for the cases to sit exactly on each limit and
    // one step past it.
    const engine::JsonLimits small{64, 3};
    const struct {
        const char* what;
        std::string text;
        const char* refusal;  // empty: taken
    } cases[] = {
        {"an object", R"({"a":[1,{"b":"c"}]})", ""},
        {"the deepest nesting allowed", nested(3), ""},
        {"one level deeper", nested(4), "nested deeper than 3 levels"},
        {"a hundred thousand brackets", std::string(100000, '['), "too large"},
        {"exactly the byte cap", "[" + std::string(62, ' ') + "]", ""},
        {"a byte over it", "[" + std::string(63, ' ') + "]", "too large (65 bytes, at most 64)"},
        {"empty", "", "empty"},
        {"cut short", R"({"a":)", "not JSON"},
        {"trailing bytes", "{} {}", "not JSON"},
        {"a number no double holds", "[1e400]", "not JSON"},
        {"a NUL inside a member name", R"({"store_key\u0000":"x"})",
         "a member name holds a control character"},
        {"a raw control character in a name", "{\"a\x01\":1}", "not JSON"},
        {"an escaped one", R"({"a\u001f":1})", "a member name holds a control character"},
        {"DEL in a name", "{\"a\x7f\":1}", "a member name holds a control character"},
        {"a NUL in a value is data", R"({"a":"x\u0000y"})", ""},
    };
    for (const auto& c : cases) {
        rapidjson::Document doc;
        // Starts as an object, so finding it null after a refusal shows that parseJson cleared it.
        doc.SetObject();
        // A leftover "unset" would show that a successful parse does not clear the reason.
        std::string why = "unset";
        const bool taken = engine::parseJson(c.text, doc, small, &why);
        EXPECT_EQ(taken, *c.refusal == '\0') << c.what << ": " << why;
        if (taken) {
            EXPECT_TRUE(why.empty()) << c.what;
        } else {
            // The reason only has to begin with the expected text, so a case may leave out sizes
            // and other details.
            EXPECT_EQ(why.rfind(c.refusal, 0), 0u) << c.what << ": " << why;
            EXPECT_TRUE(doc.IsNull()) << c.what;
        }
    }
}

TEST(JsonReader, DeepNestingWithinTheByteCapIsRefusedWithoutExhaustingTheStack) {
    // The default limits apply here. These texts run to about 300,000 bytes and are still refused
    // for depth, so the byte cap does not hide the nesting check.
    for (const std::string& text : {std::string(100000, '['), nested(100000), nestedObjects(50000)}) {
        rapidjson::Document doc;
        std::string why;
        EXPECT_FALSE(engine::parseJson(text, doc, {}, &why));
        EXPECT_EQ(why, "nested deeper than 128 levels");
    }
    rapidjson::Document doc;
    // 128 levels is the deepest accepted; the limit itself is allowed.
    EXPECT_TRUE(engine::parseJson(nested(128), doc));
}

class JsonFileTest : public zvtest::HeadlessTest {};

TEST_F(JsonFileTest, AFileOverTheCapIsRefusedBeforeItIsReadAndAMissingOneSaysSo) {
    auto* files = engine::FileUtils::getInstance();
    const std::string path = dataDir() + "doc.json";
    // The size is 5 bytes for {"k": plus 200 digits and the closing brace, 206 in all. The number
    // is about 1.1e199, which a double can hold, so the same file parses under the larger cap.
    ASSERT_TRUE(files->writeStringToFile(R"({"k":)" + std::string(200, '1') + "}", path));
    rapidjson::Document doc;
    std::string why;
    EXPECT_FALSE(engine::readJsonFile(path, doc, {100, 8}, &why));
    EXPECT_EQ(why, "too large (206 bytes, at most 100)");
    EXPECT_TRUE(engine::readJsonFile(path, doc, {1000, 8}, &why)) << why;
    EXPECT_TRUE(doc.IsObject());
    // The second path is the data directory itself: a directory is reported as missing too.
    for (const std::string& missing : {dataDir() + "none.json", dataDir()}) {
        EXPECT_FALSE(engine::readJsonFile(missing, doc, {}, &why));
        EXPECT_EQ(why, "missing") << missing;
    }
}

}  // namespace
