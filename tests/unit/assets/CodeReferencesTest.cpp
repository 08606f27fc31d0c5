// Every "res/..." path and every sprite-frame name used in Classes/ exists in res/ or in its sheet.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "ResourceIndex.h"

using namespace assets_test;
namespace fs = std::filesystem;

// Scans the sources for string literals and lets unresolvedReferences pick those that look like
// resource names but match nothing in the index. All misses are gathered first, so one run reports
// every one with its source file.
TEST(CodeReferences, EveryNameInTheGameIsPackaged) {
    ResourceIndex index = buildIndex();
    std::vector<std::string> problems;
    fs::path classes = fs::path(repoRoot()) / "Classes";
    // Not recursive: sources in subdirectories of Classes are not scanned.
    for (const auto& e : fs::directory_iterator(classes)) {
        std::string ext = e.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        for (const std::string& name :
             unresolvedReferences(stringLiterals(readFile(e.path().string())), index)) {
            problems.push_back(e.path().filename().string() + ": \"" + name + "\"");
        }
    }
    std::string list;
    for (const auto& p : problems) list += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << "names with no packaged resource:" << list;
}

// Runs the scanner on a made-up source against a small hand-filled index, so the result does not
// depend on what is packaged. The raw string keeps quotes, comments and backslashes exactly as a
// source file would hold them; the '"' character literal in it must not open a string.
TEST(CodeReferences, ScannerReadsLiteralsAndFlagsWhatIsMissing) {
    const std::string source = R"SRC(
        // Sprite::create("res/ui/commented_out.png");
        auto bg = Sprite::create("res/bg/BG_image.png");      /* "res/ui/also_a_comment.png" */
        auto glow = frame("card_glow.png"), face = frame(prefix + "A.png");
        play(format("res/audio/fold_%d.mp3", combo)); play("res/audio/missing.mp3");
        play("res/audio/fold_" + n + ".mp3"); play("res/audio/gone_" + n + ".mp3");
        frame(format("water_anima%02d.png", i)); frame("no_such_frame.png"); label("Hello world.png");
        char quote = '"'; auto share = "sh1_win100.jpg"; auto dir = "res/level/"; auto esc = "res/ui/\x.png";
    )SRC";
    std::vector<std::string> lits = stringLiterals(source);
    EXPECT_EQ(std::count(lits.begin(), lits.end(), "res/ui/commented_out.png"), 0);
    EXPECT_EQ(std::count(lits.begin(), lits.end(), "res/ui/also_a_comment.png"), 0);
    EXPECT_EQ(std::count(lits.begin(), lits.end(), "res/bg/BG_image.png"), 1);

    ResourceIndex index;
    // Two fold files let both "fold_%d.mp3" and the bare prefix "fold_" resolve, and level1.json
    // makes the directory "res/level/" count as present.
    index.files = {"res/bg/BG_image.png", "res/audio/fold_1.mp3", "res/audio/fold_7.mp3",
                   "res/level/level1.json"};
    index.frameNames = {"card_glow.png", "Heart_A.png", "water_anima00.png", "water_anima21.png"};
    index.remoteNames = {"sh1_win100.jpg"};
    std::vector<std::string> missing = unresolvedReferences(lits, index);
    // In source order, since vectors compare element by element. "res/audio/gone_" is a prefix
    // that no file starts with, and "res/ui/\x.png" is reported with its backslash dropped. The
    // label "Hello world.png" is not taken for a resource name, and "sh1_win100.jpg" resolves as a
    // remote name.
    std::vector<std::string> expected = {"res/audio/missing.mp3", "res/audio/gone_", "no_such_frame.png",
                                         "res/ui/x.png"};
    EXPECT_EQ(missing, expected);
}

TEST(CodeReferences, PrintfNamesBecomePatterns) {
    struct Case {
        const char* name;
        const char* candidate;
        bool match;
    };
    const Case cases[] = {
        {"res/audio/fold_%d.mp3", "res/audio/fold_7.mp3", true},
        {"res/audio/fold_%d.mp3", "res/audio/fold_x.mp3", false},
        {"water_anima%02d.png", "water_anima05.png", true},
        {"res/ui/window_purchase/gold_icon_%d.png", "res/ui/window_purchase/gold_icon_2380.png", true},
        {"card.png", "cardxpng", false},
        {"%s.plist", "cards.plist", true},
    };
    for (const Case& c : cases) {
        // regex_match needs the whole candidate to fit. So %d takes 7 or 2380 but not x, and the
        // dot in "card.png" must be escaped, or "cardxpng" would match too.
        EXPECT_EQ(std::regex_match(c.candidate, std::regex(patternToRegex(c.name))), c.match)
            << c.name << " vs " << c.candidate;
    }
}
