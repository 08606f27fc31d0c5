// The desktop game's command line: what each argument sets, and the arguments it refuses.
#include <gtest/gtest.h>

#include "DesktopOptions.h"

namespace {

TEST(DesktopOptionsTest, EachArgumentSetsItsOptionAndBadOnesAreRefusedWithAMessage) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        bool tutorialsShown;
        unsigned level;
        std::string errorPart;
    } cases[] = {
        {{}, true, false, 0, ""},
        {{"--tutorials-shown"}, true, true, 0, ""},
        {{"--level", "3", "--tutorials-shown", "--headless"}, true, true, 3, ""},
        {{"--level", "0"}, false, false, 0, "--level"},
        {{"--script"}, false, false, 0, "--script needs a value"},
        {{"--tutorials-shown=yes"}, false, false, 0, "unknown argument"},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        desktop::DesktopOptions options;
        std::string error;
        ASSERT_EQ(desktop::parseDesktopOptions(c.args, options, error), c.ok) << error;
        if (!c.ok) {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
            continue;
        }
        EXPECT_EQ(options.tutorialsShown, c.tutorialsShown);
        EXPECT_EQ(options.level, c.level);
    }
    EXPECT_NE(desktop::getDesktopUsage("zovavezad").find("--tutorials-shown"), std::string::npos);
}

}  // namespace
