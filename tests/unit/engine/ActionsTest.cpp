/*
 * Checks the timed actions that move, fade, turn and shake nodes, and the easing curves that bend
 * their progress. A test puts a node on the headless scene, hands it an action through runAction()
 * and moves time on with advance() or step(), then compares the node's state with values worked
 * out by hand. Time passes only through those calls, so states in the middle of an action can be
 * checked as well as its end. The later tests cover copying and reversing, nodes that are off
 * stage or remove themselves, and null arguments.
 */
#include <gtest/gtest.h>

#include "MyEaseElasticOut.h"
#include "ParabolicMoveTo.h"
#include "XAxisVariantDampedVibrationAction.h"
#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessApp.h"

using namespace engine;

namespace {

class ActionsTest : public zvtest::HeadlessTest {
protected:
    // The scene holds the reference; the plain pointer returned is good for as long as the node
    // stays a child.
    Node* addNode(Vec2 at = Vec2::ZERO) {
        auto n = Node::create();
        n->setPosition(at);
        scene()->addChild(n.get());
        return n.get();
    }
};

// Half the duration gives half the way, (60, 30). The end is compared exactly because the last
// update must land on the target without rounding, after which the finished action is dropped from
// the node.
TEST_F(ActionsTest, MoveToReachesTargetAtItsDurationAndIsLinearInBetween) {
    Node* n = addNode(Vec2(0, 0));
    n->runAction(MoveTo::create(1.0f, Vec2(120, 60)));
    advance(0.5f);
    EXPECT_NEAR(n->getPositionX(), 60, 0.01);
    EXPECT_NEAR(n->getPositionY(), 30, 0.01);
    advance(0.5f);
    EXPECT_EQ(n->getPosition(), Vec2(120, 60));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, SequenceRunsInOrderAndCallsOnce) {
    Node* n = addNode();
    int calls = 0;
    n->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), CallFunc::create([&] { ++calls; }),
                                  MoveBy::create(0.5f, Vec2(0, 10))));
    advance(0.25f);
    EXPECT_NEAR(n->getPositionX(), 5, 0.01);
    EXPECT_EQ(calls, 0);
    // This advance crosses the border at 0.5 s. At 0.75 s the first move must be complete (x 10),
    // the call made, and the second move half done (y 5), with no time lost in the change-over.
    advance(0.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(n->getPositionX(), 10, 0.01);
    EXPECT_NEAR(n->getPositionY(), 5, 0.01);
    advance(1.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(n->getPosition(), Vec2(10, 10));
}

// A spawn lasts as long as its longest part: the fade is over at 0.5 s while the move is at 50 and
// carries on. Three repeats of 0.1 s are done after 0.3 s, and the remaining time adds no fourth
// call. The endless turn makes 90 degrees a second, 225 after 2.5 s.
TEST_F(ActionsTest, SpawnRepeatAndForever) {
    Node* n = addNode();
    n->runAction(Spawn::create(MoveTo::create(1.0f, Vec2(100, 0)), FadeTo::create(0.5f, 0)));
    advance(0.5f);
    EXPECT_EQ(n->getOpacity(), 0);
    EXPECT_NEAR(n->getPositionX(), 50, 0.01);
    advance(0.5f);
    EXPECT_EQ(n->getPositionX(), 100);

    Node* r = addNode();
    int count = 0;
    r->runAction(Repeat::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++count; })).get(), 3));
    advance(1.0f);
    EXPECT_EQ(count, 3);

    Node* f = addNode();
    f->runAction(RepeatForever::create(RotateBy::create(1.0f, 90).get()));
    advance(2.5f);
    EXPECT_NEAR(f->getRotation(), 225, 0.5);
}

TEST_F(ActionsTest, EasingsAtChosenTimes) {
    struct Case {
        const char* name;
        float t, expected;
        float (*fn)(float);
    } cases[] = {
        {"sineIn", 0.5f, 1 - std::cos(kPi / 4), easing::sineIn},
        {"sineOut", 0.5f, std::sin(kPi / 4), easing::sineOut},
        {"sineInOut", 0.25f, 0.5f * (1 - std::cos(kPi / 4)), easing::sineInOut},
        {"backOut end", 1.0f, 1.0f, easing::backOut},
        {"backOut start", 0.0f, 0.0f, easing::backOut},
    };
    for (auto& c : cases) EXPECT_NEAR(c.fn(c.t), c.expected, 1e-5) << c.name;
    // With rate 2 the two curves are inverse to each other: 0.5 squared is 0.25, and the square
    // root of 0.25 is 0.5.
    EXPECT_NEAR(easing::easeIn(0.5f, 2), 0.25f, 1e-6);
    EXPECT_NEAR(easing::easeOut(0.25f, 2), 0.5f, 1e-6);
    EXPECT_EQ(easing::elasticOut(1.0f, 0.3f), 1.0f);
    EXPECT_GT(easing::backOut(0.7f), 1.0f);  // overshoots before settling
}

// The curve replaces the time passed to the inner move, so at half time the node stands at about
// 70.7 and not at 50. The curve ends at 1, which keeps the target exact.
TEST_F(ActionsTest, EaseActionDrivesInnerThroughCurve) {
    Node* n = addNode();
    n->runAction(EaseSineOut::create(MoveTo::create(1.0f, Vec2(100, 0)).get()));
    advance(0.5f);
    EXPECT_NEAR(n->getPositionX(), 100 * std::sin(kPi / 4), 0.05);
    advance(0.5f);
    EXPECT_EQ(n->getPositionX(), 100);
}

// The card rises for the share r = 0.2 of the flight and sinks for the rest, while x and y move
// evenly. The action has to add its steps to the position it finds; setting positions worked out
// from the start would wipe out the drag.
TEST_F(ActionsTest, ParabolicFlightLiftsAndKeepsADragAppliedDuringIt) {
    Node* n = addNode(Vec2(0, 0));
    n->runAction(ParabolicMoveTo::create(1.0f, 20, 0.2f, Vec3(100, 200, 0)));
    advance(0.2f);
    EXPECT_NEAR(n->getPositionZ(), 20, 0.01);  // the peak at t = r
    EXPECT_NEAR(n->getPositionX(), 20, 0.01);
    // Someone else moves the card by (5, -7) mid-flight.
    n->setPosition3D(n->getPosition3D() + Vec3(5, -7, 0));
    advance(0.3f);
    // u = (1 - 0.5) / 0.8; lift = 20 sin(pi/2 u)
    EXPECT_NEAR(n->getPositionZ(), 20 * std::sin(kPi / 2 * 0.625f), 0.05);
    advance(0.5f);
    // The drag survives to the end: 100 + 5 and 200 - 7.
    EXPECT_NEAR(n->getPositionX(), 105, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 193, 1e-3);
    EXPECT_NEAR(n->getPositionZ(), 0, 1e-3);
}

// A ratio of 0 leaves no time for the rise, and measuring progress within it would divide by zero.
// The NaN check is needed because a NaN height would not show in x.
TEST_F(ActionsTest, ParabolicTinyRatioIsClamped) {
    auto a = ParabolicMoveTo::create(0.5f, 20, 0.0f, Vec3(10, 0, 0));
    ASSERT_TRUE(a);
    Node* n = addNode();
    n->runAction(a.get());
    advance(0.5f);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-3);
    EXPECT_FALSE(std::isnan(n->getPositionZ()));
}

TEST_F(ActionsTest, DampedShakeEndsWhereItStartedAndSwings) {
    Node* n = addNode(Vec2(300, 400));
    auto shake = XAxisVariantDampedVibrationAction::create(0.25f, 16, 3);
    ASSERT_TRUE(shake);
    n->runAction(shake.get());
    float maxDev = 0;
    // Fifteen frames make up the 0.25 s at sixty a second. The swing is sampled in every frame,
    // since the end position alone could not tell a shake from no movement.
    for (int i = 0; i < 15; ++i) {
        step();
        maxDev = std::max(maxDev, std::fabs(n->getPositionX() - 300));
        EXPECT_EQ(n->getPositionY(), 400);
    }
    advance(0.1f);
    EXPECT_GT(maxDev, 8);
    EXPECT_EQ(n->getPosition(), Vec2(300, 400));
    // A third argument of zero or less creates no action, so callers get null to check for.
    EXPECT_FALSE(XAxisVariantDampedVibrationAction::create(0.25f, 16, 0));
    EXPECT_FALSE(XAxisVariantDampedVibrationAction::create(0.25f, 16, -1));
}

// At t = 1 the formula below gives about 1.0005, so the ends are passed through unchanged; without
// that the node would stop slightly past 50. clone() and reverse() return null for this ease, so
// it cannot be used where a copy is needed.
TEST_F(ActionsTest, ElasticEasePassesEndsThroughAndHasNoCopy) {
    auto inner = MoveTo::create(1.0f, Vec2(50, 0));
    auto e = MyEaseElasticOut::create(inner.get());
    ASSERT_TRUE(e);
    EXPECT_EQ(e->ease(1.0f), 1.0f);
    EXPECT_EQ(e->ease(0.0f), 0.0f);
    float t = 0.1f;
    EXPECT_NEAR(e->ease(t), std::pow(2.f, -10 * t) * std::sin((t - 0.075f) * 2 * kPi / 0.3f) + 1, 1e-6);
    EXPECT_FALSE(e->clone());
    EXPECT_FALSE(e->reverse());
    Node* n = addNode();
    n->runAction(e.get());
    advance(1.0f);
    EXPECT_EQ(n->getPositionX(), 50);
}

TEST_F(ActionsTest, CloneAndReverse) {
    auto by = MoveBy::create(1.0f, Vec2(10, 20));
    auto rev = by->reverse();
    Node* n = addNode(Vec2(100, 100));
    // The reversed move is a separate action that takes the same offset back, from 100 to 110 and
    // home again in x.
    n->runAction(Sequence::create(by.get(), static_cast<FiniteTimeAction*>(rev.get())).get());
    advance(1.0f);
    EXPECT_NEAR(n->getPositionX(), 110, 1e-3);
    advance(1.0f);
    EXPECT_NEAR(n->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 100, 1e-3);
    auto p = ParabolicMoveTo::create(1.0f, 20, 0.2f, Vec3(1, 2, 3));
    EXPECT_TRUE(p->clone());
    EXPECT_TRUE(p->reverse());
}

// Time spent off stage does not count: the full second before addChild() leaves the move at its
// start, and it then runs its whole length. Removal with cleanup drops even an endless action,
// while n keeps the node alive to be asked.
TEST_F(ActionsTest, ActionsWaitWhileNodeIsNotRunningAndStopOnCleanup) {
    auto n = Node::create();
    n->runAction(MoveTo::create(0.5f, Vec2(10, 0)));
    advance(1.0f);
    EXPECT_EQ(n->getPositionX(), 0);  // not on stage yet
    scene()->addChild(n.get());
    advance(1.0f);
    EXPECT_EQ(n->getPositionX(), 10);
    n->runAction(RepeatForever::create(MoveBy::create(1, Vec2(1, 0)).get()));
    n->removeFromParent();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RemoveSelfInsideSequenceIsSafe) {
    auto n = Node::create();
    scene()->addChild(n.get());
    Node* raw = n.get();
    n = nullptr;  // the scene is the only owner now
    raw->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create()));
    // RemoveSelf releases the last reference while the sequence is still being updated, so the
    // node and its actions must outlast that update. raw may dangle afterwards, which is why the
    // check asks the scene.
    advance(0.5f);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(ActionsTest, NullActionsAreReportedNotCrashing) {
    AssertionCapture capture;
    Node* n = addNode();
    EXPECT_EQ(n->runAction(nullptr), nullptr);
    EXPECT_FALSE(Repeat::create(nullptr, 2));
    EXPECT_FALSE(RepeatForever::create(nullptr));
    // A null element is reported but still yields a sequence that can be run, unlike Repeat and
    // RepeatForever, which return null.
    auto seq = Sequence::create(std::vector<RefPtr<FiniteTimeAction>>{nullptr});
    ASSERT_TRUE(seq);
    n->runAction(seq.get());
    advance(0.1f);
    EXPECT_TRUE(capture.has("Node::runAction"));
    EXPECT_TRUE(capture.has("Sequence::create"));
}

}  // namespace
