// Shapes, colour layers and parallax.
#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParallaxNode.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace zvtest {
namespace {

using NodesTest = RenderTest;

// The vertex counts follow from triangulation: a rectangle is two triangles, so 6 vertices. The
// triangle adds 3 for its fill and, as its border width of 2 is not zero, 6 more for each of its
// three edges, giving 27. All shapes share one vertex list without a texture, which is why three
// calls end as one draw.
TEST_F(NodesTest, DrawNodeShapesAreUntexturedTrianglesInOneCall) {
    auto d = DrawNode::create();
    d->drawSolidRect(Vec2(10, 10), Vec2(110, 60), Color4F(1, 0, 0, 0.5f));
    EXPECT_EQ(d->getVertexCount(), 6u);
    const Vec2 tri[3] = {{0, 0}, {50, 0}, {25, 40}};
    d->drawPolygon(tri, 3, Color4F::WHITE, 2, Color4F::BLACK);
    EXPECT_EQ(d->getVertexCount(), 6u + 3 + 3 * 6);
    d->drawSegment(Vec2(0, 0), Vec2(100, 0), 3, Color4F::WHITE);
    scene()->addChild(d.get());
    const auto& draws = frame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture, nullptr);
    EXPECT_EQ(draws[0].program, GLProgramCache::SHADER_POSITION_COLOR);
    // The first vertex belongs to the rectangle because it was added first. Its red of 1 times
    // alpha 0.5 times 255 is 127.5, rounded to 128.
    EXPECT_EQ(draws[0].firstColor, Color4B(128, 0, 0, 128));  // premultiplied
    d->clear();
    EXPECT_TRUE(frame().empty());
}

// Counts the frames that reach it.
class CountingNode : public Node {
public:
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override {
        // Counted before the base call, so a visit shows even for a node that has no children and
        // draws nothing.
        ++visits;
        Node::visit(renderer, parentTransform, parentFlags);
    }
    int visits = 0;
};

TEST_F(NodesTest, ACulledNodeWhollyOffTheScreenIsNotVisitedWithItsSubtree) {
    auto group = Node::create();
    // The bounds are in the group's own space and reach from -50 to 250 across and from -50 to 50
    // up. At x -240 they end at 10, just on the screen; at x -260 they end at -10, just off it. At
    // y 1400 they start at 1350, above the 1280 high screen.
    group->setCullBounds(Rect(-50, -50, 300, 100));
    auto leaf = RefPtr<CountingNode>(new CountingNode());
    group->addChild(leaf.get());
    scene()->addChild(group.get());
    struct Case {
        const char* what;
        Vec2 position;
        bool visited;
    };
    // The order matters: the last case follows two culled ones and shows that a culled group is
    // visited again once it returns.
    const Case cases[] = {
        {"on the screen", Vec2(300, 600), true},
        {"a corner of its bounds on the screen", Vec2(-240, -40), true},
        {"wholly left of the screen", Vec2(-260, 600), false},
        {"wholly above the screen", Vec2(300, 1400), false},
        {"back on the screen", Vec2(100, 100), true},
    };
    for (const Case& c : cases) {
        group->setPosition(c.position);
        leaf->visits = 0;
        frame();
        EXPECT_EQ(leaf->visits > 0, c.visited) << c.what;
    }
    // A render-target pass draws what it is given, wherever the screen is.
    group->setPosition(-2000, 600);
    leaf->visits = 0;
    auto rt = RenderTexture::create(64, 64);
    ASSERT_TRUE(rt);
    rt->beginWithClear(0, 0, 0, 0);
    // The group's bounds now lie from x -2050 to -1750, outside the screen and the 64 pixel target
    // alike, yet a visit between begin and end must reach the leaf.
    group->visit(renderer_.get(), Mat4::identity(), VISIT_TRANSFORM_DIRTY);
    rt->end();
    EXPECT_EQ(leaf->visits, 1);
    // The group stays at x -2000, so only the missing bounds can explain the visit that follows.
    group->clearCullBounds();
    leaf->visits = 0;
    frame();
    EXPECT_EQ(leaf->visits, 1) << "without cull bounds everything is visited";
}

TEST_F(NodesTest, DrawNodeRefusesDegeneratePolygons) {
    // Must exist before the calls whose assertion messages it is to collect.
    AssertionCapture capture;
    auto d = DrawNode::create();
    const Vec2 two[2] = {{0, 0}, {1, 1}};
    d->drawPolygon(two, 2, Color4F::WHITE, 0, Color4F::WHITE);
    d->drawPolygon(nullptr, 5, Color4F::WHITE, 0, Color4F::WHITE);
    // Covers both refusals: too few points for a triangle, and a null array even though its count
    // of 5 would do.
    EXPECT_EQ(d->getVertexCount(), 0u);
    EXPECT_TRUE(capture.has("DrawNode::drawPolygon"));
}

TEST_F(NodesTest, LayerColorFillsItsSizeWithItsColour) {
    auto l = LayerColor::create(Color4B(0, 0, 0, 153), 720, 300);
    EXPECT_EQ(l->getOpacity(), 153);
    scene()->addChild(l.get());
    const auto& draws = frame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].bounds, Rect(0, 0, 720, 300));
    EXPECT_EQ(draws[0].firstColor, Color4B(0, 0, 0, 153));
    l->setColor(Color3B(255, 255, 255));
    l->setOpacity(51);
    l->changeHeight(100);
    const auto& again = frame();
    // White at opacity 51 is premultiplied: 255 * 51 / 255 gives 51 in each colour channel. The
    // black layer above could not show this, as its channels stay 0 at any opacity.
    EXPECT_EQ(again[0].firstColor, Color4B(51, 51, 51, 51));
    EXPECT_EQ(again[0].bounds.size.height, 100);
    // Without arguments the layer takes the size of the window, not zero.
    EXPECT_EQ(LayerColor::create()->getContentSize(), Director::getInstance()->getWinSize());
}

TEST_F(NodesTest, ParallaxChildrenMoveByTheirRatio) {
    auto holder = Node::create();
    auto p = ParallaxNode::create();
    holder->addChild(p.get());
    scene()->addChild(holder.get());
    auto far = Node::create(), near = Node::create();
    p->addChild(far.get(), 1, Vec2(0.5f, 1), Vec2(0, 100));
    p->addChild(near.get(), 2, Vec2(1, 1), Vec2(10, 0));
    p->setPosition(-720, 0);
    // Both nodes move, so the children must answer to the sum of the two positions. Using only the
    // parallax node's own -720 would put the far child at 360 instead of 720.
    holder->setPosition(-720, 0);
    step();
    // Absolute position -1440: the half-speed band trails by 720 to the right.
    EXPECT_EQ(far->getPosition(), Vec2(720, 100));
    // With ratio 1 the correction cancels out: 1440 - 1440 leaves just the offset of 10.
    EXPECT_EQ(near->getPosition(), Vec2(10, 0));
    Vec2 ratio, offset;
    EXPECT_TRUE(p->getParallaxOf(far.get(), ratio, offset));
    EXPECT_EQ(ratio, Vec2(0.5f, 1));
    // The local pointer keeps the child alive after its removal, so it can still serve as the key
    // of the lookup, which must no longer find it.
    p->removeChild(far.get());
    EXPECT_FALSE(p->getParallaxOf(far.get(), ratio, offset));
    AssertionCapture capture;
    auto plain = Node::create();
    plain->setPosition(5, 6);
    // This overload gives no ratio, so the call is reported. The step afterwards must leave the
    // child at (5, 6) although its parent stands at -1440.
    p->addChild(plain.get(), 0);
    EXPECT_TRUE(capture.has("ParallaxNode::addChild"));
    step();
    EXPECT_EQ(plain->getPosition(), Vec2(5, 6));
}

TEST_F(NodesTest, DescriptionsNameTheNodeKinds) {
    // Each node is a temporary that lives until its comparison has ended, so the returned text may
    // belong to the node.
    EXPECT_STREQ(DrawNode::create()->getDescription(), "DrawNode");
    EXPECT_STREQ(LayerColor::create()->getDescription(), "LayerColor");
    EXPECT_STREQ(ParallaxNode::create()->getDescription(), "ParallaxNode");
    EXPECT_STREQ(Sprite::create()->getDescription(), "Sprite");
}

}  // namespace
}  // namespace zvtest
