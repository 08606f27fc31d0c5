#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CustomShadersManager.h"
#include "DualFacesSprite.h"
#include "ShellFixture.h"
#include "engine/app/Director.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/OffscreenGLContext.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

const engine::Size kCard(98, 136);

/// A card-sized picture: the left half in one colour, the right half in another.
engine::RefPtr<engine::Sprite> makeFace(const std::string& name, engine::Color4B left,
                                        engine::Color4B right) {
    const int w = 196, h = 272;
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            engine::Color4B c = x < w / 2 ? left : right;
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    auto tex = engine::Texture2D::createWithData(std::move(px), w, h);
    auto sprite = engine::Sprite::createWithTexture(tex.get());
    sprite->setName(name);
    return sprite;
}

class DualFacesSpriteTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(CustomShadersManager::getInstance()->initialize());
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    }
    void TearDown() override {
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        ShellTest::TearDown();
    }
    engine::RefPtr<DualFacesSprite> makeCard(const std::string& front, const std::string& back) {
        return DualFacesSprite::create(makeFace(front, {255, 0, 0, 255}, {0, 0, 255, 255}).get(),
                                       makeFace(back, {0, 255, 0, 255}, {255, 255, 0, 255}).get(), kCard);
    }
    /// Mesh draws of the CS_DualFaces program in the last frame.
    size_t dualFaceDraws() const {
        const auto& draws = backend()->getDraws();
        return std::count_if(draws.begin(), draws.end(), [](const engine::NullDrawRecord& r) {
            return r.mesh && r.program == CustomShadersManager::kDualFacesProgram;
        });
    }
    void frame() {
        backend()->resetRecords();
        step();
    }
};

TEST_F(DualFacesSpriteTest, NeedsBothFaces) {
    auto face = makeFace("card_face_1", {255, 0, 0, 255}, {0, 0, 255, 255});
    EXPECT_FALSE(DualFacesSprite::create(face.get(), nullptr, kCard));
    EXPECT_FALSE(DualFacesSprite::create(nullptr, face.get(), kCard));
    auto card = DualFacesSprite::create(face.get(), face.get(), kCard);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->getContentSize(), kCard);
    EXPECT_EQ(card->getAnchorPoint(), engine::Vec2::ANCHOR_MIDDLE);
    EXPECT_EQ(card->getDescriptionText(),
              "<DualFacesSprite | Tag = -1, _texture1 is not nullptr, _texture2 is not nullptr>");
}

TEST_F(DualFacesSpriteTest, EachNamedFaceIsBakedOnce) {
    auto* cache = engine::SpriteFrameCache::getInstance();
    auto first = makeCard("card_face_101_with_shadow", "card_back_1");
    ASSERT_TRUE(first && first->getTexture1() && first->getTexture2());
    ASSERT_TRUE(cache->getSpriteFrameByName("card_face_101_with_shadow"));
    EXPECT_EQ(cache->getSpriteFrameByName("card_face_101_with_shadow")->getTexture(), first->getTexture1());
    EXPECT_NE(first->getTexture1(), first->getTexture2());
    size_t frames = cache->getSpriteFrameCount();

    // New face nodes with the same names reuse the baked textures.
    auto second = makeCard("card_face_101_with_shadow", "card_back_1");
    EXPECT_EQ(second->getTexture1(), first->getTexture1());
    EXPECT_EQ(second->getTexture2(), first->getTexture2());
    EXPECT_EQ(cache->getSpriteFrameCount(), frames);

    // Another card shares the back and bakes only its own face.
    auto third = makeCard("card_face_102_with_shadow", "card_back_1");
    EXPECT_NE(third->getTexture1(), first->getTexture1());
    EXPECT_EQ(third->getTexture2(), first->getTexture2());
    EXPECT_EQ(cache->getSpriteFrameCount(), frames + 1);

    // A texture is pixels of the face at the screen's density (here one pixel a design unit).
    EXPECT_EQ(first->getTexture1()->getPixelsWide(), 98);
    EXPECT_EQ(first->getTexture1()->getPixelsHigh(), 136);
}

TEST_F(DualFacesSpriteTest, SetFacesBakesOnlyTheNewOnes) {
    auto card = makeCard("card_face_1", "card_back_1");
    engine::Texture2D* back = card->getTexture2();
    engine::Node* oldBack = card->getFace2();
    card->setFaces(makeFace("card_face_2", {1, 2, 3, 255}, {4, 5, 6, 255}).get(), nullptr);
    EXPECT_EQ(card->getFace2(), oldBack);
    EXPECT_EQ(card->getTexture2(), back);
    EXPECT_EQ(card->getTexture1(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("card_face_2")->getTexture());
}

TEST_F(DualFacesSpriteTest, DrawsOneMeshUnlessTransparentOrHidden) {
    auto card = makeCard("card_face_1", "card_back_1");
    card->setPosition(360, 640);
    scene()->addChild(card.get());
    frame();
    ASSERT_EQ(dualFaceDraws(), 1u);
    const auto& draw = backend()->getDraws().back();
    EXPECT_EQ(draw.vertexCount, 4u);
    EXPECT_EQ(draw.indexCount, 6u);
    EXPECT_EQ(draw.texture, card->getTexture1());
    // The first frame's counts also hold the two bakes; the next one draws the unchanged card again.
    engine::Director::getInstance()->requestRedraw();
    frame();
    EXPECT_EQ(renderer_->getLastFrameStats().drawCalls, 1u) << "the card counts as one draw call";

    card->setOpacity(0);
    frame();
    EXPECT_EQ(dualFaceDraws(), 0u) << "nothing is drawn at opacity 0";

    // A parent fading out takes the card with it (opacity cascades).
    auto parent = engine::Node::create();
    parent->setCascadeOpacityEnabled(true);
    scene()->addChild(parent.get());
    card->removeFromParentAndCleanup(false);
    card->setOpacity(255);
    parent->addChild(card.get());
    frame();
    EXPECT_EQ(dualFaceDraws(), 1u);
    parent->setOpacity(0);
    frame();
    EXPECT_EQ(dualFaceDraws(), 0u);

    parent->setOpacity(255);
    card->setPosition(5000, 640);
    frame();
    EXPECT_EQ(dualFaceDraws(), 0u) << "off screen";
}

TEST_F(DualFacesSpriteTest, ATallerWindowBringsAStillCardIntoView) {
    auto card = makeCard("card_face_1", "card_back_1");
    card->setPosition(360, 1500);  // above a 720 x 1280 screen, inside a taller one
    scene()->addChild(card.get());
    frame();
    EXPECT_EQ(dualFaceDraws(), 0u);
    engine::Director::getInstance()->setFrameSize(engine::Size(1080, 2400));
    frame();
    EXPECT_EQ(dualFaceDraws(), 1u) << "the card never moved, but the window now shows it";
}

TEST_F(DualFacesSpriteTest, VerticesCarryTheDisplayedColourAndBothTextureCoordinates) {
    auto card = makeCard("card_face_1", "card_back_1");
    card->setColor({200, 100, 50});
    card->setOpacity(128);
    const DualFacesVertex* q = card->getQuad();
    const engine::Vec3 pos[4] = {{0, 136, 0}, {0, 0, 0}, {98, 136, 0}, {98, 0, 0}};
    const engine::Vec2 t1[4] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
    const engine::Vec2 t2[4] = {{1, 1}, {1, 0}, {0, 1}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(q[i].position, pos[i]) << i;
        EXPECT_EQ(q[i].texCoord1, t1[i]) << i;
        EXPECT_EQ(q[i].texCoord2, t2[i]) << i;
        EXPECT_EQ(q[i].color, engine::premultipliedColor(engine::Color3B(200, 100, 50), 128)) << i;
    }
    EXPECT_EQ(
        std::vector<uint16_t>(std::begin(DualFacesSprite::kIndices), std::end(DualFacesSprite::kIndices)),
        (std::vector<uint16_t>{0, 1, 2, 3, 2, 1}));
}

// Which texture coordinate shows at the left edge of the screen for a card turned about its
// vertical axis: the side facing the viewer must read left to right.
TEST_F(DualFacesSpriteTest, EitherSideReadsLeftToRightOnScreen) {
    auto card = makeCard("card_face_1", "card_back_1");
    card->setPosition(360, 640);
    scene()->addChild(card.get());
    const engine::Mat4 proj = engine::Renderer::computeProjection(
        engine::Projection::_3D, engine::Director::getInstance()->getWinSize());
    for (float degrees : {0.f, 30.f, 89.f, 91.f, 120.f, 180.f}) {
        SCOPED_TRACE(degrees);
        card->setRotation3D({0, degrees, 0});
        engine::Mat4 m = proj * card->getNodeToWorldTransform();
        float sx[4];
        for (int i = 0; i < 4; ++i) {
            float w = 1;
            engine::Vec3 p = m.transformHomogeneous(card->getQuad()[i].position, w);
            sx[i] = p.x / w;
        }
        // Vertices 0 and 1 are the card's left edge, 2 and 3 its right edge.
        bool backShows = sx[0] > sx[2];
        EXPECT_EQ(backShows, degrees > 90);
        const DualFacesVertex& leftmost = card->getQuad()[sx[0] < sx[2] ? 0 : 2];
        float u = backShows ? leftmost.texCoord2.x : leftmost.texCoord1.x;
        EXPECT_EQ(u, 0.f) << "the picture's left edge is on the screen's left";
    }
}

TEST_F(DualFacesSpriteTest, CullingStateIsRestoredAfterTheDraw) {
    auto card = makeCard("card_face_1", "card_back_1");
    card->setPosition(360, 640);
    scene()->addChild(card.get());
    for (bool culling : {true, false}) {
        renderer_->setCullFaceEnabled(culling);
        card->setRenderIn2D(true);
        // The device's culling is not part of the picture: this frame is drawn on request.
        engine::Director::getInstance()->requestRedraw();
        frame();
        EXPECT_EQ(dualFaceDraws(), 1u);
        EXPECT_EQ(renderer_->isCullFaceEnabled(), culling);
    }
}

TEST_F(DualFacesSpriteTest, DrawsAgainAfterTheRendererIsRecreated) {
    auto card = makeCard("card_face_1", "card_back_1");
    card->setPosition(360, 640);
    scene()->addChild(card.get());
    frame();
    ASSERT_EQ(dualFaceDraws(), 1u);
    uint64_t before = renderer_->getBackend()->getGeneration();
    renderer_->onContextRecreated();
    ASSERT_NE(renderer_->getBackend()->getGeneration(), before);
    frame();
    ASSERT_EQ(dualFaceDraws(), 1u);
    EXPECT_EQ(backend()->getDraws().back().vertexCount, 4u);
}

/// On a real GL device: the back of a card turned by 180 degrees shows the right way round.
TEST_F(DualFacesSpriteTest, OnGlTheTurnedCardShowsItsBackUnmirrored) {
    auto context = engine::OffscreenGLContext::create();
    if (!context) GTEST_SKIP() << "no OpenGL ES 3.0 context here";
    auto* d = engine::Director::getInstance();
    engine::GLBackendOptions options;
    options.offscreen = true;
    options.offscreenWidth = 720;
    options.offscreenHeight = 1280;
    auto backend = engine::createGLRenderBackend(options);
    ASSERT_TRUE(backend);
    auto gl = std::make_unique<engine::Renderer>(std::move(backend));
    d->setRenderer(gl.get());
    d->setAfterVisitHook([&] { gl->render(); });
    ASSERT_TRUE(CustomShadersManager::getInstance()->initialize());
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();

    // Front: red | blue. Back: green | yellow.
    auto card = makeCard("gl_face", "gl_back");
    card->setPosition(360, 640);
    card->setScale(3);
    scene()->addChild(card.get());
    auto sample = [&](float x, float y) {
        std::vector<uint8_t> px;
        EXPECT_TRUE(gl->getBackend()->readPixels(0, static_cast<int>(x), static_cast<int>(y), 1, 1, px));
        return px.size() >= 4 ? engine::Color4B(px[0], px[1], px[2], px[3]) : engine::Color4B();
    };
    struct Case {
        float degrees;
        engine::Color4B left, right;
    };
    const Case cases[] = {
        {0, {255, 0, 0, 255}, {0, 0, 255, 255}},
        {180, {0, 255, 0, 255}, {255, 255, 0, 255}},
        {135, {0, 255, 0, 255}, {255, 255, 0, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        card->setRotation3D({0, c.degrees, 0});
        // With back faces culled elsewhere in the frame, the card still shows its back.
        gl->setCullFaceEnabled(true);
        step();
        EXPECT_TRUE(gl->isCullFaceEnabled());
        EXPECT_EQ(sample(360 - 40, 640), c.left);
        EXPECT_EQ(sample(360 + 40, 640), c.right);
    }
    scene()->removeAllChildren();
    d->setAfterVisitHook([this] { renderer_->render(); });
    d->setRenderer(renderer_.get());
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::Director::getInstance()->reset();
}

}  // namespace
