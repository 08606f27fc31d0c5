// Every sound is a whole MP3 stream of the length its cue needs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ResourceIndex.h"

using namespace assets_test;
namespace fs = std::filesystem;

TEST(Sounds, EveryCueIsAWholeMp3OfItsLength) {
    struct Cue {
        const char* file;
        double min, max;
    };
    // Files are relative to res/audio, and the limits are in seconds, both ends included.
    const Cue cues[] = {
        {"map.mp3", 30.0, 120.0},
        {"tovik_talk_2.5s.mp3", 2.3, 2.8},
        {"open_close_tap.mp3", 0.03, 0.5},
        {"score_increase.mp3", 0.03, 0.4},
        {"move_card.mp3", 0.05, 0.6},
        {"you_win.mp3", 0.8, 4.0},
        {"level_opening_deal.mp3", 0.3, 2.0},
        {"map_greening.mp3", 0.8, 3.0},
        {"drop.mp3", 0.05, 1.0},
    };
    for (const Cue& c : cues) {
        auto d = mp3Duration(repoRoot() + "/res/audio/" + c.file);
        ASSERT_TRUE(d.has_value()) << c.file;
        EXPECT_GE(*d, c.min) << c.file;
        EXPECT_LE(*d, c.max) << c.file;
    }
    int count = 0;
    // The second pass also covers files that the table above does not list. A single frame at
    // 44100 Hz already lasts 0.026 s, so the 0.02 limit asks for little more than a stream that
    // parses.
    for (const auto& e : fs::directory_iterator(repoRoot() + "/res/audio")) {
        if (e.path().extension() != ".mp3") continue;
        ++count;
        auto d = mp3Duration(e.path().string());
        EXPECT_TRUE(d.has_value() && *d > 0.02) << e.path().filename();
    }
    // The exact count means that adding or removing an .mp3 in this folder also requires a change
    // here.
    EXPECT_EQ(count, 24);  // 16 cues, the seven fold notes and the music
}

TEST(Sounds, BrokenStreamIsRejected) {
    std::string good = readFile(repoRoot() + "/res/audio/drop.mp3");
    ASSERT_FALSE(good.empty());
    fs::path tmp = fs::temp_directory_path() / "zv_broken.mp3";
    // With 64 foreign bytes in the middle, the frame length read before them no longer leads to
    // the next header, so the walk stops there with most of the data unread.
    std::string broken =
        good.substr(0, good.size() / 2) + std::string(64, '\x13') + good.substr(good.size() / 2);
    { std::ofstream(tmp, std::ios::binary) << broken; }
    EXPECT_FALSE(mp3Duration(tmp.string()).has_value());
    fs::remove(tmp);
}
