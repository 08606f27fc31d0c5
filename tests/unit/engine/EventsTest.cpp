/*
 * Checks how touches, keys, custom events and notifications find their listeners, in which order,
 * and when they stop arriving. For touches, box() puts a node with a listener on the scene, tap()
 * or drag() sends input through the dispatcher, and the listener's callbacks write node names into
 * began and ended, which the tests compare. Both lists keep growing, so a test that taps more than
 * once clears began in between. Other tests register listeners directly and cover removal during
 * dispatch and null arguments. The last one uses NotificationCenter, which matches observers by
 * name and sender and not by place in the scene.
 */
#include <gtest/gtest.h>

#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessApp.h"

using namespace engine;

namespace {

class EventsTest : public zvtest::HeadlessTest {
protected:
    EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

    // A 100 x 100 box at the given place with a listener that records its name when it claims.
    Node* box(Node* parent, const std::string& name, Vec2 at, int z, bool swallow, bool claim = true) {
        auto n = Node::create();
        n->setName(name);
        n->setContentSize(Size(100, 100));
        n->setPosition(at);
        parent->addChild(n.get(), z);
        auto l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The callbacks capture this plain pointer; capturing n would make the listener hold a
        // reference to the node it belongs to.
        Node* raw = n.get();
        l->onTouchBegan = [this, raw, claim](Touch* t, Event*) {
            // The name is written down before the claim is decided, so began lists who was offered
            // the touch and ended lists who claimed it.
            began.push_back(raw->getName());
            // The bounding box is in the parent's coordinates, so the touch is converted to that
            // space first. For a box inside a parent at (200, 200), a touch at (50, 50) becomes
            // (-150, -150) and misses.
            return claim && raw->getBoundingBox().containsPoint(
                                raw->getParent()->convertToNodeSpace(t->getLocation()));
        };
        l->onTouchEnded = [this, raw](Touch*, Event*) { ended.push_back(raw->getName()); };
        dispatcher()->addEventListenerWithSceneGraphPriority(l.get(), n.get());
        return raw;
    }
    std::vector<std::string> began, ended;
};

// The higher z is asked first. It claims and swallows, so the two boxes behind it are missing even
// from began.
TEST_F(EventsTest, FrontmostListenerFirstAndSwallowingStopsTheRest) {
    box(scene(), "back", Vec2(0, 0), 0, false);
    box(scene(), "front", Vec2(0, 0), 1, true);
    box(scene(), "middle", Vec2(0, 0), 0, false);  // later arrival at z 0 is drawn above "back"
    tap(Vec2(50, 50));
    EXPECT_EQ(began, (std::vector<std::string>{"front"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"front"}));
}

// Touch order is draw order backwards, over the whole tree: back, middle, child (z -1, so before
// its parent) and parent are drawn in that sequence. The tap misses parent and child, which are
// offered it without claiming; the two others claim without swallowing, so both see the end.
TEST_F(EventsTest, NonSwallowingPassesOnInDrawOrder) {
    box(scene(), "back", Vec2(0, 0), 0, false);
    box(scene(), "middle", Vec2(0, 0), 0, false);
    Node* parent = box(scene(), "parent", Vec2(200, 200), 2, false);
    box(parent, "child", Vec2(0, 0), -1, false);  // drawn before its parent
    tap(Vec2(50, 50));
    EXPECT_EQ(began, (std::vector<std::string>{"parent", "child", "middle", "back"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"middle", "back"}));
}

// Fixed priorities run from the lowest number up, whatever the order of registration. Returning
// false declines the touch and passes it on, so every listener here is asked and none gets the
// end.
TEST_F(EventsTest, UnclaimedTouchIsNotEndedAndFixedPriorityOrder) {
    box(scene(), "graph", Vec2(0, 0), 0, false, false);
    std::vector<int> order;
    for (int p : {5, -3, -8, 2}) {
        auto l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [&order, p](Touch*, Event*) {
            order.push_back(p);
            return false;
        };
        dispatcher()->addEventListenerWithFixedPriority(l.get(), p);
    }
    tap(Vec2(10, 10));
    EXPECT_EQ(order, (std::vector<int>{-8, -3, 2, 5}));
    EXPECT_EQ(began, (std::vector<std::string>{"graph"}));
    EXPECT_TRUE(ended.empty());
}

TEST_F(EventsTest, ListenersOfRemovedOrHiddenNodes) {
    Node* a = box(scene(), "a", Vec2(0, 0), 1, true);
    box(scene(), "b", Vec2(0, 0), 0, true);
    // Keeps the node alive after its removal, so that the dispatcher can still be asked about it.
    RefPtr<Node> keep(a);
    a->removeFromParent();  // cleanup removes its listener
    tap(Vec2(50, 50));
    EXPECT_EQ(began, (std::vector<std::string>{"b"}));
    EXPECT_FALSE(dispatcher()->hasListenersForTarget(a));
    // Removing without cleanup pauses the listener until the node runs again.
    began.clear();
    Node* c = box(scene(), "c", Vec2(0, 0), 2, true);
    RefPtr<Node> keepC(c);
    // The listener stays registered but paused, and box b receives the tap. Adding the node back
    // wakes the listener without a new registration, and c is in front again.
    c->removeFromParentAndCleanup(false);
    tap(Vec2(50, 50));
    EXPECT_EQ(began, (std::vector<std::string>{"b"}));
    scene()->addChild(c, 2);
    began.clear();
    tap(Vec2(50, 50));
    EXPECT_EQ(began, (std::vector<std::string>{"c"}));
}

// The ordering walk passes over subtrees without listeners, so the counts it relies on must follow
// listeners and subtrees wherever they go.
TEST_F(EventsTest, ListenersDeepInASubtreeKeepTheirOrderAsTheSubtreeMoves) {
    auto holderA = Node::create(), holderB = Node::create(), plain = Node::create();
    scene()->addChild(holderA.get(), 0);
    scene()->addChild(holderB.get(), 1);
    holderB->addChild(plain.get());  // no listener anywhere below it
    Node* deep = box(plain.get(), "deep", Vec2(0, 0), 0, false);
    box(scene(), "top", Vec2(0, 0), 2, false);
    // The count covers a node's whole subtree: "deep" sits two levels down and still counts for
    // holderB and for the scene, where "top" makes it 2.
    EXPECT_EQ(scene()->getListenersBelow(), 2);
    EXPECT_EQ(holderB->getListenersBelow(), 1);
    EXPECT_EQ(holderA->getListenersBelow(), 0);
    tap(Vec2(50, 50));
    EXPECT_EQ(began, (std::vector<std::string>{"top", "deep"}));

    // The subtree goes above "top": its listener must be found there and offered the touch first.
    RefPtr<Node> keep(plain);
    // Cleanup would remove the listener of "deep", leaving nothing to be found after the move.
    // Without it the listener travels with the subtree, and the old holder's count must drop.
    plain->removeFromParentAndCleanup(false);
    EXPECT_EQ(holderB->getListenersBelow(), 0);
    holderA->addChild(plain.get());
    // Raised after the subtree was added, to 3 against the 2 of "top", so the cached touch order
    // has to follow a change of z as well as a change of parent.
    holderA->setLocalZOrder(3);
    EXPECT_EQ(holderA->getListenersBelow(), 1);
    began.clear();
    tap(Vec2(50, 50));
    EXPECT_EQ(began, (std::vector<std::string>{"deep", "top"}));

    // Removing the listener, and then the node carrying the other, brings the counts back to nothing.
    dispatcher()->removeEventListenersForTarget(deep);
    EXPECT_EQ(holderA->getListenersBelow(), 0);
    EXPECT_EQ(scene()->getListenersBelow(), 1);
    scene()->getChildByName("top")->removeFromParent();
    EXPECT_EQ(scene()->getListenersBelow(), 0);
    began.clear();
    tap(Vec2(50, 50));
    EXPECT_TRUE(began.empty());
}

TEST_F(EventsTest, MovedAndEndedGoOnlyToTheClaimer) {
    Node* n = box(scene(), "n", Vec2(0, 0), 0, true);
    int moves = 0;
    auto l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    l->onTouchMoved = [&](Touch* t, Event*) {
        ++moves;
        // The start location stays at the first contact while the current location moves on.
        EXPECT_EQ(t->getStartLocation(), Vec2(50, 50));
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l.get(), n);
    drag(Vec2(50, 50), Vec2(80, 90), 0.1f);
    // A drag of 0.1 s at sixty frames a second makes six moves.
    EXPECT_EQ(moves, 6);
}

// Stopping propagation ends the current dispatch alone: "second" is skipped, but event_y is still
// delivered. A name without listeners is ignored. The user data is an untyped pointer, so sender
// and listener have to agree on its type.
TEST_F(EventsTest, CustomEventsWithDataAndPropagationStop) {
    std::vector<std::string> seen;
    auto* d = dispatcher();
    d->addCustomEventListener("event_x", [&](EventCustom* e) {
        seen.push_back("first:" + std::string(static_cast<const char*>(e->getUserData())));
        e->stopPropagation();
    });
    d->addCustomEventListener("event_x", [&](EventCustom*) { seen.push_back("second"); });
    d->addCustomEventListener("event_y", [&](EventCustom*) { seen.push_back("y"); });
    d->dispatchCustomEvent("event_x", const_cast<char*>("data"));
    d->dispatchCustomEvent("event_y");
    d->dispatchCustomEvent("event_none");
    EXPECT_EQ(seen, (std::vector<std::string>{"first:data", "y"}));
}

// n still holds the node after removeFromParent(), so it is the removal and not the node's
// destruction that ends the listening.
TEST_F(EventsTest, NodeListenerOnCustomEventGoesAwayWithNode) {
    int hits = 0;
    auto n = Node::create();
    scene()->addChild(n.get());
    auto l = EventListenerCustom::create("event_go2parent", [&](EventCustom*) { ++hits; });
    dispatcher()->addEventListenerWithSceneGraphPriority(l.get(), n.get());
    dispatcher()->dispatchCustomEvent("event_go2parent");
    n->removeFromParent();
    dispatcher()->dispatchCustomEvent("event_go2parent");
    EXPECT_EQ(hits, 1);
}

TEST_F(EventsTest, KeyboardCodesReachListeners) {
    std::vector<int> released;
    auto l = EventListenerKeyboard::create();
    l->onKeyReleased = [&](KeyCode k, Event*) { released.push_back(static_cast<int>(k)); };
    auto n = Node::create();
    scene()->addChild(n.get());
    dispatcher()->addEventListenerWithSceneGraphPriority(l.get(), n.get());
    key(6);
    key(35);
    EXPECT_EQ(released, (std::vector<int>{6, 35}));
}

TEST_F(EventsTest, ListenerRemovingItselfDuringDispatch) {
    int calls = 0;
    EventListenerCustom* self = nullptr;
    // self is captured by reference because it is assigned only after the lambda has been built; a
    // captured copy would still be null. The listener is removed from inside its own callback, so
    // the dispatcher has to keep it alive until the call returns.
    self = dispatcher()->addCustomEventListener("e", [&](EventCustom*) {
        ++calls;
        dispatcher()->removeEventListener(self);
    });
    dispatcher()->dispatchCustomEvent("e");
    dispatcher()->dispatchCustomEvent("e");
    EXPECT_EQ(calls, 1);
}

TEST_F(EventsTest, BadListenerArgumentsGoToTheAssertionLog) {
    AssertionCapture capture;
    dispatcher()->addEventListenerWithSceneGraphPriority(nullptr, scene());
    auto l = EventListenerTouchOneByOne::create();
    dispatcher()->addEventListenerWithSceneGraphPriority(l.get(), nullptr);
    dispatcher()->addEventListenerWithFixedPriority(l.get(), 0);  // 0 is reserved for the scene graph
    dispatcher()->removeEventListener(nullptr);
    dispatcher()->dispatchEvent(nullptr);
    // Five bad calls are made and three of them are reported; the other two pass silently. None
    // may leave a listener registered.
    EXPECT_EQ(capture.records().size(), 3u);
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
}

TEST_F(EventsTest, NotificationsBySenderAndRemoval) {
    auto* nc = NotificationCenter::getInstance();
    int any = 0, only = 0;
    auto sender = Node::create();
    // These two integers serve only through their addresses, which identify the observers when
    // they are removed.
    int targetA = 0, targetB = 0;
    nc->addObserver(
        &targetA, [&](Ref*) { ++any; }, "event_gold_number_changed");
    nc->addObserver(
        &targetB, [&](Ref*) { ++only; }, "event_gold_number_changed", sender.get());
    // The observer without a sender hears both posts; the one bound to sender hears just the
    // second, as a post that names no sender does not match it.
    nc->postNotification("event_gold_number_changed");
    nc->postNotification("event_gold_number_changed", sender.get());
    EXPECT_EQ(any, 2);
    EXPECT_EQ(only, 1);
    // The result is the number of observers removed for that target. The other target's observer
    // must go on counting, which the last two checks show.
    EXPECT_EQ(nc->removeAllObservers(&targetA), 1);
    nc->postNotification("event_gold_number_changed", sender.get());
    EXPECT_EQ(any, 2);
    EXPECT_EQ(only, 2);
}

}  // namespace
