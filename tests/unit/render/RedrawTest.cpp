// Frames that would look like the last one are not drawn: the clock, timers and actions still run.
#include <functional>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/action/Actions.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace zvtest {
namespace {

// Puts one sprite under a plain parent and lets the scene come to rest, so that a test can count
// the frames its own changes cause.
class RedrawTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        parent_ = Node::create();
        scene()->addChild(parent_.get());
        sprite_ = Sprite::createWithTexture(solidTexture(8, 8, Color4B(200, 100, 50, 255)).get());
        sprite_->setPosition(100, 100);
        parent_->addChild(sprite_.get());
        // Uses up the frames that the new nodes themselves cause; without it the first count in a
        // test would include them.
        advance(0.1f);
    }
    /// Frames drawn while `seconds` of simulated time pass.
    uint64_t drawnDuring(float seconds) {
        // The Director's count only grows, so the frames of this stretch are the difference
        // between two readings.
        uint64_t before = Director::getInstance()->getDrawnFrames();
        advance(seconds);
        return Director::getInstance()->getDrawnFrames() - before;
    }
    RefPtr<Node> parent_;
    RefPtr<Sprite> sprite_;
};

TEST_F(RedrawTest, ARestingSceneDrawsNothingWhileTimersAndTheClockRun) {
    int ticks = 0;
    sprite_->schedule([&](float) { ++ticks; }, 0.5f, "tick");
    // The delay outlasts the 5 seconds measured, so an action is running the whole time without
    // changing anything visible.
    sprite_->runAction(DelayTime::create(10).get());
    null_->resetRecords();
    double start = Director::getInstance()->getTotalTime();
    uint64_t frames = Director::getInstance()->getTotalFrames();
    EXPECT_EQ(drawnDuring(5), 0u);
    // 5 seconds at one tick each 0.5 seconds.
    EXPECT_EQ(ticks, 10);
    EXPECT_NEAR(Director::getInstance()->getTotalTime() - start, 5.0, 1e-3);
    // 5 seconds at 60 steps a second.
    EXPECT_EQ(Director::getInstance()->getTotalFrames() - frames, 300u) << "simulated frames still step";
    EXPECT_EQ(null_->getDraws().size(), 0u) << "no frame reached the device";
}

TEST_F(RedrawTest, EveryVisibleChangeDrawsTheNextFrame) {
    auto label = Label::createWithTTF("12", testFontPath(), 20);
    ASSERT_TRUE(label);
    scene()->addChild(label.get());
    advance(0.1f);
    auto other = solidTexture(4, 4, Color4B::WHITE);
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The cases share one scene and run in this order, each starting from what the last one left.
    // "shown" needs "hidden" before it, and "child removed" takes the sprite out of the scene, so
    // changes to the sprite have to come earlier.
    const std::vector<Case> cases = {
        {"position", [&] { sprite_->setPosition(120, 100); }},
        {"scale", [&] { sprite_->setScale(2); }},
        {"rotation", [&] { sprite_->setRotation(30); }},
        {"opacity", [&] { sprite_->setOpacity(100); }},
        {"colour", [&] { sprite_->setColor(Color3B(1, 2, 3)); }},
        {"hidden", [&] { sprite_->setVisible(false); }},
        {"shown", [&] { sprite_->setVisible(true); }},
        {"parent's opacity cascades",
         [&] {
             // Both calls fall between two frames, so together they cost a single drawn frame.
             parent_->setCascadeOpacityEnabled(true);
             parent_->setOpacity(10);
         }},
        {"texture", [&] { sprite_->setTexture(other.get()); }},
        {"flip", [&] { sprite_->setFlippedX(true); }},
        {"z-order", [&] { sprite_->setLocalZOrder(3); }},
        {"label text", [&] { label->setString("13"); }},
        {"child added", [&] { parent_->addChild(Node::create().get()); }},
        {"child removed", [&] { parent_->removeAllChildren(); }},
        {"window resized", [&] { Director::getInstance()->setFrameSize(Size(720, 1000)); }},
        {"device lost and made anew", [&] { renderer_->onContextRecreated(); }},
        {"asked for", [&] { Director::getInstance()->requestRedraw(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(drawnDuring(0.5f), 0u) << "at rest before the change";
        c.change();
        // Half a second is 30 simulated frames, of which just one may be drawn.
        EXPECT_EQ(drawnDuring(0.5f), 1u) << "one frame shows the change, then the scene rests again";
    }
}

TEST_F(RedrawTest, ChangesThatCannotShowDrawNothing) {
    parent_->setVisible(false);
    advance(0.1f);
    sprite_->setPosition(300, 300);
    sprite_->setOpacity(3);
    EXPECT_EQ(drawnDuring(0.5f), 0u) << "inside a hidden parent";
    parent_->setVisible(true);
    EXPECT_EQ(drawnDuring(0.5f), 1u) << "the parent shows again with the moved sprite";
    // The position repeats the one set above while hidden; scale 1 and visible are what the sprite
    // already has.
    sprite_->setPosition(300, 300);
    sprite_->setScale(1);
    sprite_->setVisible(true);
    EXPECT_EQ(drawnDuring(0.5f), 0u) << "values set to what they were";
    // Held only by this pointer and not added to a parent, so moving it cannot alter the picture.
    auto loose = Sprite::createWithTexture(solidTexture(8, 8, Color4B::WHITE).get());
    loose->setPosition(5, 5);
    EXPECT_EQ(drawnDuring(0.5f), 0u) << "a node in no scene";
}

TEST_F(RedrawTest, RunningActionsAndTouchesDrawEveryFrame) {
    // The move lasts exactly the second measured next: 60 steps, each at a new position.
    sprite_->runAction(MoveBy::create(1, Vec2(60, 0)).get());
    EXPECT_EQ(drawnDuring(1), 60u) << "each step of the move";
    EXPECT_EQ(drawnDuring(1), 0u) << "the move has ended";
    Director::getInstance()->handleTouchBegan(0, Vec2(10, 10));
    EXPECT_EQ(drawnDuring(0.5f), 30u) << "a finger is down";
    Director::getInstance()->handleTouchEnded(0, Vec2(10, 10));
    // One closing frame after the finger lifts is allowed but not required.
    EXPECT_LE(drawnDuring(0.5f), 1u);
}

TEST_F(RedrawTest, ContinuousDrawingDrawsEveryFrame) {
    Director::getInstance()->setContinuousDraw(true);
    EXPECT_EQ(drawnDuring(1), 60u);
    Director::getInstance()->setContinuousDraw(false);
    // The switch back may likewise cost one last frame before the scene rests.
    EXPECT_LE(drawnDuring(1), 1u);
}

}  // namespace
}  // namespace zvtest
