/*
 * Checks when timers fire as the fixture moves the clock in frames of 1/60 s. Callbacks are hung
 * on nodes in the running scene, time is moved with step() or advance(), and counters or recorded
 * times show what ran. The last test hands work from another thread to the main one.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessApp.h"

using namespace engine;

namespace {

class SchedulerTest : public zvtest::HeadlessTest {
protected:
    // The raw pointer stays valid after the local reference is gone because the scene holds the
    // node; it must not be used once the node has left the scene.
    Node* addNode() {
        auto n = Node::create();
        scene()->addChild(n.get());
        return n.get();
    }
};

TEST_F(SchedulerTest, OnceFiresExactlyOnceAfterItsDelay) {
    Node* n = addNode();
    int calls = 0;
    n->scheduleOnce([&](float) { ++calls; }, 10.0f, "once");
    advance(9.9f);
    EXPECT_EQ(calls, 0);
    // This brings the total to 10.1 s, just past the delay of 10.
    advance(0.2f);
    EXPECT_EQ(calls, 1);
    advance(20);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(n->isScheduled("once"));
}

TEST_F(SchedulerTest, AMinuteOfFramesIsAMinute) {
    Node* n = addNode();
    int calls = 0;
    n->scheduleOnce([&](float) { ++calls; }, 60.0f, "minute");
    // 3599 frames of 1/60 s end one frame short of a minute, so rounding errors adding up over the
    // frames may make the timer neither early nor late.
    for (int i = 0; i < 3599; ++i) step();
    EXPECT_EQ(calls, 0);
    step();  // frame 3600 = 60 s
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, RepeatCountsAndIntervals) {
    Node* n = addNode();
    std::vector<double> times;
    // Interval 0.5, two repeats and a first delay of 1.0 give calls at 1.0, 1.5 and 2.0 s. The
    // tolerance of 0.02 is a little more than one frame.
    n->schedule([&](float) { times.push_back(Director::getInstance()->getTotalTime()); }, 0.5f, 2, 1.0f,
                "rep");
    advance(5);
    ASSERT_EQ(times.size(), 3u);  // repeat 2 means three calls
    EXPECT_NEAR(times[0], 1.0, 0.02);
    EXPECT_NEAR(times[1], 1.5, 0.02);
    EXPECT_NEAR(times[2], 2.0, 0.02);
}

TEST_F(SchedulerTest, PauseHoldsTimersAndResumeContinues) {
    Node* n = addNode();
    int calls = 0;
    n->schedule([&](float) { ++calls; }, 1.0f, "tick");
    // The extra 0.05 s keeps the check clear of the exact moment of the second tick.
    advance(2.05f);
    EXPECT_EQ(calls, 2);
    n->pause();
    // Paused time must not count: otherwise three seconds would bring further ticks now or a burst
    // of them on resume.
    advance(3);
    EXPECT_EQ(calls, 2);
    n->resume();
    advance(1.0f);
    EXPECT_EQ(calls, 3);
    n->unschedule("tick");
    advance(3);
    EXPECT_EQ(calls, 3);
}

TEST_F(SchedulerTest, CallbackMayUnscheduleAndRescheduleItself) {
    Node* n = addNode();
    int calls = 0;
    // The function is named so that it can schedule itself again, and it refers to itself and to
    // calls, so both must outlive the timer.
    std::function<void(float)> fn = [&](float) {
        ++calls;
        // Removes the timer while its own callback is running, then adds one under the same key;
        // calls 1 and 2 do so, and the third lets it end.
        n->unschedule("self");
        if (calls < 3) n->scheduleOnce(fn, 0.1f, "self");
    };
    n->scheduleOnce(fn, 0.1f, "self");
    advance(1);
    EXPECT_EQ(calls, 3);
}

TEST_F(SchedulerTest, UpdateRunsEveryFrameAndStopsWithCleanup) {
    struct Counter : Node {
        int frames = 0;
        void update(float) override { ++frames; }
    };
    // This reference keeps the counter alive after it leaves the scene, so frames can still be
    // read at the end.
    RefPtr<Counter> c(new Counter());
    scene()->addChild(c.get());
    c->scheduleUpdate();
    advance(1);
    EXPECT_EQ(c->frames, 60);
    c->removeFromParent();
    advance(1);
    EXPECT_EQ(c->frames, 60);
}

TEST_F(SchedulerTest, MainThreadQueueRunsOnNextFrame) {
    int ran = 0;
    std::thread t([&] { Director::getInstance()->runOnMainThread([&] { ++ran; }); });
    // Joining first makes sure the work is queued, so the zero below shows that it waits for a
    // frame and not that the thread was slow.
    t.join();
    EXPECT_EQ(ran, 0);
    step();
    EXPECT_EQ(ran, 1);
}

}  // namespace
