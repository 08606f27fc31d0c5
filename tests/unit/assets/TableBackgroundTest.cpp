// The bottom bars cut their backdrop from the table picture as if it were 1280 units high and centred; the
// picture is taller, so what a bar shows must equal the rows right behind it on every screen shape.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "ResourceIndex.h"
#include "engine/render/Image.h"

using namespace assets_test;

TEST(TableBackground, BottomBarStripMatchesTheTableBehindIt) {
    std::string bytes = readFile(repoRoot() + "/res/bg/BG_image.png");
    engine::Image img;
    ASSERT_TRUE(img.initWithImageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    const int W = img.getWidth(), P = img.getHeight();  // pixels, 2 per design unit
    ASSERT_EQ(W, 1440);
    ASSERT_GE(P, 2 * 1640);  // covers screens up to 20.5:9
    auto row = [&](int y) { return img.getData().data() + size_t(y) * W * 4; };
    for (double H : {960.0, 1136.0, 1280.0, 1520.0, 1560.0, 1600.0, 1640.0}) {
        SCOPED_TRACE("visible height " + std::to_string(H));
        double b = H / 720.0 * 85.5 - 54;
        int stripTop = int(std::lround(2 * (H / 2 + 640 - b)));
        int behindTop = int(std::lround(P / 2.0 + H - 2 * b));  // picture centred on the screen
        int rows = int(std::lround(2 * b));
        ASSERT_LE(behindTop + rows, P);
        int differing = 0;
        for (int r = 0; r < rows; ++r)
            differing += std::memcmp(row(stripTop + r), row(behindTop + r), size_t(W) * 4) != 0;
        EXPECT_EQ(differing, 0);
    }
}
