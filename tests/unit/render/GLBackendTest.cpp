// The GL ES 3.0 backend on an offscreen context: pixels read back after real draws. Skipped where no
// context can be made.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "RenderFixture.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Image.h"
#include "engine/render/Mesh.h"
#include "engine/render/OffscreenGLContext.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace zvtest {
namespace {

// Draws scenes of known colours through the real GL backend into a small offscreen target and
// reads pixels back. One context and one folder of program binaries serve the whole suite, while
// each test gets its own backend and renderer, attached to the Director. A test adds nodes to the
// scene, calls step() to render a frame, then checks points given in design units. Blue is the
// clear colour, so blue at a point means nothing covers it.
constexpr int kW = 180, kH = 320;  // a quarter of the design size

class GLBackendTest : public HeadlessTest {
protected:
    static void SetUpTestSuite() {
        // The static pointer takes ownership and TearDownTestSuite deletes it. It may be null, in
        // which case SetUp skips every test.
        context_ = OffscreenGLContext::create().release();
        // Programs linked by one test are kept as binaries, so later tests draw with loaded binaries.
        programFolder() =
            (std::filesystem::temp_directory_path() / ("zv_gl_programs_" + std::to_string(::getpid())))
                .string() +
            "/";
        // The process id keeps parallel runs apart, but ids are reused, so a folder left by an
        // earlier run is cleared before anything can load from it.
        std::filesystem::remove_all(programFolder());
    }
    static void TearDownTestSuite() {
        delete context_;
        context_ = nullptr;
        std::filesystem::remove_all(programFolder());
    }
    // Returns a reference to a function-local static, so SetUpTestSuite can assign the path
    // through it and later calls read the same string.
    static std::string& programFolder() {
        static std::string folder;
        return folder;
    }
    void SetUp() override {
        HeadlessTest::SetUp();
        // GTEST_SKIP returns from SetUp at once, so renderer_ stays null and TearDown has to cope
        // with that.
        if (!context_) GTEST_SKIP() << "no offscreen GL ES 3.0 context here";
        GLBackendOptions o;
        o.offscreen = true;
        o.offscreenWidth = kW;
        o.offscreenHeight = kH;
        o.programCacheFolder = programFolder();
        auto backend = createGLRenderBackend(o);
        if (!backend) GTEST_SKIP() << "GL ES 3.0 not usable";
        renderer_ = std::make_unique<Renderer>(std::move(backend));
        // The Director gets a plain pointer while renderer_ keeps ownership, so the renderer must
        // be detached before it is destroyed.
        Director::getInstance()->attachRenderer(renderer_.get());
        renderer_->setClearColor(Color4F(0, 0, 1, 1));
        Director::getInstance()->setFrameSize(Size(kW, kH));
    }
    void TearDown() override {
        // Detaching comes before the reset, or the Director would be left with a pointer to a
        // destroyed renderer. After a skipped SetUp there is nothing to detach.
        if (renderer_) Director::getInstance()->detachRenderer(renderer_.get());
        renderer_.reset();
        HeadlessTest::TearDown();
    }
    /// An 8 x 8 opaque green PNG at `file`.
    static bool writeGreenPicture(const std::string& file) {
        std::vector<uint8_t> px(8 * 8 * 4);
        // The buffer starts zeroed, so setting bytes 1 and 3 of each pixel gives full green and
        // full alpha with no red or blue.
        for (size_t i = 0; i < px.size(); i += 4) px[i + 1] = px[i + 3] = 255;
        Image green;
        return green.initWithRawData(std::move(px), 8, 8) && green.saveToPNG(file);
    }
    /// A sprite of `texture` scaled by `scale`, centred at (x, 640) on the scene.
    RefPtr<Sprite> showAt(Texture2D* texture, float scale, float x) {
        auto sprite = Sprite::createWithTexture(texture);
        sprite->setScale(scale);
        sprite->setPosition(x, 640);
        scene()->addChild(sprite.get());
        return sprite;
    }
    /// Colour of a screen point given in design units.
    Color4B pixelAt(float x, float y) {
        std::vector<uint8_t> px;
        // The design size is 720 x 1280, so four units make one pixel: (200, 480) reads pixel (50,
        // 120). Both y axes run upwards, so nothing is flipped.
        int ix = static_cast<int>(x * kW / 720), iy = static_cast<int>(y * kH / 1280);
        EXPECT_TRUE(renderer_->getBackend()->readPixels(0, ix, iy, 1, 1, px));
        // A failed read has already been reported by the EXPECT above; the transparent value only
        // gives the caller something to compare.
        return px.size() == 4 ? Color4B(px[0], px[1], px[2], px[3]) : Color4B::TRANSPARENT;
    }
    static bool near(Color4B a, Color4B b) {
        // Alpha is left out, and each channel may be off by up to 7 to allow for rounding in
        // blending.
        return std::abs(a.r - b.r) < 8 && std::abs(a.g - b.g) < 8 && std::abs(a.b - b.b) < 8;
    }
    static OffscreenGLContext* context_;
    std::unique_ptr<Renderer> renderer_;
};
OffscreenGLContext* GLBackendTest::context_ = nullptr;

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255);

TEST_F(GLBackendTest, SpriteCoversItsRectangleAtNaturalSize) {
    auto s = Sprite::createWithTexture(solidTexture(4, 4, kRed).get());
    s->setScale(180);  // 2 x 2 design units -> 360 x 360: x 180..540, y 460..820
    s->setPosition(360, 640);
    scene()->addChild(s.get());
    step();
    // The points lie 20 units, or 5 pixels, inside or outside the edges, so rounding at an edge
    // cannot decide the result while a wrong size or position does.
    EXPECT_TRUE(near(pixelAt(200, 480), kRed));
    EXPECT_TRUE(near(pixelAt(520, 800), kRed));
    EXPECT_TRUE(near(pixelAt(160, 640), kBlue));
    EXPECT_TRUE(near(pixelAt(560, 640), kBlue));
    EXPECT_TRUE(near(pixelAt(360, 440), kBlue));
    EXPECT_TRUE(near(pixelAt(360, 840), kBlue));
    EXPECT_EQ(renderer_->getLastFrameStats().drawCalls, 1u);
}

TEST_F(GLBackendTest, ProgramsAreKeptAsBinariesAndADamagedBinaryIsBuiltAgain) {
    // Checks a point beside the sprite as well as its middle, so a program that painted the whole
    // screen red would not pass.
    auto drawRed = [&] {
        scene()->removeAllChildren();
        auto s = Sprite::createWithTexture(solidTexture(4, 4, kRed).get());
        s->setScale(180);
        s->setPosition(360, 640);
        scene()->addChild(s.get());
        step();
        return near(pixelAt(360, 640), kRed) && near(pixelAt(160, 640), kBlue);
    };
    // Builds a second backend over the same program folder, as a restart would. The old renderer
    // is detached first because the assignment to renderer_ destroys it.
    auto newDevice = [&] {
        Director::getInstance()->detachRenderer(renderer_.get());
        GLBackendOptions o;
        o.offscreen = true;
        o.offscreenWidth = kW;
        o.offscreenHeight = kH;
        o.programCacheFolder = programFolder();
        renderer_ = std::make_unique<Renderer>(createGLRenderBackend(o));
        Director::getInstance()->attachRenderer(renderer_.get());
        renderer_->setClearColor(Color4F(0, 0, 1, 1));
    };
    ASSERT_TRUE(drawRed());
    std::vector<std::filesystem::path> binaries;
    // Listed after a draw, so the sprite program's entry is there. Tests that ran earlier may have
    // left entries of other programs as well.
    for (const auto& e : std::filesystem::directory_iterator(programFolder())) binaries.push_back(e.path());
    ASSERT_FALSE(binaries.empty());
    // A fresh device links the sprite program from its binary.
    newDevice();
    EXPECT_TRUE(drawRed());
    // Damage the binary part of every entry: the driver refuses it and the program is built again.
    for (const auto& path : binaries) {
        std::string bytes;
        {
            std::ifstream in(path, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // Overwrites the last quarter and keeps the length: of 1000 bytes, 750 to 999 change. The
        // front of the entry stays as it was.
        for (size_t i = bytes.size() - bytes.size() / 4; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(0xA5);
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the next device reads them.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    newDevice();
    EXPECT_TRUE(drawRed());
    // The sprite program's entry was written anew from the fresh build.
    size_t rebuilt = 0;
    for (const auto& path : binaries) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // An entry still ending in the filler byte was not written again. The empty check comes
        // first because back() on an empty string is undefined.
        if (!bytes.empty() && bytes.back() != static_cast<char>(0xA5)) ++rebuilt;
    }
    // Only programs used by the last draw are built again, so entries of others may stay damaged
    // and one rewritten entry is enough.
    EXPECT_GE(rebuilt, 1u);
}

TEST_F(GLBackendTest, ClippingShowsChildrenOnlyInsideTheStencil) {
    for (bool inverted : {false, true}) {
        scene()->removeAllChildren();
        auto stencil = DrawNode::create();
        // The stencil covers y 0 to 640, so the probes at 300 and 1000 fall on either side of its
        // edge, and inverting must swap their colours.
        stencil->drawSolidRect(Vec2(0, 0), Vec2(720, 640), Color4F::WHITE);  // bottom half
        auto clip = ClippingNode::create(stencil.get());
        clip->setInverted(inverted);
        clip->addChild(LayerColor::create(kRed).get());
        scene()->addChild(clip.get());
        step();
        EXPECT_TRUE(near(pixelAt(360, 300), inverted ? kBlue : kRed)) << inverted;
        EXPECT_TRUE(near(pixelAt(360, 1000), inverted ? kRed : kBlue)) << inverted;
    }
}

TEST_F(GLBackendTest, RenderTextureKeepsItsPictureUpright) {
    auto rt = RenderTexture::create(720, 1280);
    ASSERT_TRUE(rt);
    // Only the upper half is filled, so a picture turned over while baking or while being shown
    // would put the green at the bottom.
    auto top = LayerColor::create(kGreen, 720, 640);
    top->setPosition(0, 640);
    rt->beginWithClear(0, 0, 0, 0);
    // Visited by hand between begin and end, so the layer is drawn into the texture. It is never a
    // child of the scene.
    top->visit(renderer_.get(), Mat4::identity(), VISIT_TRANSFORM_DIRTY);
    rt->end();
    // Shown through its frame, as a baked card face is.
    auto shown = Sprite::createWithSpriteFrame(rt->getSpriteFrame());
    shown->setPosition(360, 640);
    scene()->addChild(shown.get());
    step();
    EXPECT_TRUE(near(pixelAt(360, 1000), kGreen));
    EXPECT_TRUE(near(pixelAt(360, 300), kBlue));  // transparent there: the clear colour shows
}

/// The two-faced quad as the card sprite builds it: position, colour, two texture coordinates.
struct DualVertex {
    float x, y, z;
    uint8_t r, g, b, a;
    float u1, v1, u2, v2;
};
// Position takes 12 bytes, colour 4 and the two coordinate pairs 8 each. The attribute offsets 0,
// 12, 16 and 24 in the mesh below rely on there being no padding.
static_assert(sizeof(DualVertex) == 32, "two-faced vertices are 32 bytes");

// Draws one quad with two textures through a custom command. init builds the mesh and the
// command's function once; draw only renews the z order and matrix and queues the command, and the
// mesh is drawn when the renderer runs it. The queue is given the address of cmd_, so the node
// must live until the frame is rendered.
class DualFacesNode : public Node {
public:
    bool init(GLProgram* p, Texture2D* front, Texture2D* back) {
        program_ = p;
        front_ = front;
        back_ = back;
        setContentSize(Size(360, 640));
        setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        mesh_ = Mesh::create(32, {{VERTEX_ATTRIB_POSITION, 3, MeshAttribute::FLOAT, 0},
                                  {VERTEX_ATTRIB_COLOR, 4, MeshAttribute::UNSIGNED_BYTE_NORMALIZED, 12},
                                  {VERTEX_ATTRIB_TEX_COORD, 2, MeshAttribute::FLOAT, 16},
                                  {VERTEX_ATTRIB_TEX_COORD1, 2, MeshAttribute::FLOAT, 24}});
        float w = 360, h = 640;
        // Corners run top left, bottom left, top right, bottom right. The first u goes 0 to 1 from
        // left to right for the front, the second 1 to 0 for the back, which cancels the mirroring
        // of a half turn.
        DualVertex v[4] = {{0, h, 0, 255, 255, 255, 255, 0, 1, 1, 1},
                           {0, 0, 0, 255, 255, 255, 255, 0, 0, 1, 0},
                           {w, h, 0, 255, 255, 255, 255, 1, 1, 0, 1},
                           {w, 0, 0, 255, 255, 255, 255, 1, 0, 0, 0}};
        mesh_->setVertices(v, sizeof(v));
        // The two triangles share the diagonal from corner 1 to corner 2 and both wind
        // counter-clockwise, so the quad faces one way as a whole.
        mesh_->setIndices({0, 1, 2, 3, 2, 1});
        // Capturing this is sound because the command is a member and goes away with the node. The
        // textures and the program are held by references for as long.
        cmd_.func = [this](Renderer* r, const Mat4& mv) {
            r->drawMesh(mesh_.get(), program_.get(), front_.get(), back_.get(),
                        BlendFunc::ALPHA_NON_PREMULTIPLIED, mv);
        };
        return true;
    }
    void draw(Renderer* r, const Mat4& mv, uint32_t) override {
        cmd_.init(globalZOrder_, mv);
        r->addCustomCommand(&cmd_);
    }
    RefPtr<GLProgram> program_;
    RefPtr<Texture2D> front_, back_;
    RefPtr<Mesh> mesh_;
    CustomCommand cmd_;
};

TEST_F(GLBackendTest, ABakedPictureOutlivesItsFramebuffer) {
    auto rt = RenderTexture::create(100, 100);
    ASSERT_TRUE(rt);
    auto green = LayerColor::create(kGreen, 100, 100);
    rt->beginWithClear(0, 0, 0, 0);
    green->visit(renderer_.get(), Mat4::identity(), VISIT_TRANSFORM_DIRTY);
    rt->end();
    // Taken while the framebuffer still exists, so the figure holds colour plus depth and stencil.
    // The two parts are equal in size, hence the half expected after the release.
    const size_t withTarget = rt->getTexture()->getDeviceBytes();
    rt->releaseTarget();
    EXPECT_EQ(rt->getTexture()->getDeviceBytes(), withTarget / 2) << "colour stays, depth and stencil go";
    rt->releaseTarget();  // twice is harmless
    auto shown = Sprite::createWithTexture(rt->getTexture());
    shown->setPosition(360, 640);
    scene()->addChild(shown.get());
    step();
    EXPECT_TRUE(near(pixelAt(360, 640), kGreen)) << "the picture is still there";
    // Drawing into it again makes a framebuffer anew.
    rt->beginWithClear(1, 0, 0, 1);
    rt->end();
    // Begin and end alone bring the target back, with no node drawn between them, and the byte
    // count returns to its full value.
    EXPECT_EQ(rt->getTexture()->getDeviceBytes(), withTarget);
}

TEST_F(GLBackendTest, DualFacesShaderShowsTheBackReadableAfterAHalfTurn) {
    auto program =
        GLProgram::createWithFilenames("res/shaders/CS_DualFaces.vert", "res/shaders/CS_DualFaces.frag");
    ASSERT_TRUE(program) << "the two-faced shaders must compile";
    // Back picture: green on its left half, red on its right, so a mirrored back shows.
    std::vector<uint8_t> px(4 * 2 * 4, 255);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            // Rows follow one another with four bytes a pixel: x 2, y 1 starts at byte (1 * 4 + 2)
            // * 4 = 24. Alpha keeps the 255 the buffer was filled with.
            uint8_t* p = &px[(y * 4 + x) * 4];
            p[0] = x < 2 ? 0 : 255;
            p[1] = x < 2 ? 255 : 0;
            p[2] = 0;
        }
    auto back = Texture2D::createWithData(px, 4, 2);
    // Nearest sampling keeps the border between green and red sharp. Four pixels stretched over
    // 360 units would otherwise blend widely around it.
    back->setAliasTexParameters();
    auto node = createRef<DualFacesNode>(program.get(), solidTexture(2, 2, Color4B(255, 255, 255, 255)).get(),
                                         back.get());
    node->setPosition(360, 640);
    scene()->addChild(node.get());
    step();
    EXPECT_TRUE(near(pixelAt(300, 640), Color4B::WHITE));
    // A half turn about the vertical axis brings the quad's right edge, where the back's u is 0,
    // to the left of the screen. The quad spans x 180 to 540, so 250 must show the left half of
    // the back and 470 the right half.
    node->setRotation3D(Vec3(0, 180, 0));
    step();
    EXPECT_TRUE(near(pixelAt(250, 640), kGreen)) << "the back must read left to right after the turn";
    EXPECT_TRUE(near(pixelAt(470, 640), kRed));
    // A source that does not compile yields a null program, which the caller can test for.
    auto broken =
        GLProgram::createWithSources("#version 300 es\nvoid main() { nonsense; }", "void main() {}");
    EXPECT_FALSE(broken);
}

// A picture read from a file lives on the device only, and is read again when the device is lost.
TEST_F(GLBackendTest, PictureFromAFileGivesItsMemoryBackAndComesBackAfterADeviceLoss) {
    std::string file = dataDir() + "green.png";
    ASSERT_TRUE(writeGreenPicture(file));
    Texture2D* picture = TextureCache::getInstance()->addImage(file);
    ASSERT_NE(picture, nullptr);
    auto made = solidTexture(4, 4, kRed);
    // The red sprite is 2 units times 80, so 160 wide, from x 440 to 600. The two sprites stay
    // apart and each probe sees one texture only.
    auto a = showAt(picture, 40, 200), b = showAt(made.get(), 80, 520);
    step();
    EXPECT_TRUE(near(pixelAt(200, 640), kGreen));
    // The first drawn frame uploads the picture. After that its pixels can be read from the file
    // again, so the copy in memory is given up.
    EXPECT_FALSE(picture->hasPixelsInMemory()) << "the device holds the picture";
    EXPECT_TRUE(made->hasPixelsInMemory()) << "pixels made in memory have nowhere else to come from";

    // Stands in for a device loss: the context itself lives on, but the renderer must treat its
    // device objects as gone and make them again.
    renderer_->onContextRecreated();
    step();
    EXPECT_TRUE(near(pixelAt(200, 640), kGreen)) << "read again from its file";
    EXPECT_TRUE(near(pixelAt(520, 640), kRed));
    EXPECT_FALSE(picture->hasPixelsInMemory());

    // A picture whose file is gone by the next loss draws nothing instead of reading freed memory.
    std::filesystem::remove(file);
    renderer_->onContextRecreated();
    step();
    // The clear colour shows where the picture was, while the texture made in memory is restored
    // from the pixels it kept.
    EXPECT_TRUE(near(pixelAt(200, 640), kBlue));
    EXPECT_TRUE(near(pixelAt(520, 640), kRed));
}

// A large picture nothing shows for a while gives its device copy back and draws the same when shown again.
TEST_F(GLBackendTest, APictureGivesItsDeviceCopyBackWhileHiddenAndIsUploadedAgainWhenShown) {
    std::string file = dataDir() + "green_again.png";
    ASSERT_TRUE(writeGreenPicture(file));
    auto* cache = TextureCache::getInstance();
    EXPECT_FALSE(cache->releaseDeviceCopy(file)) << "not cached";
    Texture2D* picture = cache->addImage(file);
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(cache->releaseDeviceCopy(file)) << "not on the device yet";
    auto made = solidTexture(4, 4, kRed);
    // Cached under a key of its own, so the refusal further down comes from having no file to
    // read, not from being unknown to the cache.
    cache->addTexture(made.get(), "made in memory");
    auto a = showAt(picture, 40, 200), b = showAt(made.get(), 80, 520);
    step();
    ASSERT_GT(picture->getDeviceBytes(), 0u);
    // Two totals are followed: the cache's own textures and all textures alive. A release has to
    // lower both by the same amount.
    const size_t before = cache->getDeviceBytes();
    const size_t allBefore = Texture2D::getAllDeviceBytes();

    // The picture is hidden and a frame drawn without it first, since drawing it is what uploads
    // it.
    a->setVisible(false);
    step();
    EXPECT_TRUE(cache->releaseDeviceCopy(file));
    EXPECT_FALSE(cache->releaseDeviceCopy("made in memory")) << "its pixels could not be read again";
    EXPECT_EQ(picture->getDeviceBytes(), 0u);
    // 8 x 8 pixels at four bytes each make 256 bytes.
    EXPECT_EQ(cache->getDeviceBytes(), before - 8 * 8 * 4);
    EXPECT_EQ(Texture2D::getAllDeviceBytes(), allBefore - 8 * 8 * 4) << "the total of all textures follows";
    EXPECT_EQ(cache->getTextureForKey(file), picture) << "the sprite keeps the same texture";

    // Making the sprite visible is all it takes; the next frame reads the file and uploads the
    // picture with no call to the cache.
    a->setVisible(true);
    step();
    EXPECT_TRUE(near(pixelAt(200, 640), kGreen)) << "read again from its file";
    EXPECT_TRUE(near(pixelAt(520, 640), kRed));
    EXPECT_EQ(cache->getDeviceBytes(), before);
    EXPECT_FALSE(picture->hasPixelsInMemory());
    // The cache's entry has to go first, or the texture would outlive the references dropped below
    // and its bytes would stay in the total.
    cache->removeTextureForKey("made in memory");
    // Both figures are read while made still points to the texture.
    const size_t madeBytes = made->getDeviceBytes(), all = Texture2D::getAllDeviceBytes();
    ASSERT_GT(madeBytes, 0u);
    // The sprite leaves the scene and its last reference is dropped, and with it its hold on the
    // texture. Clearing made then destroys the texture.
    b->removeFromParent();
    b = nullptr;
    made = nullptr;
    EXPECT_EQ(Texture2D::getAllDeviceBytes(), all - madeBytes) << "a texture gone takes its bytes along";
}

TEST_F(GLBackendTest, ScreenshotWritesAPictureOfTheFrame) {
    auto s = Sprite::createWithTexture(solidTexture(4, 4, kRed).get());
    // 2 units times 100 give a sprite of 200 x 200 around (360, 1000), so it spans y 900 to 1100
    // and lies wholly in the upper half.
    s->setScale(100);
    s->setPosition(360, 1000);
    scene()->addChild(s.get());
    step();
    std::string path = dataDir() + "shot.png";
    ASSERT_TRUE(renderer_->saveScreenshot(path));
    Image img;
    ASSERT_TRUE(img.initWithImageFile(path));
    EXPECT_EQ(img.getWidth(), kW);
    EXPECT_EQ(img.getHeight(), kH);
    // Pictures run top down: the red sprite near the top of the screen is near the top of the picture.
    const uint8_t* p = &img.getData()[(static_cast<size_t>(kH - 1000 * kH / 1280) * kW + kW / 2) * 4];
    // The sampled pixel is in row 320 - 1000 * 320 / 1280 = 70, column 90, the middle of the
    // sprite. PNG loses nothing, so the values are compared exactly.
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[2], 0);
}

TEST_F(GLBackendTest, LabelsDrawGlyphPixels) {
    std::string font = testFontPath();
    if (font.empty()) GTEST_SKIP() << "no TrueType font installed";
    // With three solid blocks the middle of the label falls inside the second one, away from the
    // soft edges of a glyph.
    auto l = Label::createWithTTF("\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88", font, 200);  // full blocks
    ASSERT_TRUE(l);
    l->setTextColor(kRed);
    l->setPosition(360, 640);
    scene()->addChild(l.get());
    step();
    EXPECT_TRUE(near(pixelAt(360, 640), kRed));
}

// Glyph pages hold one alpha byte a pixel and draw as premultiplied white of that alpha.
TEST_F(GLBackendTest, AnAlphaTextureDrawsAsWhiteOfItsAlphaInAQuarterOfTheBytes) {
    // One byte a pixel, so 64 bytes for the whole picture.
    std::vector<uint8_t> alpha(8 * 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) alpha[y * 8 + x] = x < 4 ? 0 : 128;  // left clear, right half covered
    auto t = Texture2D::createWithAlpha(std::move(alpha), 8, 8);
    ASSERT_TRUE(t);
    auto s = showAt(t.get(), 40, 360);  // 160 x 160 design units: x 280..440
    step();
    EXPECT_TRUE(near(pixelAt(300, 640), kBlue)) << "no alpha shows what lies under it";
    // Premultiplied white at alpha 128 adds 128 to each channel and keeps 127/255 of the blue
    // below: red and green reach 128, blue 128 + 127 = 255.
    EXPECT_TRUE(near(pixelAt(420, 640), Color4B(128, 128, 255, 255))) << "half white over blue";
    EXPECT_EQ(t->getDeviceFormat(), DevicePixelFormat::A8);
    EXPECT_EQ(t->getDeviceBytes(), 8u * 8u);
    EXPECT_TRUE(t->hasPixelsInMemory()) << "made in memory: kept for a device loss";

    // For an alpha texture these are four pixels of one byte each, not one RGBA pixel.
    const uint8_t full[4] = {255, 255, 255, 255};
    t->updateSubImage(0, 0, 2, 2, full);  // the bottom-left corner, 2 x 2 pixels
    step();
    // Each texture pixel covers 20 units, so the new corner spans x 280 to 320 and y 560 to 600.
    // (285, 565) lies in it, and (300, 640) lies above it and stays clear.
    EXPECT_TRUE(near(pixelAt(285, 565), Color4B(255, 255, 255, 255))) << "new pixels show without asking";
    EXPECT_TRUE(near(pixelAt(300, 640), kBlue));
}

TEST_F(GLBackendTest, PartialRedrawsLeaveTheSamePixelsAsFullOnes) {
    // Layered and clipped sprites, as the map's pools are: the parts repainted blend exactly as before.
    scene()->addChild(LayerColor::create(Color4B(30, 60, 90, 255)).get());
    auto stencil = DrawNode::create();
    stencil->drawSolidRect(Vec2(100, 300), Vec2(620, 700), Color4F::WHITE);
    auto clip = ClippingNode::create(stencil.get());
    scene()->addChild(clip.get());
    // Half-transparent on purpose: painting such a sprite over its own old pixels without
    // restoring what lies beneath would darken or lighten it, which opaque colours would hide.
    auto ripple = Sprite::createWithTexture(solidTexture(4, 4, Color4B(200, 220, 255, 160)).get());
    ripple->setScale(100);
    ripple->setPosition(200, 400);
    clip->addChild(ripple.get());
    auto cloud = Sprite::createWithTexture(solidTexture(4, 4, Color4B(255, 255, 255, 128)).get());
    cloud->setScale(60);
    cloud->setPosition(500, 1100);
    scene()->addChild(cloud.get());
    renderer_->setPartialRedraw(true);
    // Draws the starting picture, so the first move has a finished frame to repaint in part.
    step();
    // Reads the whole frame, so a stray pixel anywhere counts, not only one near the sprites.
    auto screen = [&] {
        std::vector<uint8_t> px;
        EXPECT_TRUE(renderer_->getBackend()->readPixels(0, 0, 0, kW, kH, px));
        return px;
    };
    const std::vector<std::function<void()>> moves = {
        [&] { ripple->setPositionX(320); }, [&] { cloud->setPosition(300, 1050); },
        [&] { ripple->setPositionX(460), cloud->setOpacity(60); },
        [&] { ripple->setPosition(600, 800); },  // partly out of the clip
    };
    // The moves build on each other. The full redraw that ends each round is also the picture the
    // next partial one starts from.
    for (size_t i = 0; i < moves.size(); ++i) {
        moves[i]();
        step();
        // If the frame had been drawn in full, the comparison would set one full redraw against
        // another and prove nothing.
        ASSERT_FALSE(renderer_->getLastDamage().full) << i;
        ASSERT_FALSE(renderer_->getLastDamage().rects.empty()) << i;
        std::vector<uint8_t> partial = screen();
        Director::getInstance()->requestRedraw();
        step();
        ASSERT_TRUE(renderer_->getLastDamage().full) << i;
        // Compared byte for byte, without the tolerance of near(), since both frames show the same
        // scene.
        EXPECT_TRUE(partial == screen()) << "move " << i << " left other pixels than a full redraw";
    }
}

}  // namespace
}  // namespace zvtest
