// Frame cost of many running actions and the cost of dispatching one touch through many listeners.
#include <benchmark/benchmark.h>

#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Scene.h"

using namespace engine;

static void startScene() {
    auto* d = Director::getInstance();
    d->reset();
    d->setFrameSize(Size(720, 1280));
    d->runWithScene(Scene::create().get());
}

// One frame of action updates with N nodes each running a move.
static void BM_FrameWithMovingNodes(benchmark::State& state) {
    startScene();
    auto* d = Director::getInstance();
    Scene* scene = d->getRunningScene();
    for (int i = 0; i < state.range(0); ++i) {
        auto n = Node::create();
        scene->addChild(n.get());
        n->runAction(MoveTo::create(1e6f, Vec2(float(i % 720), float(i % 1280))));
    }
    for (auto _ : state) d->mainLoop(1.f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    d->reset();
}
BENCHMARK(BM_FrameWithMovingNodes)->Arg(10000)->Unit(benchmark::kMillisecond);

// One touch (began and ended) offered to N scene-graph listeners, none claiming but the last.
static void BM_TouchThroughListeners(benchmark::State& state) {
    startScene();
    auto* d = Director::getInstance();
    Scene* scene = d->getRunningScene();
    for (int i = 0; i < state.range(0); ++i) {
        auto n = Node::create();
        n->setContentSize(Size(50, 50));
        n->setPosition(Vec2(float(i % 14) * 50, float(i / 14) * 50));
        scene->addChild(n.get(), i % 5);
        auto l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(true);
        Node* raw = n.get();
        l->onTouchBegan = [raw](Touch* t, Event*) {
            return raw->getBoundingBox().containsPoint(t->getLocation());
        };
        l->onTouchEnded = [](Touch*, Event*) {};
        d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l.get(), n.get());
    }
    for (auto _ : state) {
        d->handleTouchBegan(0, Vec2(-10, -10));  // nobody claims: every listener is asked
        d->handleTouchEnded(0, Vec2(-10, -10));
    }
    d->reset();
}
BENCHMARK(BM_TouchThroughListeners)->Arg(200)->Unit(benchmark::kMicrosecond);
