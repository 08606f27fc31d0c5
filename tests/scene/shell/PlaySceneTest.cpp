/*
 * Puts the play scene on the headless Director and checks its stack of layers, the event raised by
 * the back key, the hand-over from the loading scene and the stop of frames in the background.
 * Tests that follow an event first register a counter with countEvents(), then act, then read the
 * counter through the handle they got. Time moves by the fixture's step() and advance(), so a
 * state is read after the frames that could change it.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "AppDelegate.h"
#include "BGLayer.h"
#include "CardsLayer.h"
#include "GameLoadingScene.h"
#include "GamePlayScene.h"
#include "MonitorKeyBackLayer.h"
#include "ShellFixture.h"
#include "engine/app/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Scene.h"

namespace {

using shelltest::ShellTest;

class PlaySceneTest : public ShellTest {
protected:
    // Returns the scene the Director reports as running after one frame, so null also covers a
    // replacement that did not take effect. The pointer is borrowed: the local handle ends on
    // return and the Director's scene must keep the object alive.
    GamePlayScene* runPlayScene() {
        auto scene = GamePlayScene::create();
        EXPECT_TRUE(scene);
        if (!scene) return nullptr;
        engine::Director::getInstance()->replaceScene(scene.get());
        step();
        return dynamic_cast<GamePlayScene*>(engine::Director::getInstance()->getRunningScene());
    }
    /// Counts raises of an event. The listener runs before every layer's (fixed priority -1), so a
    /// layer or window that handles the event and stops it cannot hide a raise from the count.
    int countEvents(const std::string& name) {
        // The count lives on the heap because the listener keeps its address: counters_ may
        // reallocate as it grows, while the int stays where it is.
        auto* counter = new int(0);
        counters_.emplace_back(counter);
        auto listener =
            engine::EventListenerCustom::create(name, [counter](engine::EventCustom*) { ++*counter; });
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
            listener.get(), -1);
        return static_cast<int>(counters_.size() - 1);
    }
    int count(int handle) const { return *counters_[handle]; }
    std::vector<std::unique_ptr<int>> counters_;
};

TEST_F(PlaySceneTest, SixChildrenBottomToTopWithTheirNames) {
    GamePlayScene* scene = runPlayScene();
    ASSERT_TRUE(scene);
    const auto& children = scene->getChildren();
    // Stops the test on a wrong count, since the checks below index the children up to 5.
    ASSERT_EQ(children.size(), 6u);
    EXPECT_TRUE(dynamic_cast<BGLayer*>(children[0].get()));
    EXPECT_EQ(children[0]->getName(), "BGLayer");
    EXPECT_TRUE(dynamic_cast<CardsLayer*>(children[1].get()));
    EXPECT_EQ(children[1]->getName(), "CardsLayer");
    EXPECT_FALSE(children[1]->isVisible()) << "the card table waits hidden until a game starts";
    EXPECT_EQ(children[2]->getName(), "MapLayer");
    EXPECT_EQ(children[3]->getName(), "UILayer");
    EXPECT_TRUE(dynamic_cast<MonitorKeyBackLayer*>(children[5].get()));
    // Drawn in the order added: equal z-orders, rising order of arrival.
    for (size_t i = 1; i < children.size(); ++i) {
        EXPECT_EQ(children[i]->getLocalZOrder(), 0);
        EXPECT_GT(children[i]->getOrderOfArrival(), children[i - 1]->getOrderOfArrival());
    }
    EXPECT_EQ(scene->getChildByName("BGLayer"), children[0].get());
}

TEST_F(PlaySceneTest, BackKeyRaisesGo2ParentOncePerRelease) {
    ASSERT_TRUE(runPlayScene());
    int go2parent = countEvents("event_go2parent");
    auto* d = engine::Director::getInstance();
    d->handleKey(6, true);
    EXPECT_EQ(count(go2parent), 0) << "pressing alone raises nothing";
    d->handleKey(6, false);
    EXPECT_EQ(count(go2parent), 1);
    // A full press and release adds exactly one more, so the count goes from 1 to 2.
    key(6);
    EXPECT_EQ(count(go2parent), 2);
    for (int other : {0, 15, 35, 59, 100}) key(other);
    EXPECT_EQ(count(go2parent), 2) << "other keys raise nothing";
}

TEST_F(PlaySceneTest, LoadingSceneHandsOverToThePlaySceneAfterOneSecond) {
    AppDelegate app;
    // The fixture already runs a scene; the launch hook starts its own.
    engine::Director::getInstance()->reset();
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    auto* d = engine::Director::getInstance();
    ASSERT_TRUE(dynamic_cast<GameLoadingScene*>(d->getRunningScene()));
    EXPECT_EQ(d->getRunningScene()->getChildrenCount(), 1u) << "the loading layer is kept";
    EXPECT_EQ(d->getWinSize().width, 720);
    // The two waits bracket the second: at 0.9 s the loading scene still runs, at 1.1 s the play
    // scene has replaced it.
    advance(0.9f);
    EXPECT_TRUE(dynamic_cast<GameLoadingScene*>(d->getRunningScene()));
    advance(0.2f);
    EXPECT_TRUE(dynamic_cast<GamePlayScene*>(d->getRunningScene()));
}

TEST_F(PlaySceneTest, BackgroundStopsFramesAndForegroundRestartsThem) {
    ASSERT_TRUE(runPlayScene());
    int foreground = countEvents("applicationWillEnterForeground");
    AppDelegate app;
    auto* d = engine::Director::getInstance();
    app.applicationDidEnterBackground();
    EXPECT_FALSE(d->isAnimating());
    // The same half second is advanced twice from this value: stopped it adds no frame, and after
    // the return to the foreground it must add some.
    uint64_t frames = d->getTotalFrames();
    advance(0.5f);
    EXPECT_EQ(d->getTotalFrames(), frames) << "no frame runs in the background";
    EXPECT_EQ(count(foreground), 0);
    app.applicationWillEnterForeground();
    EXPECT_TRUE(d->isAnimating());
    EXPECT_EQ(count(foreground), 1);
    advance(0.5f);
    EXPECT_GT(d->getTotalFrames(), frames);
}

}  // namespace
