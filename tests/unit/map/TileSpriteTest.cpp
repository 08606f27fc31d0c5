// Tiled bands: how many copies fill a size, the cut last copy, tinting the tiles, and a new picture.
#include <gtest/gtest.h>

#include "TileSprite.h"
#include "support/HeadlessApp.h"

namespace {

using TileSpriteTest = zvtest::HeadlessTest;

// base_desert.png is 720 x 650 design units; mask_2.png is 16 x 16.
constexpr const char* kDesert = "res/map/worlds/public/base_desert.png";
constexpr const char* kSmall = "res/map/worlds/public/mask_2.png";

// Only a width is given here, so the band takes its height of 650 from the picture.
TEST_F(TileSpriteTest, FillsTheWidthWithCopiesAndCutsTheLastOne) {
    struct Case {
        float width;
        size_t tiles;
        float lastWidth;
    };
    // 1000 needs 720 + 280, so the second copy is cut to 280. 2880 is exactly 4 x 720 and must not
    // gain an empty fifth tile.
    const Case cases[] = {{3600, 5, 720}, {2880, 4, 720}, {1000, 2, 280}, {300, 1, 300}};
    for (const Case& c : cases) {
        auto band = TileSprite::create(kDesert, c.width);
        ASSERT_TRUE(band) << c.width;
        EXPECT_EQ(band->getContentSize(), engine::Size(c.width, 650));
        ASSERT_EQ(band->getTiles().size(), c.tiles) << c.width;
        const auto& last = band->getTiles().back();
        EXPECT_FLOAT_EQ(last->getContentSize().width, c.lastWidth) << c.width;
        EXPECT_FLOAT_EQ(last->getPositionX(), 720.f * static_cast<float>(c.tiles - 1));
        EXPECT_EQ(last->getParent(), band.get());
    }
}

TEST_F(TileSpriteTest, FillsBothDirectionsTintsTilesAndChangesPicture) {
    auto mask = TileSprite::create(kSmall, engine::Size(720, 707));
    ASSERT_TRUE(mask);
    // 720 / 16 gives 45 columns. 707 / 16 is a little over 44, so there are 45 rows and the last
    // is cut to 707 - 704 = 3 high.
    EXPECT_EQ(mask->getTiles().size(), 45u * 45u);
    EXPECT_FLOAT_EQ(mask->getTiles().back()->getContentSize().height, 707 - 16 * 44);

    mask->setColor(engine::Color3B(81, 168, 151));
    EXPECT_EQ(mask->getTiles().front()->getColor(), engine::Color3B(81, 168, 151));
    EXPECT_EQ(mask->getColor(), engine::Color3B::WHITE) << "the node itself keeps its colour";

    // 1440 / 720 gives two columns in a single row, and these replace all 2025 earlier tiles.
    ASSERT_TRUE(mask->changeStencil(kDesert, engine::Size(1440, 650)));
    EXPECT_EQ(mask->getTiles().size(), 2u);
    EXPECT_EQ(mask->getChildrenCount(), 2u) << "the old tiles are gone";
    EXPECT_FALSE(mask->changeStencil("res/map/worlds/public/none.png", engine::Size(10, 10)));
    EXPECT_EQ(mask->getTiles().size(), 2u) << "a missing picture keeps the tiles";
    // A missing picture gives null, not an empty band.
    EXPECT_FALSE(TileSprite::create("res/none.png", 100.f));
}

}  // namespace
