// Soft pictures: kept at half size and half the content scale, so sprites of them cover the same design
// size; a picture that cannot be halved stays at full size.
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace zvtest {
namespace {

class SoftPictureTest : public RenderTest {
protected:
    /// A picture file of w x h pixels: the left half opaque red, the right half transparent.
    std::string writePicture(const std::string& name, int w, int h) {
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w / 2; ++x) {
                uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
                p[0] = 255;
                p[3] = 255;
            }
        Image img;
        EXPECT_TRUE(img.initWithRawData(std::move(px), w, h));
        std::string path = dataDir() + name;
        EXPECT_TRUE(img.saveToPNG(path));
        return path;
    }
    void TearDown() override {
        TextureCache::getInstance()->removeAllTextures();
        RenderTest::TearDown();
    }
};

TEST_F(SoftPictureTest, ASoftPictureHasAQuarterOfThePixelsAndTheSameDesignSize) {
    struct Case {
        const char* name;
        int w, h;
        bool soft;
        int expectW, expectH;
    };
    const std::vector<Case> cases = {
        {"plain.png", 64, 32, false, 64, 32},
        {"soft.png", 64, 32, true, 32, 16},
        {"odd.png", 63, 32, true, 63, 32},  // cannot be halved: full size
    };
    auto* cache = TextureCache::getInstance();
    for (const Case& c : cases) {
        std::string path = writePicture(c.name, c.w, c.h);
        if (c.soft) cache->addSoftPicture(path);
        Texture2D* t = cache->addImage(path);
        ASSERT_TRUE(t) << c.name;
        EXPECT_EQ(t->getPixelsWide(), c.expectW) << c.name;
        EXPECT_EQ(t->getPixelsHigh(), c.expectH) << c.name;
        EXPECT_EQ(t->getContentSize(), Size(c.w / 2.f, c.h / 2.f)) << c.name << ": same design size";
        auto sprite = Sprite::createWithTexture(t);
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->getContentSize(), Size(c.w / 2.f, c.h / 2.f)) << c.name;
        // The halved picture keeps its edge: opaque red on the left, clear on the right, no dark fringe.
        const auto& px = t->getPixels();
        EXPECT_EQ(px[0], 255) << c.name;
        EXPECT_EQ(px[3], 255) << c.name;
        EXPECT_EQ(px[(static_cast<size_t>(t->getPixelsWide()) - 1) * 4 + 3], 0) << c.name;
    }
}

TEST_F(SoftPictureTest, AReleasedSoftPictureIsReadAgainAtHalfSize) {
    std::string path = writePicture("band.png", 40, 20);
    auto* cache = TextureCache::getInstance();
    cache->addSoftPicture(path);
    Texture2D* t = cache->addImage(path);
    ASSERT_TRUE(t);
    std::vector<uint8_t> before = t->getPixels();
    t->releasePixels();
    ASSERT_FALSE(t->hasPixelsInMemory());
    ASSERT_TRUE(t->restorePixels()) << "read again as the same (halved) size";
    EXPECT_EQ(t->getPixels(), before);
}

}  // namespace
}  // namespace zvtest
