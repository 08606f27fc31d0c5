/*
 * Checks the opacity test and the 16-bit conversion on small flat-coloured RGBA buffers built in
 * memory, so no renderer or picture file is needed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/PixelFormat.h"

using namespace engine;

namespace {

std::vector<uint8_t> flat(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    std::vector<uint8_t> px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {r, g, b, a});
    return px;
}

TEST(PixelFormatTest, OnlyFullAlphaEverywhereIsOpaque) {
    EXPECT_TRUE(isOpaque(flat(3, 3, 10, 20, 30, 255)));
    auto px = flat(3, 3, 10, 20, 30, 255);
    // Byte 4 * 7 + 3 = 31 is the alpha of pixel 7 of the nine.
    px[4 * 7 + 3] = 254;
    EXPECT_FALSE(isOpaque(px)) << "one pixel not quite opaque";
    // A buffer with no pixels counts as not opaque.
    EXPECT_FALSE(isOpaque({}));
}

TEST(PixelFormatTest, SixteenBitsKeepExactColoursAndAverageTheOthers) {
    // Black, white and pure primaries are exact in 5-6-5 whatever the dither.
    struct Case {
        uint8_t r, g, b;
        uint16_t expected;
    };
    for (Case c : {Case{0, 0, 0, 0x0000}, Case{255, 255, 255, 0xFFFF}, Case{255, 0, 0, 0xF800},
                   Case{0, 255, 0, 0x07E0}, Case{0, 0, 255, 0x001F}}) {
        for (uint16_t v : convertToRgb565(flat(4, 4, c.r, c.g, c.b, 255), 4, 4)) EXPECT_EQ(v, c.expected);
    }
    // A value between two 5-bit levels dithers between them, keeping its mean (no band).
    const int w = 16, h = 16;
    auto out = convertToRgb565(flat(w, h, 100, 100, 100, 255), w, h);
    double red = 0;
    // The top five bits hold red, 0 to 31, scaled back here to 0 to 255. Level 12 stands for 98.7
    // and level 13 for 106.9, so 100 falls between them.
    for (uint16_t v : out) red += (v >> 11) * 255.0 / 31;
    EXPECT_NEAR(red / (w * h), 100, 2.5);
    EXPECT_EQ(getBytesPerPixel(DevicePixelFormat::RGB565), 2);
    EXPECT_EQ(getBytesPerPixel(DevicePixelFormat::RGBA8888), 4);
}

}  // namespace
