/*
 * Checks the scene node tree and the Value type. The node tests build small trees, some attached
 * to the fixture's running scene, and compare child order, running state, geometry, inherited
 * colours and the JSON dump with results worked out by hand. The Value tests need no scene and
 * cover conversions between kinds, including numbers too large for the type asked for.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>

#include "engine/core/Log.h"
#include "engine/core/Value.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneDump.h"
#include "support/HeadlessApp.h"

using namespace engine;

namespace {

class NodeTest : public zvtest::HeadlessTest {};

TEST_F(NodeTest, ChildrenSortByZThenArrivalAndLookUpByNameAndTag) {
    auto p = Node::create();
    auto a = Node::create(), b = Node::create(), c = Node::create();
    p->addChild(a.get(), 1, "a");
    // The third argument of addChild may be a name or a number, and the number is what
    // getChildByTag finds.
    p->addChild(b.get(), -1, 7);
    p->addChild(c.get(), 1, "c");
    // The order is checked after an explicit sort: b has the lowest z, while a and c tie at 1 and
    // keep the order they were added in.
    p->sortAllChildren();
    EXPECT_EQ(p->getChildren()[0].get(), b.get());
    EXPECT_EQ(p->getChildren()[1].get(), a.get());
    EXPECT_EQ(p->getChildren()[2].get(), c.get());
    EXPECT_EQ(p->getChildByName("c"), c.get());
    EXPECT_EQ(p->getChildByTag(7), b.get());
    a->setLocalZOrder(2);
    p->sortAllChildren();
    EXPECT_EQ(p->getChildren()[2].get(), a.get());
}

TEST_F(NodeTest, EnterExitFollowTheStage) {
    auto p = Node::create();
    auto child = Node::create();
    p->addChild(child.get());
    EXPECT_FALSE(child->isRunning());
    scene()->addChild(p.get());
    EXPECT_TRUE(child->isRunning());
    // Taking the parent off the stage stops the whole branch but does not break it up: the child
    // keeps its parent.
    p->removeFromParent();
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(child->getParent(), p.get());
}

TEST_F(NodeTest, TransformsAndSpaceConversions) {
    auto parent = Node::create();
    parent->setPosition(Vec2(100, 200));
    parent->setScale(2);
    scene()->addChild(parent.get());
    auto child = Node::create();
    child->setContentSize(Size(10, 20));
    child->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    child->setPosition(Vec2(5, 5));
    parent->addChild(child.get());
    // The AR form measures from the anchor point, which sits at the child's position (5, 5). The
    // parent doubles that and adds its own position: 100 + 2 * 5 = 110 and 200 + 2 * 5 = 210.
    Vec2 w = child->convertToWorldSpaceAR(Vec2::ZERO);
    EXPECT_NEAR(w.x, 110, 1e-4);
    EXPECT_NEAR(w.y, 210, 1e-4);
    Vec2 back = parent->convertToNodeSpace(Vec2(110, 210));
    EXPECT_NEAR(back.x, 5, 1e-4);
    EXPECT_NEAR(back.y, 5, 1e-4);
    // The box is in the parent's space, so the parent's scale plays no part. With the anchor in
    // the middle it starts at 5 - 10 / 2 = 0 and 5 - 20 / 2 = -5.
    Rect bb = child->getBoundingBox();
    EXPECT_NEAR(bb.origin.x, 0, 1e-4);
    EXPECT_NEAR(bb.origin.y, -5, 1e-4);
    EXPECT_NEAR(bb.size.width, 10, 1e-4);
    // A quarter turn clockwise swaps the box's sides.
    child->setRotation(90);
    bb = child->getBoundingBox();
    EXPECT_NEAR(bb.size.width, 20, 1e-4);
    EXPECT_NEAR(bb.size.height, 10, 1e-4);
    // Subtracting two converted points cancels the position and leaves a direction; its length is
    // 2 because of the parent's scale.
    Vec2 right = child->convertToWorldSpaceAR(Vec2(1, 0)) - child->convertToWorldSpaceAR(Vec2::ZERO);
    EXPECT_NEAR(right.x, 0, 1e-4);
    EXPECT_NEAR(right.y, -2, 1e-4);  // clockwise: +x turns to -y
}

TEST_F(NodeTest, TurningAboutTheVerticalAxisNarrowsTheNode) {
    auto n = Node::create();
    n->setContentSize(Size(100, 100));
    n->setRotation3D(Vec3(0, 60, 0));
    Rect bb = n->getBoundingBox();
    // The width seen after a 60 degree turn is 100 * cos(60°) = 50; the height along the axis is
    // unchanged.
    EXPECT_NEAR(bb.size.width, 50, 1e-3);
    EXPECT_NEAR(bb.size.height, 100, 1e-3);
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenEnabled) {
    auto p = Node::create();
    auto c = Node::create();
    p->addChild(c.get());
    c->setOpacity(200);
    p->setOpacity(128);
    EXPECT_EQ(c->getDisplayedOpacity(), 200);
    p->setCascadeOpacityEnabled(true);
    // The two opacities multiply on a scale of 255: 200 * 128 / 255 is 100 in whole numbers.
    EXPECT_EQ(c->getDisplayedOpacity(), 200 * 128 / 255);
    p->setCascadeColorEnabled(true);
    p->setColor(Color3B(255, 0, 128));
    EXPECT_EQ(c->getDisplayedColor(), Color3B(255, 0, 128));
    // Cascading changes only the displayed colour; the child's own colour stays as it was set.
    EXPECT_EQ(c->getColor(), Color3B::WHITE);
}

TEST_F(NodeTest, MisuseIsReportedAndIgnored) {
    // Collects the assertion reports so that the test can inspect them after the misuse below.
    AssertionCapture capture;
    auto n = Node::create();
    n->addChild(nullptr);
    n->addChild(n.get());  // itself
    auto c = Node::create();
    n->addChild(c.get());
    auto other = Node::create();
    other->addChild(c.get());  // already has a parent
    n->removeChild(nullptr);
    n->schedule(nullptr, "k");
    // The refused calls leave the tree as it was: c stays with its first parent and n has not
    // become its own child.
    EXPECT_EQ(n->getChildrenCount(), 1u);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_GE(capture.records().size(), 4u);
    // The reported file name starts at the engine directory, not at the root of the file system.
    EXPECT_EQ(capture.records()[0].file.rfind("engine/", 0), 0u);
    EXPECT_EQ(n->getChildByName(""), nullptr);
}

TEST_F(NodeTest, SceneDumpHasNamesPositionsAndChildren) {
    auto n = Node::create();
    n->setName("BGLayer");
    n->setPosition(Vec2(12, 34));
    n->setVisible(false);
    scene()->addChild(n.get());
    std::string json = dumpSceneTree(scene());
    // The dump is searched as text, so these checks depend on the space after each colon.
    EXPECT_NE(json.find("\"name\": \"BGLayer\""), std::string::npos);
    EXPECT_NE(json.find("\"x\": 12"), std::string::npos);
    EXPECT_NE(json.find("\"visible\": false"), std::string::npos);
    EXPECT_EQ(dumpSceneTree(nullptr), "{}");
}

TEST(ValueTest, ConversionsBetweenKinds) {
    EXPECT_EQ(Value(3).asString(), "3");
    // A double is always written with six decimals, unlike the shorter form float2str gives.
    EXPECT_EQ(Value(2.5).asString(), "2.500000");
    EXPECT_EQ(Value(true).asString(), "1");
    EXPECT_EQ(Value().asString(), "");
    EXPECT_EQ(Value("42").asInt(), 42);
    ValueMap m{{"a", Value(ValueVector{Value(1), Value("x")})}};
    Value v(m);
    Value copy = v;
    EXPECT_EQ(copy, v);
    EXPECT_EQ(copy.asValueMap().at("a").asValueVector().size(), 2u);
    // Asking a number for a map gives an empty map, so callers can look through the result without
    // checking the kind first.
    EXPECT_TRUE(Value(5).asValueMap().empty());
}

TEST(ValueTest, NumbersBeyondTheAskedTypeReadAsItsNearestEnd) {
    EXPECT_EQ(Value("1e300").asFloat(), FLT_MAX);
    EXPECT_EQ(Value("-1e300").asFloat(), -FLT_MAX);
    // The limits hold for numbers kept as text as well as for numeric values. A fraction is cut
    // off, so 2.5 reads as 2.
    EXPECT_EQ(Value("99999999999").asInt(), INT_MAX);
    EXPECT_EQ(Value("-99999999999").asInt(), INT_MIN);
    EXPECT_EQ(Value(1e300).asInt64(), INT64_MAX);
    EXPECT_EQ(Value(-1e300).asInt(), INT_MIN);
    EXPECT_EQ(Value(2.5).asInt(), 2);
}

}  // namespace
