/// The Director: running scene, frame loop (real or simulated time), design resolution, main-thread queue.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/app/MemoryTrimmer.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class Touch;

/// How the design resolution maps onto the frame; only the fixed-width policy is used.
enum class ResolutionPolicy { FIXED_WIDTH, SHOW_ALL };

/// Process-wide director of the engine; everything here runs on the main thread
/// except runOnMainThread, which any thread may call.
class Director {
public:
    static Director* getInstance();
    /// Drops the scene and every registered timer, action and listener (tests start fresh with it).
    void reset();

    // ---- scenes ----
    void runWithScene(Scene* scene);
    /// Replaces the running scene at the start of the next frame.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_.get(); }

    // ---- frame loop ----
    /// One frame: main-thread queue, timers and actions by dt seconds, then drawing when the frame may look
    /// different from the last one drawn (or drawing is continuous). True when it drew and the renderer
    /// presented something: a host swaps buffers only then, so the screen keeps showing the last frame.
    bool mainLoop(float dt);
    /// Simulated clock: steps frames of the animation interval (1/60 s) until `seconds` have passed.
    void advance(float seconds);
    /// Total simulated or real time the loop has run, in seconds.
    double getTotalTime() const { return totalTime_; }
    uint64_t getTotalFrames() const { return totalFrames_; }
    /// Frames that were drawn (the others only ran the clock, the queue and the timers).
    uint64_t getDrawnFrames() const { return drawnFrames_; }
    /// The next frame repaints and presents the whole screen even if nothing in the scene changed (a window
    /// uncovered, a screenshot).
    void requestRedraw();
    /// True when the next frame will be drawn: something changed, a finger is down, or drawing is continuous.
    bool needsRedraw() const;
    /// Draws every frame, changed or not (for debugging the skipping of unchanged frames).
    void setContinuousDraw(bool on);
    bool isContinuousDraw() const { return continuousDraw_; }
    void setAnimationInterval(float seconds) { animationInterval_ = seconds; }
    float getAnimationInterval() const { return animationInterval_; }
    /// Stops and restarts frames (timers and drawing; the main-thread queue still drains).
    void stopAnimation() { animating_ = false; }
    void startAnimation() {
        animating_ = true;
        requestRedraw();
    }
    bool isAnimating() const { return animating_; }
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    /// Asks the host to end the main loop.
    void end() { ended_ = true; }
    bool isEnded() const { return ended_; }
    void setDisplayStats(bool show) { displayStats_ = show; }
    bool isDisplayStats() const { return displayStats_; }

    // ---- resolution ----
    /// Named custom event sent after the frame or the design resolution changed the visible size or
    /// the screen's shape: whatever laid itself out for the screen lays itself out again.
    static constexpr const char* EVENT_LAYOUT_CHANGED = "event_layout_changed";
    /// Frame (window) size in pixels. A new shape recomputes the visible size, resizes the scenes and
    /// the layers that covered the screen, asks for a full redraw and sends EVENT_LAYOUT_CHANGED.
    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    /// The design area the game lays itself out on: 720 wide, its height following the frame's aspect
    /// ratio; a frame wider than 3:4 keeps the 3:4 area (720 x 960), centred, with more on either side.
    const Size& getWinSize() const { return winSize_; }
    /// The part of the design plane on screen: the design area, or on a wide frame the area and the
    /// bands beside it (from getVisibleOrigin, which is then left of 0).
    Size getVisibleSize() const { return visibleSize_; }
    Vec2 getVisibleOrigin() const { return visibleOrigin_; }
    /// Frames whose height over width is below this show the design area of this shape, centred.
    static constexpr float WIDEST_DESIGN_RATIO = 4.f / 3.f;
    /// Pixels per design unit.
    float getFrameZoom() const { return frameZoom_; }
    /// Pixels of pictures per design unit (pictures are drawn at 2x).
    float getContentScaleFactor() const { return contentScale_; }
    /// Sets the content scale factor; the texture cache loads pictures at it from now on.
    void setContentScaleFactor(float s);
    /// Window pixels (origin top left) to design coordinates (origin bottom left).
    Vec2 convertToGL(const Vec2& framePoint) const;

    // ---- input (hosts and tests) ----
    void handleTouchBegan(int id, const Vec2& designPoint);
    void handleTouchMoved(int id, const Vec2& designPoint);
    void handleTouchEnded(int id, const Vec2& designPoint);
    void handleTouchCancelled(int id, const Vec2& designPoint);
    void handleKey(int keyCode, bool pressed);

    // ---- services ----
    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }
    /// The renderer, or null when nothing draws (unit tests).
    Renderer* getRenderer() const { return renderer_; }
    /// Makes `r` the renderer that scenes are visited with (null for none) and keeps its frame and window
    /// sizes up to date; a recreated device of it tells listeners "event_renderer_recreated".
    void setRenderer(Renderer* r);
    /// Makes `r` the renderer and renders it after every scene visit.
    void attachRenderer(Renderer* r);
    /// Undoes attachRenderer when `r` is the renderer (nothing otherwise).
    void detachRenderer(Renderer* r);
    /// Called after each frame's scene visit (the renderer flushes here).
    void setAfterVisitHook(std::function<void()> fn) { afterVisit_ = std::move(fn); }

    /// Queues fn to run on the main thread at the start of the next frame; callable from any thread.
    void runOnMainThread(std::function<void()> fn);
    /// Runs what is queued now (the frame loop does this itself).
    void drainMainThreadQueue();

private:
    Director();
    void setNextScene();
    void pushSizesToRenderer();
    /// After a change of frame or design size: screen-covering layers follow, listeners are told.
    void onLayoutChanged(const Size& oldWin);
    Touch* touchFor(int id, bool create);

    RefPtr<Scene> runningScene_, nextScene_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    Renderer* renderer_ = nullptr;
    std::function<void()> afterVisit_;
    std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;
    std::vector<std::pair<int, RefPtr<Touch>>> touches_;

    Size frameSize_{720, 1280}, designSize_{720, 1280}, winSize_{720, 1280}, visibleSize_{720, 1280};
    Vec2 visibleOrigin_;
    float frameZoom_ = 1, contentScale_ = 2;
    float animationInterval_ = 1.f / 60;
    double totalTime_ = 0;
    /// Free heap pages go back to the system once memory settles after loading or releasing pictures.
    MemoryTrimmer memoryTrimmer_;
    uint64_t totalFrames_ = 0, drawnFrames_ = 0;
    bool continuousDraw_ = false;
    bool animating_ = true, paused_ = false, ended_ = false, displayStats_ = false;
};

}  // namespace engine
