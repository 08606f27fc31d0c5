// Every resource the game names exists, with the size its layout expects, and every sheet is sound.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "ResourceIndex.h"

using namespace assets_test;
namespace fs = std::filesystem;

namespace {

// One line of assets/manifest.txt. For a "frame", a is the sheet's path and b the frame's name in
// it; for a "file", a is the path from the repository root and b stays empty.
struct Entry {
    std::string kind, a, b;
    int w = 0, h = 0;  // design size, 0 when not given
    int density = 2;   // pixels per design unit
    int line = 0;
};

// "WxH", or "WxH@1x" for a picture drawn at one pixel per design unit.
bool parseSize(const std::string& s, int& w, int& h, int& density) {
    // stoi stops at the first character that is no digit, so "720x1280@1x" gives w 720, h 1280
    // from "1280@1x", and density 1 from "1x". Without an "@" the caller's density is kept, which
    // is 2 for a fresh Entry.
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    w = std::stoi(s.substr(0, x));
    h = std::stoi(s.substr(x + 1));
    size_t at = s.find('@');
    if (at != std::string::npos) density = std::stoi(s.substr(at + 1));
    return true;
}

std::vector<Entry> manifest() {
    std::vector<Entry> out;
    std::istringstream in(readFile(repoRoot() + "/assets/manifest.txt"));
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Counted before blank lines and comments are skipped, so that it stays the line number an
        // editor shows.
        ++n;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        Entry e;
        e.line = n;
        ls >> e.kind >> e.a;
        std::string rest;
        // Only frames have a second name; reading it here keeps the next word free for the size.
        if (e.kind == "frame") ls >> e.b;
        // The size is optional. Without one, w and h stay 0 and the entry is checked for presence
        // only.
        if (ls >> rest) parseSize(rest, e.w, e.h, e.density);
        out.push_back(e);
    }
    return out;
}

// Each item starts on a line of its own, so the list can follow a failure message directly.
std::string join(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += "\n  " + x;
    return s;
}

}  // namespace

TEST(Manifest, ListsTheWholeSet) {
    std::vector<Entry> entries = manifest();
    // cards, sounds, map frames, tutorial pictures: far more than a stub would hold
    EXPECT_GT(entries.size(), 250u);
    for (const Entry& e : entries) {
        EXPECT_TRUE(e.kind == "file" || e.kind == "frame" || e.kind == "remote") << "line " << e.line;
    }
}

// Checks "file" entries on disk and "frame" entries in their sheets, and collects the problems so
// that one run names them all. "remote" entries fall through both branches, as they are not
// expected in the package.
TEST(Manifest, EveryEntryIsPackagedAtItsDesignSize) {
    std::map<std::string, Sheet> sheets;
    std::vector<std::string> problems;
    for (const Entry& e : manifest()) {
        if (e.kind == "file") {
            std::string path = repoRoot() + "/" + e.a;
            if (!fs::is_regular_file(path)) {
                problems.push_back(e.a + ": missing");
                // The size checks below need an existing file; file_size would throw without one.
                continue;
            }
            if (fs::file_size(path) == 0) problems.push_back(e.a + ": empty");
            if (e.w > 0) {
                // Holds no value when the file cannot be read as a PNG, which counts as a wrong
                // size. An entry of 100x50 at the default density must be 200x100 pixels.
                auto size = pngSize(path);
                if (!size || size->first != e.density * e.w || size->second != e.density * e.h) {
                    problems.push_back(e.a + ": not drawn at " + std::to_string(e.density) + "x of " +
                                       std::to_string(e.w) + "x" + std::to_string(e.h));
                }
            }
        } else if (e.kind == "frame") {
            // Each sheet is loaded once and kept, because many frames share one.
            if (!sheets.count(e.a)) sheets[e.a] = loadSheet(repoRoot() + "/" + e.a);
            const Sheet& sheet = sheets[e.a];
            // The size is compared with the frame's source size, not with the area it takes up in
            // the sheet, because packing may trim transparent borders. The factor is fixed at 2
            // here; the entry's density applies to files only.
            auto it = sheet.frames.find(e.b);
            if (!sheet.valid || it == sheet.frames.end()) {
                problems.push_back(e.a + " / " + e.b + ": missing");
            } else if (e.w > 0 && (it->second.sourceW != 2 * e.w || it->second.sourceH != 2 * e.h)) {
                problems.push_back(e.a + " / " + e.b + ": not drawn at 2x of " + std::to_string(e.w) + "x" +
                                   std::to_string(e.h));
            }
        }
    }
    EXPECT_TRUE(problems.empty()) << join(problems);
}

// Compares three things that must agree for each sheet: the texture size its description states,
// the real size of the picture, and the rectangles of its frames.
TEST(Sheets, FramesLieInsideTheirTexture) {
    auto sheets = loadAllSheets();
    ASSERT_GE(sheets.size(), 7u);  // cards, pile marks, map, lock, water drop, avatars, wait animation
    for (const auto& [path, sheet] : sheets) {
        SCOPED_TRACE(path);
        // Fatal checks, since the lines below dereference the picture size and rely on a loaded
        // sheet.
        ASSERT_TRUE(sheet.valid) << sheet.error;
        auto size = pngSize(sheet.texturePath);
        ASSERT_TRUE(size.has_value()) << sheet.texturePath;
        EXPECT_EQ(size->first, sheet.textureW);
        EXPECT_EQ(size->second, sheet.textureH);
        EXPECT_LE(std::max(size->first, size->second), 2048);  // within every GLES 3 texture limit
        for (const auto& [name, f] : sheet.frames) {
            EXPECT_FALSE(f.rotated) << name;
            // A frame may touch the right or bottom edge: in a texture 2048 wide, x 2000 with w 48
            // still fits.
            EXPECT_TRUE(f.x >= 0 && f.y >= 0 && f.x + f.w <= sheet.textureW && f.y + f.h <= sheet.textureH)
                << name;
            // A packed frame can be smaller than its source after trimming but never larger, and
            // an empty one would draw nothing.
            EXPECT_TRUE(f.w <= f.sourceW && f.h <= f.sourceH && f.w > 0 && f.h > 0) << name;
        }
    }
}

TEST(Sheets, SuitBurstsShareTheCardTexture) {
    // The foundation bursts draw from the card table's particle batch, which uses the card texture.
    Sheet cards = loadSheet(repoRoot() + "/res/card/cards.plist");
    ASSERT_TRUE(cards.valid) << cards.error;
    EXPECT_EQ(fs::path(cards.texturePath).filename(), "cards.png");
    for (const char* n : {"Heart_L.png", "Club_L.png", "Diamond_L.png", "Spade_L.png"}) {
        EXPECT_TRUE(cards.frames.count(n)) << n;
    }
}

// Covers every packaged PNG, whether the manifest names it or not. The design size is unknown
// here, so only its consequence is tested: a picture drawn at two pixels per unit has even sides.
TEST(Pictures, EveryPictureIsDrawnAtTwiceItsDesignSize) {
    std::vector<std::string> odd;
    for (const std::string& f : listResourceFiles()) {
        if (fs::path(f).extension() != ".png") continue;
        auto size = pngSize(repoRoot() + "/" + f);
        if (!size) {
            // The branches exclude each other, so a picture is listed once, with the first reason
            // that applies.
            odd.push_back(f + ": not a PNG");
        } else if (size->first % 2 || size->second % 2) {
            odd.push_back(f + ": odd pixel size");
        } else if (size->first > 4096 || size->second > 4096) {
            odd.push_back(f + ": larger than a phone's texture limit (4096)");
        }
    }
    EXPECT_TRUE(odd.empty()) << join(odd);
}
