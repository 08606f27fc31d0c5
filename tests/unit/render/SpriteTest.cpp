// Sprites, sprite frames and sheets, the texture cache, nine-slice sprites and frame animation.
#include <filesystem>
#include <fstream>

#include "RenderFixture.h"
#include "engine/action/Animate.h"
#include "engine/app/AsyncTaskPool.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;

namespace zvtest {
namespace {

// Writes a real picture and a sheet description to the data folder before each test, so that
// loading runs through the same file reading, decoding and parsing as elsewhere. The pictures and
// frames land in shared caches, which TearDown empties.
class SpriteTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A 64 x 32 picture: left half red, right half green, top row blue.
        std::vector<uint8_t> px(64 * 32 * 4);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x) {
                // Row 0 is the top of the picture here, while textures keep the bottom row first;
                // the blue row lets a test tell the two apart.
                uint8_t* p = &px[(y * 64 + x) * 4];
                p[0] = x < 32 ? 255 : 0;
                p[1] = x < 32 ? 0 : 255;
                p[2] = y == 0 ? 255 : 0;
                p[3] = 255;
            }
        Image img;
        ASSERT_TRUE(img.initWithRawData(px, 64, 32));
        png_ = dataDir() + "sheet.png";
        ASSERT_TRUE(img.saveToPNG(png_));
        plist_ = dataDir() + "sheet.plist";
        // Three usable frames and one whose rectangle cannot be read. The sizes and offsets are in
        // pixels. The turned frame gives its size before turning, 32 x 16, but fills 16 x 32
        // pixels of the sheet.
        write(plist_, R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>plain.png</key><dict>
      <key>frame</key><string>{{0,0},{32,32}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{32,32}</string>
    </dict>
    <key>trimmed.png</key><dict>
      <key>frame</key><string>{{32,0},{20,10}}</string>
      <key>offset</key><string>{4,-2}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{40,30}</string>
    </dict>
    <key>turned.png</key><dict>
      <key>frame</key><string>{{0,0},{32,16}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><true/>
      <key>sourceSize</key><string>{32,16}</string>
    </dict>
    <key>broken.png</key><dict><key>frame</key><string>nothing</string></dict>
  </dict>
  <key>metadata</key><dict>
    <key>textureFileName</key><string>sheet.png</string>
    <key>size</key><string>{64,32}</string>
  </dict>
</dict></plist>)");
    }
    void TearDown() override {
        // The caches are single shared objects that outlive the fixture, so anything left in them
        // would be found by the next test.
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
        RenderTest::TearDown();
    }
    // The temporary stream is closed at the end of the statement, so the file is complete when the
    // caller goes on to load it.
    static void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    std::string png_, plist_;
};

TEST_F(SpriteTest, SheetFramesCarryRectangleOffsetRotationAndSourceSize) {
    auto* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile(plist_));
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(plist_));
    EXPECT_EQ(cache->getSpriteFrameCount(), 3u);  // the broken frame is skipped
    SpriteFrame* t = cache->getSpriteFrameByName("trimmed.png");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->getRectInPixels(), Rect(32, 0, 20, 10));
    EXPECT_EQ(t->getOffsetInPixels(), Vec2(4, -2));
    EXPECT_EQ(t->getOriginalSize(), Size(20, 15));  // design units are half the pixels
    EXPECT_TRUE(cache->getSpriteFrameByName("turned.png")->isRotated());
    // The sheet names its picture without a folder; it is found beside the sheet, so its key
    // equals the full path of the picture.
    EXPECT_EQ(t->getTexture(), TextureCache::getInstance()->getTextureForKey(png_));
}

// Goes through four ways to fail: no file, no frames section, a picture that does not exist, and
// XML cut off in the middle. Each is refused, and none leaves a frame in the cache.
TEST_F(SpriteTest, BadSheetsAreRefused) {
    auto* cache = SpriteFrameCache::getInstance();
    EXPECT_FALSE(cache->addSpriteFramesWithFile(dataDir() + "missing.plist"));
    write(dataDir() + "noframes.plist", "<plist><dict><key>metadata</key><dict/></dict></plist>");
    EXPECT_FALSE(cache->addSpriteFramesWithFile(dataDir() + "noframes.plist"));
    write(dataDir() + "notexture.plist",
          "<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>textureFileName</key>"
          "<string>gone.png</string></dict></dict></plist>");
    EXPECT_FALSE(cache->addSpriteFramesWithFile(dataDir() + "notexture.plist"));
    write(dataDir() + "garbage.plist", "<plist><dict><key>frames");
    EXPECT_FALSE(cache->addSpriteFramesWithFile(dataDir() + "garbage.plist"));
    EXPECT_EQ(cache->getSpriteFrameCount(), 0u);
}

TEST_F(SpriteTest, TrimmedFrameKeepsSourceSizeAndPlacesItsQuadByTheOffset) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist_));
    auto s = Sprite::createWithSpriteFrameName("trimmed.png");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getContentSize(), Size(20, 15));
    // Trimmed 10 x 5 centred in 20 x 15, moved by the offset (2, -1).
    const auto& q = s->getQuad();
    // Left edge: (20 - 10) / 2 + 2 = 7. Bottom edge: (15 - 5) / 2 - 1 = 4. The quad keeps its
    // trimmed size of 10 x 5, so its far corner is (17, 9).
    EXPECT_FLOAT_EQ(q.bl.vertices.x, 7);
    EXPECT_FLOAT_EQ(q.bl.vertices.y, 4);
    EXPECT_FLOAT_EQ(q.tr.vertices.x, 17);
    EXPECT_FLOAT_EQ(q.tr.vertices.y, 9);
    // Texture v runs up from the picture's bottom row: the frame's top edge is the picture's top.
    EXPECT_FLOAT_EQ(q.tl.texCoords.x, 0.5f);
    EXPECT_FLOAT_EQ(q.tl.texCoords.y, 1.f);
    // The frame is 10 of the sheet's 32 pixel rows high, measured down from the top, so its bottom
    // edge is at v = 0.6875.
    EXPECT_FLOAT_EQ(q.br.texCoords.y, 1.f - 10.f / 32);
}

TEST_F(SpriteTest, RotatedFrameMapsCornersThroughTheTurn) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist_));
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName("turned.png");
    // Stored turned clockwise: the sprite's top-left corner is the region's top-right.
    Vec2 tl = f->texCoordAt(0, 1), bl = f->texCoordAt(0, 0), br = f->texCoordAt(1, 0);
    // The region is 16 of 64 pixels wide and takes the full height of the sheet. Its right edge is
    // therefore at u = 0.25, and v runs from 1 at the top to 0 at the bottom.
    EXPECT_FLOAT_EQ(tl.x, 16.f / 64);
    EXPECT_FLOAT_EQ(tl.y, 1.f);
    // The sprite's bottom-left corner is the region's top-left, and its bottom-right is the
    // region's bottom-left: moving right along the sprite goes down the sheet.
    EXPECT_FLOAT_EQ(bl.x, 0.f);
    EXPECT_FLOAT_EQ(bl.y, 1.f);
    EXPECT_FLOAT_EQ(br.x, 0.f);
    EXPECT_FLOAT_EQ(br.y, 0.f);
}

TEST_F(SpriteTest, FlipsMirrorTextureCoordinates) {
    auto s = Sprite::create(png_);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getContentSize(), Size(32, 16));
    // Copied before any flip, as the values to compare with afterwards.
    Vec2 tl = s->getQuad().tl.texCoords, tr = s->getQuad().tr.texCoords;
    // If the two corners were equal, the swap checked below would prove nothing.
    ASSERT_NE(tl, tr);
    s->setFlippedX(true);
    EXPECT_EQ(s->getQuad().tl.texCoords, tr);
    EXPECT_EQ(s->getQuad().tr.texCoords, tl);
    // The horizontal flip is undone first, so the vertical one is seen alone: the bottom-left
    // corner then takes the old top-left coordinates.
    s->setFlippedX(false);
    s->setFlippedY(true);
    EXPECT_EQ(s->getQuad().bl.texCoords, tl);
}

TEST_F(SpriteTest, ColourAndOpacityArePremultipliedIntoVertices) {
    auto s = Sprite::create(png_);
    s->setColor(Color3B(200, 100, 50));
    s->setOpacity(128);
    // Each channel is scaled by 128 / 255: 200 gives 100.4, 100 gives 50.2 and 50 gives 25.1,
    // stored as 100, 50 and 25. The alpha is the opacity itself.
    EXPECT_EQ(s->getQuad().tl.colors, Color4B(100, 50, 25, 128));
    auto parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->addChild(s.get());
    parent->setOpacity(0);
    // The parent's opacity of 0 wins over the sprite's own 128 and reaches the vertices without a
    // frame being drawn.
    EXPECT_EQ(s->getQuad().br.colors.a, 0);
}

// Failed loads give back an empty pointer instead of a sprite without a picture, so callers have
// to check the result.
TEST_F(SpriteTest, MissingPicturesAndFramesYieldNothing) {
    EXPECT_FALSE(Sprite::create(dataDir() + "nope.png"));
    EXPECT_FALSE(Sprite::createWithSpriteFrameName("nope.png"));
    EXPECT_FALSE(NineSliceSprite::create(dataDir() + "nope.png", Rect(1, 1, 1, 1)));
    auto s = Sprite::create();
    scene()->addChild(s.get());
    EXPECT_TRUE(frame().empty());  // a sprite without texture draws nothing
}

TEST_F(SpriteTest, TextureCacheLoadsOnceAndDropsUnusedPictures) {
    auto* tc = TextureCache::getInstance();
    Texture2D* a = tc->addImage(png_);
    ASSERT_TRUE(a);
    // The same path gives the same texture object, not a second copy.
    EXPECT_EQ(tc->addImage(png_), a);
    EXPECT_EQ(a->getContentSize(), Size(32, 16));
    // The pixels are premultiplied and stored bottom row first: the blue top row is last.
    EXPECT_EQ(a->getPixels()[(31 * 64) * 4 + 2], 255);
    // The first stored pixel is from the bottom row, left half, which is pure red.
    EXPECT_EQ(a->getPixels()[2], 0);
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist_));
    auto keep = Sprite::createWithSpriteFrameName("plain.png");
    // Frames are dropped before textures because a cached frame still refers to its picture; the
    // other way round, the picture could still count as used.
    SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    tc->removeUnusedTextures();
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameCount(), 1u);  // the one a sprite shows
    EXPECT_EQ(tc->getTextureCount(), 1u);
    // The sprite was the last user of its frame, so the second pass can clear out both the frame
    // and the picture.
    keep = nullptr;
    SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    tc->removeUnusedTextures();
    EXPECT_EQ(tc->getTextureCount(), 0u);
    // With its frames gone, the sheet no longer counts as loaded.
    EXPECT_FALSE(SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(plist_));
}

TEST_F(SpriteTest, TextureCacheDropsOnlyUnusedPicturesOfAPictureOrFolder) {
    auto* tc = TextureCache::getInstance();
    tc->removeAllTextures();
    const std::string dir = dataDir();
    // The names cover a direct child, a deeper one, a folder whose name merely ends in "pics", and
    // a file outside any of them.
    for (const char* name : {"pics/a.png", "pics/b.png", "pics/deeper/c.png", "mypics/d.png", "e.png"}) {
        std::filesystem::create_directories(std::filesystem::path(dir + name).parent_path());
        // The same picture is copied to each place; the cache goes by path, so these are five
        // separate entries.
        std::filesystem::copy_file(png_, dir + name, std::filesystem::copy_options::overwrite_existing);
        ASSERT_TRUE(tc->addImage(dir + name)) << name;
    }
    auto shown = Sprite::create(dir + "pics/b.png");  // still on screen
    ASSERT_TRUE(shown);
    // Only unused pictures whose path holds the folder as whole parts go: not "mypics/", not b.
    EXPECT_EQ(tc->removeUnusedTexturesIn("pics"), 2u);
    EXPECT_FALSE(tc->getTextureForKey(dir + "pics/a.png"));
    EXPECT_FALSE(tc->getTextureForKey(dir + "pics/deeper/c.png"));
    EXPECT_TRUE(tc->getTextureForKey(dir + "pics/b.png"));
    EXPECT_TRUE(tc->getTextureForKey(dir + "mypics/d.png"));
    // An empty folder name matches nothing, rather than everything.
    EXPECT_EQ(tc->removeUnusedTexturesIn(""), 0u);

    EXPECT_FALSE(tc->removeTextureIfUnused(dir + "pics/b.png")) << "a sprite still shows it";
    // A path the cache does not hold also gives false, so false alone does not mean that the
    // picture is in use.
    EXPECT_FALSE(tc->removeTextureIfUnused(dir + "no_such.png"));
    EXPECT_TRUE(tc->removeTextureIfUnused(dir + "e.png"));
    EXPECT_FALSE(tc->getTextureForKey(dir + "e.png"));
    // Letting go of the sprite frees b.png, and the same call that was refused above now succeeds.
    shown = nullptr;
    EXPECT_TRUE(tc->removeTextureIfUnused(dir + "pics/b.png"));
    EXPECT_EQ(tc->getTextureCount(), 1u) << "mypics/d.png is all that is left";
    tc->removeAllTextures();
}

TEST_F(SpriteTest, TexturesKeepTheContentScaleTheyWereMadeAt) {
    struct Case {
        float scale;
        Size size;
    };
    // The content size is the pixel size divided by the scale: 64 x 32 at scale 4 is 16 x 8.
    for (const Case& c : {Case{1, Size(64, 32)}, Case{2, Size(32, 16)}, Case{4, Size(16, 8)}}) {
        SCOPED_TRACE(c.scale);
        auto t = Texture2D::createWithData(std::vector<uint8_t>(64 * 32 * 4), 64, 32, c.scale);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->getContentSize(), c.size);
    }
    // The cache loads at the Director's factor from the moment it is set; what it holds already stays.
    auto* tc = TextureCache::getInstance();
    Texture2D* before = tc->addImage(png_);
    ASSERT_TRUE(before);
    Director::getInstance()->setContentScaleFactor(4);
    EXPECT_EQ(tc->getContentScale(), 4);
    // The path is already cached, so the texture comes back as it was made, still at scale 2.
    EXPECT_EQ(tc->addImage(png_), before);
    EXPECT_EQ(before->getContentSize(), Size(32, 16));
    // Forces the next addImage() to read the file again, now at scale 4: 64 / 4 = 16. The pointer
    // before must not be used from here on.
    tc->removeAllTextures();
    Texture2D* after = tc->addImage(png_);
    // Put back ahead of the ASSERT, which would otherwise leave the test on failure with the
    // factor still at 4.
    Director::getInstance()->setContentScaleFactor(2);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->getContentSize(), Size(16, 8));
    EXPECT_EQ(tc->getContentScale(), 2);
    AssertionCapture capture;
    // A scale of 0 cannot divide a size, so it is reported and no texture is made.
    EXPECT_FALSE(Texture2D::createEmpty(4, 4, 0));
    EXPECT_TRUE(capture.has("Texture2D::createEmpty"));
}

TEST_F(SpriteTest, AsyncLoadDecodesOnAWorkerAndCompletesOnTheMainThread) {
    auto* tc = TextureCache::getInstance();
    std::vector<Texture2D*> got;
    // Starts as a marker that is not null and is not read through, so finding nullptr later proves
    // that the callback ran.
    Texture2D* missing = reinterpret_cast<Texture2D*>(1);
    tc->addImageAsync(png_, [&](Texture2D* t) { got.push_back(t); });
    // A second request for a path still being loaded: both callbacks must run, and both get the
    // one texture.
    tc->addImageAsync(png_, [&](Texture2D* t) { got.push_back(t); });
    tc->addImageAsync(dataDir() + "nope.png", [&](Texture2D* t) { missing = t; });
    EXPECT_TRUE(got.empty());
    // Waits until the workers have finished, so the empty list checked next shows that results are
    // held back, not merely late.
    AsyncTaskPool::getInstance()->waitIdle();
    EXPECT_TRUE(got.empty());  // nothing before the main thread drains its queue
    // Runs one frame on the main thread, which delivers the finished loads. The callbacks refer to
    // local variables, so this has to happen before the test returns.
    step();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(got[0]);
    EXPECT_EQ(got[0], got[1]);
    EXPECT_EQ(got[0], tc->getTextureForKey(png_));
    EXPECT_EQ(missing, nullptr);
    EXPECT_GE(null_->getUploads(), 1);  // uploaded on completion
}

TEST_F(SpriteTest, NineSliceKeepsCornersAndStretchesTheMiddle) {
    auto n = NineSliceSprite::create(png_, Rect(4, 4, 24, 8));  // picture 32 x 16 design units
    ASSERT_TRUE(n);
    n->setContentSize(Size(100, 50));
    // Nine patches of four vertices each.
    EXPECT_EQ(n->getVertexCount(), 36u);
    scene()->addChild(n.get());
    n->setPosition(50, 25);
    const auto& draws = frame();
    ASSERT_EQ(draws.size(), 1u);
    // Centred on (50, 25), a 100 x 50 sprite starts exactly at the origin.
    EXPECT_EQ(draws[0].bounds, Rect(0, 0, 100, 50));
    // Squeezed below its caps, the caps shrink and no patch turns inside out.
    n->setContentSize(Size(4, 4));
    // The caps are 4 units on every side, since 32 - 4 - 24 = 4 and 16 - 4 - 8 = 4. Together they
    // need 8 units but get 4, so no middle is left: only the four corner patches remain, with 16
    // vertices.
    EXPECT_EQ(n->getVertexCount(), 16u);
}

TEST_F(SpriteTest, AnimateStepsThroughFramesAndRestores) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist_));
    auto* c = SpriteFrameCache::getInstance();
    auto s = Sprite::createWithSpriteFrameName("plain.png");
    scene()->addChild(s.get());
    auto anim = Animation::create();
    anim->addSpriteFrameWithName("trimmed.png");
    anim->addSpriteFrameWithName("turned.png");
    anim->addSpriteFrameWithName("nope.png");  // ignored
    anim->setDelayPerUnit(0.5f);
    anim->setLoops(2);
    anim->setRestoreOriginalFrame(true);
    auto act = Animate::create(anim.get());
    // Two usable frames of 0.5 seconds, played twice, make 2 seconds; the missing frame takes no
    // time.
    EXPECT_FLOAT_EQ(act->getDuration(), 2.f);
    s->runAction(act.get());
    // The checks fall in the middle of the frames, at 0.25, 0.75 and 1.25 seconds, so a small
    // timing error cannot tip them into a neighbour.
    advance(0.25f);
    EXPECT_TRUE(s->isFrameDisplayed(c->getSpriteFrameByName("trimmed.png")));
    advance(0.5f);
    EXPECT_TRUE(s->isFrameDisplayed(c->getSpriteFrameByName("turned.png")));
    advance(0.5f);  // second loop
    EXPECT_TRUE(s->isFrameDisplayed(c->getSpriteFrameByName("trimmed.png")));
    // Now at 2.25 seconds, past the end, where the frame shown before the action is put back.
    advance(1.f);
    EXPECT_TRUE(s->isFrameDisplayed(c->getSpriteFrameByName("plain.png")));
    AssertionCapture capture;
    // A plain node has no frame to change, so starting the action on it is reported.
    Node::create()->runAction(Animate::create(anim.get()).get());
    advance(0.1f);
    EXPECT_TRUE(capture.has("Animate::startWithTarget"));
}

}  // namespace
}  // namespace zvtest
