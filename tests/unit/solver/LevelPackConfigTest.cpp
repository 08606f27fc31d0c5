// The pack builder's parameters: read as written, rejected with a message otherwise.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "LevelPack.h"

using namespace klondike;

namespace {

// Every call overwrites the same file, so a path is good only until the next call. The unnamed
// stream closes at the end of its statement, so the text is on disk before the path is returned.
std::string writeTemp(const std::string& text) {
    const std::string path = testing::TempDir() + "levelpack_test.cfg";
    std::ofstream(path) << text;
    return path;
}

}  // namespace

TEST(LevelPackConfig, ReadsTheShippedParameters) {
    PackConfig c;
    std::string error;
    ASSERT_TRUE(loadPackConfig(std::string(ZV_SOURCE_ROOT) + "/assets/levels/level1.cfg", c, error)) << error;
    EXPECT_EQ(c.seed, 7301u);
    EXPECT_EQ(c.drawCount, 1);
    EXPECT_EQ(c.levels, 800);
    EXPECT_EQ(c.output, "res/level/level1.json");
    EXPECT_DOUBLE_EQ(c.threeStarQuantile, 0.25);
}

TEST(LevelPackConfig, RejectsBadParametersWithTheLine) {
    const std::string base = "candidates = a.tsv\noutput = o.json\nsolutions = s.json\n";
    struct Case {
        std::string text;
        std::string expected;
    };
    for (const Case& c : {Case{base + "draw = 2\n", "draw must be 1 or 3"},
                          Case{base + "levels = 0\n", ":4:"}, Case{base + "colour = blue\n", "unknown key"},
                          Case{base + "levels = many\n", "bad value"}, Case{"draw = 1\n", "required"}}) {
        PackConfig config;
        std::string error;
        EXPECT_FALSE(loadPackConfig(writeTemp(c.text), config, error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    PackConfig config;
    std::string error;
    // A file that cannot be opened must also fail with a message.
    EXPECT_FALSE(loadPackConfig("/nonexistent/levels.cfg", config, error));
    EXPECT_FALSE(error.empty());
}
