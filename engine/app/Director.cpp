#include "engine/app/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/action/ActionManager.h"
#include "engine/app/AsyncTaskPool.h"
#include "engine/app/RedrawFlag.h"
#include "engine/app/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

namespace engine {

Director* Director::getInstance() {
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {
    // Actions step as one system update before any game timer.
    scheduler_->scheduleUpdate([this](float dt) { actionManager_->update(dt); }, actionManager_.get(),
                               -1000000, false);
    // Pictures decode on the task pool and reach the cache through the main-thread queue.
    TextureCache* cache = TextureCache::getInstance();
    cache->setTaskRunners(
        [](std::function<void()> work, std::function<void()> done) {
            AsyncTaskPool::getInstance()->enqueue(std::move(work), std::move(done));
        },
        [this](std::function<void()> fn) { runOnMainThread(std::move(fn)); });
    cache->setContentScale(contentScale_);
}

void Director::reset() {
    if (runningScene_) {
        runningScene_->onExit();
        runningScene_->cleanup();
    }
    runningScene_ = nullptr;
    nextScene_ = nullptr;
    touches_.clear();
    eventDispatcher_ = std::make_unique<EventDispatcher>();
    actionManager_ = std::make_unique<ActionManager>();
    scheduler_ = std::make_unique<Scheduler>();
    scheduler_->scheduleUpdate([this](float dt) { actionManager_->update(dt); }, actionManager_.get(),
                               -1000000, false);
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        queue_.clear();
    }
    totalTime_ = 0;
    totalFrames_ = 0;
    drawnFrames_ = 0;
    memoryTrimmer_ = MemoryTrimmer();
    continuousDraw_ = false;
    RedrawFlag::raise();
    animating_ = true;
    paused_ = false;
    ended_ = false;
}

void Director::runWithScene(Scene* scene) {
    if (!ENGINE_CHECK(scene, "Director::runWithScene")) return;
    if (!ENGINE_CHECK(!runningScene_, "Director::runWithScene")) return;
    nextScene_ = scene;
    setNextScene();
}

void Director::replaceScene(Scene* scene) {
    if (!ENGINE_CHECK(scene, "Director::replaceScene")) return;
    if (!runningScene_) {
        runWithScene(scene);
        return;
    }
    nextScene_ = scene;
}

void Director::setNextScene() {
    if (!nextScene_) return;
    RefPtr<Scene> old = runningScene_;
    runningScene_ = nextScene_;
    nextScene_ = nullptr;
    Node::bumpSceneGraphVersion();
    if (old) {
        old->onExit();
        old->cleanup();
    }
    runningScene_->onEnter();
    runningScene_->onEnterTransitionDidFinish();
}

bool Director::mainLoop(float dt) {
    drainMainThreadQueue();
    if (!animating_) return false;
    if (nextScene_) setNextScene();
    if (!paused_) scheduler_->update(dt);
    totalTime_ += dt;
    ++totalFrames_;
    if (nextScene_) setNextScene();
    if (!runningScene_ || !renderer_) return false;
    if (!needsRedraw()) {
        // A scene that came to rest while something was shown up to a pixel off: one exact frame.
        if (!renderer_->isSettlePending()) {
            // Nothing to draw: the time a frame would take may give free memory back instead.
            memoryTrimmer_.update(totalTime_, true);
            return false;
        }
        renderer_->drawExactNextFrame();
    }
    // Lowered before the visit: a change made while drawing (a label laid out late) draws once more.
    RedrawFlag::lower();
    // On a wide frame the design area stands in the middle of the visible plane.
    runningScene_->visit(renderer_, Mat4::translation(Vec3(-visibleOrigin_.x, -visibleOrigin_.y, 0)), 0);
    if (afterVisit_) afterVisit_();
    // A renderer that compares frames may find nothing to show: then there is nothing to swap either.
    if (!renderer_->wasLastFramePresented()) {
        memoryTrimmer_.update(totalTime_, true);
        return false;
    }
    ++drawnFrames_;
    memoryTrimmer_.update(totalTime_, false);
    return true;
}

void Director::requestRedraw() { RedrawFlag::raiseFull(); }

bool Director::needsRedraw() const { return continuousDraw_ || !touches_.empty() || RedrawFlag::isRaised(); }

void Director::setContinuousDraw(bool on) {
    continuousDraw_ = on;
    RedrawFlag::raise();
}

void Director::advance(float seconds) {
    int frames = static_cast<int>(std::lround(seconds / animationInterval_));
    for (int i = 0; i < frames && !ended_; ++i) mainLoop(animationInterval_);
}

void Director::setRenderer(Renderer* r) {
    renderer_ = r;
    RedrawFlag::raise();
    if (!r) return;
    pushSizesToRenderer();
    r->setContextRecreatedCallback([] {
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("event_renderer_recreated");
    });
}

void Director::attachRenderer(Renderer* r) {
    if (!ENGINE_CHECK(r, "Director::attachRenderer")) return;
    setRenderer(r);
    setAfterVisitHook([r] { r->render(); });
}

void Director::detachRenderer(Renderer* r) {
    if (!r || renderer_ != r) return;
    setRenderer(nullptr);
    setAfterVisitHook({});
}

void Director::pushSizesToRenderer() {
    if (!renderer_) return;
    renderer_->setFrameSize(frameSize_);
    // The renderer shows all of the visible plane; the frame loop shifts the scene into its middle.
    renderer_->setWinSize(visibleSize_);
}

void Director::setContentScaleFactor(float s) {
    if (!ENGINE_CHECK(s > 0, "Director::setContentScaleFactor")) return;
    contentScale_ = s;
    TextureCache::getInstance()->setContentScale(s);
}

void Director::setFrameSize(const Size& pixels) {
    frameSize_ = pixels;
    RedrawFlag::raise();
    // A frame of the same shape only changes the zoom; the design step reports a new visible size.
    setDesignResolutionSize(designSize_.width, designSize_.height, ResolutionPolicy::FIXED_WIDTH);
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!ENGINE_CHECK(width > 0 && height > 0, "Director::setDesignResolutionSize")) return;
    const Size oldWin = winSize_, oldVisible = visibleSize_;
    designSize_ = Size(width, height);
    visibleOrigin_ = Vec2::ZERO;
    if (frameSize_.width <= 0 || frameSize_.height <= 0) {
        winSize_ = designSize_;
        frameZoom_ = 1;
    } else if (policy == ResolutionPolicy::FIXED_WIDTH &&
               frameSize_.height / frameSize_.width < WIDEST_DESIGN_RATIO) {
        // A tablet held across (or any wide window): the widest design area there is, 3:4, fills the
        // height, and the plane around it shows at the sides instead of black bands.
        winSize_ = Size(width, width * WIDEST_DESIGN_RATIO);
        frameZoom_ = frameSize_.height / winSize_.height;
        const float visibleWidth = frameSize_.width / frameZoom_;
        visibleOrigin_ = Vec2((width - visibleWidth) / 2, 0);
    } else if (policy == ResolutionPolicy::FIXED_WIDTH) {
        frameZoom_ = frameSize_.width / width;
        winSize_ = Size(width, frameSize_.height / frameZoom_);
    } else {
        frameZoom_ = std::min(frameSize_.width / width, frameSize_.height / height);
        winSize_ = designSize_;
    }
    visibleSize_ = frameSize_.width > 0 && frameSize_.height > 0
                       ? Size(frameSize_.width / frameZoom_, frameSize_.height / frameZoom_)
                       : winSize_;
    if (visibleOrigin_.x == 0) visibleSize_ = winSize_;
    pushSizesToRenderer();
    if (winSize_ != oldWin || visibleSize_ != oldVisible) onLayoutChanged(oldWin);
}

namespace {
/// Scenes and layers stand for the whole screen: those that covered the old one cover the new one.
void resizeScreenNodes(Node* node, const Size& oldWin, const Size& newWin) {
    if (node->getContentSize() == oldWin && (dynamic_cast<Scene*>(node) || dynamic_cast<Layer*>(node)))
        node->setContentSize(newWin);
    for (const auto& child : node->getChildren()) resizeScreenNodes(child.get(), oldWin, newWin);
}
}  // namespace

void Director::onLayoutChanged(const Size& oldWin) {
    RedrawFlag::raise();
    for (Scene* scene : {runningScene_.get(), nextScene_.get()})
        if (scene) resizeScreenNodes(scene, oldWin, winSize_);
    eventDispatcher_->dispatchCustomEvent(EVENT_LAYOUT_CHANGED);
}

Vec2 Director::convertToGL(const Vec2& p) const {
    return Vec2(p.x / frameZoom_ + visibleOrigin_.x,
                (frameSize_.height - p.y) / frameZoom_ + visibleOrigin_.y);
}

Touch* Director::touchFor(int id, bool create) {
    for (auto& [tid, t] : touches_)
        if (tid == id) return t.get();
    if (!create) return nullptr;
    touches_.emplace_back(id, RefPtr<Touch>(new Touch()));
    return touches_.back().second.get();
}

void Director::handleTouchBegan(int id, const Vec2& p) {
    // A new press on a finger still down (lost release) ends the old touch first.
    if (touchFor(id, false)) handleTouchCancelled(id, p);
    Touch* t = touchFor(id, true);
    t->setTouchInfo(id, p);
    eventDispatcher_->dispatchTouch(EventTouch::Code::BEGAN, t);
}

void Director::handleTouchMoved(int id, const Vec2& p) {
    Touch* t = touchFor(id, false);
    if (!t) return;
    t->setTouchInfo(id, p);
    eventDispatcher_->dispatchTouch(EventTouch::Code::MOVED, t);
}

static void endTouch(std::vector<std::pair<int, RefPtr<Touch>>>& touches, EventDispatcher* d, int id,
                     const Vec2& p, EventTouch::Code code) {
    for (auto it = touches.begin(); it != touches.end(); ++it)
        if (it->first == id) {
            RefPtr<Touch> t = it->second;
            touches.erase(it);
            t->setTouchInfo(id, p);
            d->dispatchTouch(code, t.get());
            return;
        }
}

void Director::handleTouchEnded(int id, const Vec2& p) {
    endTouch(touches_, eventDispatcher_.get(), id, p, EventTouch::Code::ENDED);
}

void Director::handleTouchCancelled(int id, const Vec2& p) {
    endTouch(touches_, eventDispatcher_.get(), id, p, EventTouch::Code::CANCELLED);
}

void Director::handleKey(int keyCode, bool pressed) {
    EventKeyboard e(static_cast<KeyCode>(keyCode), pressed);
    eventDispatcher_->dispatchEvent(&e);
}

void Director::runOnMainThread(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(fn));
}

void Director::drainMainThreadQueue() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        work.swap(queue_);
    }
    for (auto& fn : work) fn();
}

}  // namespace engine
