// The renderer: ordering, batching, custom commands, clipping, render targets and projections.
#include <cmath>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Mesh.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace zvtest {
namespace {

// Offers two textures of the same size, so that quads can differ in texture alone, the simplest
// reason for a batch to end.
class RendererTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        red_ = solidTexture(8, 8, Color4B(255, 0, 0, 255));
        blue_ = solidTexture(8, 8, Color4B(0, 0, 255, 255));
    }
    // Adds a sprite to the given parent, or to the scene when there is none. The local reference
    // ends on return, so the raw pointer is good only while the parent keeps the child.
    Sprite* add(Texture2D* t, Vec2 pos, Node* parent = nullptr) {
        auto s = Sprite::createWithTexture(t);
        s->setPosition(pos);
        (parent ? parent : static_cast<Node*>(scene()))->addChild(s.get());
        return s.get();
    }
    RefPtr<Texture2D> red_, blue_;
};

// Quads join one draw call only while neighbours in drawing order share their state. Red, blue,
// red therefore takes three calls although it uses two textures, because merging the reds would
// change what covers what.
TEST_F(RendererTest, BatchesConsecutiveQuadsWithTheSameKey) {
    struct Case {
        const char* name;
        std::vector<int> textures;  // 0 red, 1 blue
        size_t expectedCalls;
    };
    const Case cases[] = {
        {"one texture", {0, 0, 0, 0}, 1},
        {"interleaved", {0, 1, 0}, 3},
        {"grouped", {0, 0, 1, 1}, 2},
    };
    for (const Case& c : cases) {
        // Starts each case from an empty scene, or the sprites of the case before would be counted
        // too.
        scene()->removeAllChildren();
        for (size_t i = 0; i < c.textures.size(); ++i)
            add(c.textures[i] ? blue_.get() : red_.get(), Vec2(50.f + 20 * i, 100));
        const auto& draws = frame();
        EXPECT_EQ(draws.size(), c.expectedCalls) << c.name;
        // Batching changes the number of calls but must not lose geometry: each sprite still
        // brings four vertices, so four sprites in one call give 16.
        uint32_t verts = 0;
        for (auto& d : draws) verts += d.vertexCount;
        EXPECT_EQ(verts, 4 * c.textures.size()) << c.name;
        EXPECT_EQ(renderer_->getLastFrameStats().drawCalls, c.expectedCalls) << c.name;
    }
}

TEST_F(RendererTest, BlendFunctionSplitsABatch) {
    add(red_.get(), Vec2(50, 50));
    // The texture is the same as the first sprite's, so the blend function is the only thing that
    // can split the two.
    add(red_.get(), Vec2(80, 50))->setBlendFunc(BlendFunc::ADDITIVE);
    const auto& draws = frame();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[1].blend, BlendFunc::ADDITIVE);
}

TEST_F(RendererTest, GlobalZOrderBeatsSceneOrderAndTiesKeepSceneOrder) {
    add(red_.get(), Vec2(50, 50));
    // Added second, yet drawn first, since a lower global z goes ahead of the scene order.
    add(blue_.get(), Vec2(80, 50))->setGlobalZOrder(-1);
    auto* child = add(red_.get(), Vec2(10, 10));
    add(blue_.get(), Vec2(0, 0), child)->setLocalZOrder(-1);  // below its parent
    const auto& draws = frame();
    // Global z -1 first; then scene order, where the blue grandchild comes before its red parent.
    ASSERT_EQ(draws.size(), 4u);
    // The textures alternate, so any two neighbours swapped would show up as a mismatch.
    const Texture2D* expected[4] = {blue_.get(), red_.get(), blue_.get(), red_.get()};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(draws[i].texture, expected[i]) << i;
    // The parent is 4 units wide around x = 10, so its left edge is at 8. The child is 4 wide and
    // centred there, which puts its own edge at 8 - 2 = 6.
    EXPECT_FLOAT_EQ(draws[2].bounds.origin.x, 6);  // the grandchild, centred on its parent's corner (8, 8)
}

TEST_F(RendererTest, VerticesArriveInWorldSpace) {
    auto* s = add(red_.get(), Vec2(100, 200));  // 8 px = 4 design units, anchored in the middle
    s->setScale(2);
    const auto& draws = frame();
    ASSERT_EQ(draws.size(), 1u);
    // Scaled by 2 the sprite is 8 units wide, so its left edge is 100 - 4 = 96; the bottom edge
    // follows in the same way from 200.
    EXPECT_FLOAT_EQ(draws[0].bounds.origin.x, 96);
    EXPECT_FLOAT_EQ(draws[0].bounds.origin.y, 196);
    EXPECT_FLOAT_EQ(draws[0].bounds.size.width, 8);
}

TEST_F(RendererTest, OffScreenSpritesAreCulledButComeBackWhenMoved) {
    // Far left of the screen, so the whole quad lies outside and no draw is made.
    auto* s = add(red_.get(), Vec2(-500, 100));
    EXPECT_TRUE(frame().empty());
    s->getBoundingBox();  // clears the node's dirty flag; culling must not depend on it
    s->setPosition(100, 100);
    s->getBoundingBox();
    EXPECT_EQ(frame().size(), 1u);
}

TEST_F(RendererTest, TheDirectorKeepsItsRendererSizedToTheFrame) {
    auto* d = Director::getInstance();
    add(red_.get(), Vec2(100, 1500));  // above a 720 x 1280 screen, inside a taller one
    EXPECT_TRUE(frame().empty());
    d->setFrameSize(Size(1080, 2400));
    EXPECT_EQ(renderer_->getFrameSize(), Size(1080, 2400));
    // The design width stays 720 and the height follows the frame's shape: 1080 / 720 = 1.5, and
    // 2400 / 1.5 = 1600. The sprite at y = 1500 is now inside.
    EXPECT_EQ(renderer_->getWinSize(), Size(720, 1600));
    EXPECT_EQ(frame().size(), 1u);
    EXPECT_EQ(renderer_->getProjectionMatrix(),
              Renderer::computeProjection(Projection::_3D, Size(720, 1600)));
    // A renderer attached later starts at the current sizes; detaching one that is not attached does nothing.
    auto other = Renderer::createNull();
    d->detachRenderer(other.get());
    EXPECT_EQ(d->getRenderer(), renderer_.get());
    d->attachRenderer(other.get());
    EXPECT_EQ(other->getFrameSize(), Size(1080, 2400));
    EXPECT_EQ(other->getWinSize(), Size(720, 1600));
    d->detachRenderer(other.get());
    EXPECT_EQ(d->getRenderer(), nullptr);
    // Gives the Director back the fixture's renderer, the one TearDown detaches.
    d->attachRenderer(renderer_.get());
}

// A node that draws through a callback. The callback is set up once in init(); draw() only queues
// the command, and the renderer calls back later when the command's turn comes. It records its
// calls so a test can check how often it ran and with which transform.
class CustomNode : public Node {
public:
    bool init() override {
        // The callback captures this, so the node has to stay alive at the same address until the
        // queued command has run.
        cmd_.func = [this](Renderer* r, const Mat4& mv) {
            ++runs;
            seenTransform = mv;
            if (mesh)
                r->drawMesh(mesh.get(),
                            GLProgramCache::getInstance()->getGLProgram(
                                GLProgramCache::SHADER_POSITION_TEXTURE_COLOR),
                            nullptr, nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, mv);
        };
        return true;
    }
    void draw(Renderer* r, const Mat4& mv, uint32_t) override {
        // Refreshed at each draw, since the z-order and the transform may have changed since the
        // last frame.
        cmd_.init(globalZOrder_, mv);
        r->addCustomCommand(&cmd_);
    }
    // A member rather than a local in draw(), because the renderer is handed its address and runs
    // it after draw() has returned.
    CustomCommand cmd_;
    int runs = 0;
    Mat4 seenTransform;
    // May stay null; the callback then only counts and notes the transform.
    RefPtr<Mesh> mesh;
};

TEST_F(RendererTest, CustomCommandRunsAtItsTurnBetweenBatches) {
    add(red_.get(), Vec2(50, 50));
    auto custom = createRef<CustomNode>();
    custom->setPosition(30, 40);
    // The layout matches V3F_C4B_T2F: three position floats fill bytes 0 to 11, four colour bytes
    // follow at 12, and each vertex takes 24 bytes. The texture coordinates are not declared.
    custom->mesh = Mesh::create(
        24, {{0, 3, MeshAttribute::FLOAT, 0}, {1, 4, MeshAttribute::UNSIGNED_BYTE_NORMALIZED, 12}});
    V3F_C4B_T2F verts[4] = {};
    custom->mesh->setVertices(verts, sizeof(verts));
    // Two triangles sharing the edge between vertices 1 and 2, hence the six indices expected
    // below.
    custom->mesh->setIndices({0, 1, 2, 3, 2, 1});
    scene()->addChild(custom.get());
    add(red_.get(), Vec2(90, 50));
    const auto& draws = frame();
    EXPECT_EQ(custom->runs, 1);
    // Element 12 holds the x translation, so the node's position of 30 has reached the callback.
    EXPECT_FLOAT_EQ(custom->seenTransform.m[12], 30);
    ASSERT_EQ(draws.size(), 3u);  // the custom command splits the red quads
    EXPECT_FALSE(draws[0].mesh);
    EXPECT_TRUE(draws[1].mesh);
    EXPECT_EQ(draws[1].indexCount, 6u);
    // The draw has uploaded the vertices, which clears the mark left by setVertices().
    EXPECT_FALSE(custom->mesh->isVerticesDirty());
    EXPECT_FALSE(draws[2].mesh);
    EXPECT_EQ(renderer_->getLastFrameStats().drawCalls, 3u);
}

// Nests an inverted clip inside a plain one and checks both the stencil steps and the draws. Each
// level writes its shape first, then tests its children against it, and the inner level ends
// before the outer.
TEST_F(RendererTest, ClippingWritesTheStencilThenTestsChildren) {
    auto stencil = DrawNode::create();
    stencil->drawSolidRect(Vec2(0, 0), Vec2(100, 100), Color4F::WHITE);
    auto clip = ClippingNode::create(stencil.get());
    scene()->addChild(clip.get());
    add(red_.get(), Vec2(50, 50), clip.get());
    auto inner = ClippingNode::create(DrawNode::create().get());
    // The DrawNode was made inside the call above and no variable here holds it, so it is fetched
    // back from the clipping node.
    static_cast<DrawNode*>(inner->getStencil())->drawSolidRect(Vec2(0, 0), Vec2(10, 10), Color4F::WHITE);
    inner->setInverted(true);
    clip->addChild(inner.get());
    add(blue_.get(), Vec2(5, 5), inner.get());
    const auto& draws = frame();
    std::vector<std::string> stencilSteps;
    // rfind with position 0 matches only at the start of the string, so this drops the events that
    // begin with "clear" and keeps the stencil steps.
    for (auto& e : null_->getEvents())
        if (e.rfind("clear", 0) != 0) stencilSteps.push_back(e);
    EXPECT_EQ(stencilSteps, (std::vector<std::string>{"write 0", "test 0", "write 1 inverted", "test 1",
                                                      "end 1", "end 0"}));
    // In order: the outer shape, the red sprite, the inner shape, the blue sprite.
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_TRUE(draws[0].writingStencil);
    EXPECT_EQ(draws[1].texture, red_.get());
    EXPECT_EQ(draws[1].stencilLayer, 0);
    EXPECT_FALSE(draws[1].writingStencil);
    EXPECT_TRUE(draws[2].writingStencil);
    EXPECT_EQ(draws[3].stencilLayer, 1);
}

// With no stencil the clip region is empty: nothing is inside it, and everything is outside it
// once inverted.
TEST_F(RendererTest, ClippingWithoutStencilDrawsOnlyWhenInverted) {
    auto clip = ClippingNode::create();
    scene()->addChild(clip.get());
    add(red_.get(), Vec2(50, 50), clip.get());
    EXPECT_TRUE(frame().empty());
    clip->setInverted(true);
    EXPECT_EQ(frame().size(), 1u);
}

TEST_F(RendererTest, TexturedStencilBelowFullThresholdUsesTheAlphaTest) {
    auto stencil = Sprite::createWithTexture(red_.get());
    auto clip = ClippingNode::create(stencil.get());
    // Below the full threshold, the stencil sprite's texels count by their alpha, so its draw
    // needs the alpha-test program. The child is drawn afterwards with the usual one.
    clip->setAlphaThreshold(0.05f);
    scene()->addChild(clip.get());
    add(red_.get(), Vec2(50, 50), clip.get());
    const auto& draws = frame();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].program, GLProgramCache::SHADER_POSITION_TEXTURE_COLOR_ALPHA_TEST);
    EXPECT_FLOAT_EQ(draws[0].alphaThreshold, 0.05f);
    EXPECT_EQ(draws[1].program, GLProgramCache::SHADER_POSITION_TEXTURE_COLOR);
}

TEST_F(RendererTest, RenderTextureDrawsAtEndIntoItsTarget) {
    auto rt = RenderTexture::create(98, 136);
    ASSERT_TRUE(rt);
    // Two pixels to a design unit: 98 becomes 196.
    EXPECT_EQ(rt->getTexture()->getPixelsWide(), 196);
    EXPECT_EQ(rt->getSpriteFrame()->getOriginalSize(), Size(98, 136));
    auto s = Sprite::createWithTexture(red_.get());
    s->setPosition(49, 68);
    // Drops earlier records, so that what follows comes from the render texture alone.
    null_->resetRecords();
    rt->beginWithClear(0, 0, 0, 0);
    // The sprite is in no scene, so it is visited by hand, with the identity as its parent's
    // transform. This only queues its quad; end() makes the draw.
    s->visit(renderer_.get(), Mat4::identity(), VISIT_TRANSFORM_DIRTY);
    EXPECT_TRUE(null_->getDraws().empty());  // nothing before end()
    rt->end();
    ASSERT_EQ(null_->getDraws().size(), 1u);
    // Target 0 is the screen, as the main frame's draw shows further down.
    EXPECT_NE(null_->getDraws()[0].target, 0u);
    EXPECT_EQ(null_->getEvents().front().find("clear"), 0u);
    // Shown on screen, the render texture draws its texture in the main frame.
    scene()->addChild(rt.get());
    const auto& draws = frame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture, rt->getTexture());
    EXPECT_EQ(draws[0].target, 0u);
}

TEST_F(RendererTest, ProjectionsShowTheDesignPlaneAtNaturalSize) {
    Size win = Director::getInstance()->getWinSize();
    for (Projection p : {Projection::_2D, Projection::_3D}) {
        Mat4 m = Renderer::computeProjection(p, win);
        for (Vec2 corner :
             {Vec2(0, 0), Vec2(win.width, win.height), Vec2(win.width / 4, win.height * 0.75f)}) {
            float w = 1;
            // Dividing by w gives device coordinates from -1 to 1 across the screen. The third
            // point, at a quarter of the width and three quarters of the height, must land on
            // (-0.5, 0.5) in both projections.
            Vec3 c = m.transformHomogeneous(Vec3(corner, 0), w);
            EXPECT_NEAR(c.x / w, corner.x / win.width * 2 - 1, 1e-4) << static_cast<int>(p);
            EXPECT_NEAR(c.y / w, corner.y / win.height * 2 - 1, 1e-4) << static_cast<int>(p);
        }
    }
    // Only the perspective one makes a raised point look further from the centre.
    float w = 1;
    Mat4 persp = Renderer::computeProjection(Projection::_3D, win);
    // On the design plane this point would sit exactly on the right edge, at 1. Raised by 100 it
    // is nearer the eye and lands beyond it.
    Vec3 raised = persp.transformHomogeneous(Vec3(win.width, win.height / 2, 100), w);
    EXPECT_GT(raised.x / w, 1.0f);
}

TEST_F(RendererTest, ContextRecreationUploadsAgainAndTellsListeners) {
    add(red_.get(), Vec2(50, 50));
    // Makes the first upload of the red texture, so the count taken next is a settled starting
    // point.
    frame();
    int uploads = null_->getUploads();
    int heard = 0;
    auto listener = EventListenerCustom::create("event_renderer_recreated", [&](EventCustom*) { ++heard; });
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener.get(), -1);
    renderer_->onContextRecreated();
    frame();
    EXPECT_EQ(heard, 1);
    // Only the red texture is drawn here, so a single new upload is expected; the blue one adds
    // nothing.
    EXPECT_EQ(null_->getUploads(), uploads + 1);
}

TEST_F(RendererTest, MisuseIsReportedAndIgnored) {
    // Collects the reports while it lives, so they can be looked up by the name of the method that
    // made them.
    AssertionCapture capture;
    renderer_->popGroup();
    renderer_->endRenderTarget();
    renderer_->addCustomCommand(nullptr);
    EXPECT_TRUE(capture.has("Renderer::popGroup"));
    EXPECT_TRUE(capture.has("Renderer::endRenderTarget"));
    EXPECT_TRUE(capture.has("Renderer::addCustomCommand"));
    // The stray calls must leave no half-open group or target behind, so an ordinary frame still
    // draws.
    add(red_.get(), Vec2(50, 50));
    EXPECT_EQ(frame().size(), 1u);
}

}  // namespace
}  // namespace zvtest
