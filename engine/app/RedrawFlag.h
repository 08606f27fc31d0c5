/// Whether the next frame may look different from the last one drawn. Whatever changes the picture raises
/// it (node setters, sprite frames, label texts, textures, the window's size, a new device); the frame loop
/// draws only while it is raised, so a screen where nothing moves costs no drawing and no swap. A renderer
/// that redraws only the changed parts of the screen repaints all of it after raiseFull().
#pragma once

#include <atomic>

namespace engine {

/// The process-wide "draw the next frame" flag (raised from the main thread; atomic so any thread may).
class RedrawFlag {
public:
    /// Something visible changed: the next frame is drawn.
    static void raise() { raised_.store(true, std::memory_order_relaxed); }
    /// True when the next frame has to be drawn.
    static bool isRaised() { return raised_.load(std::memory_order_relaxed); }
    /// Lowers the flag; the frame loop does this as it starts drawing.
    static void lower() { raised_.store(false, std::memory_order_relaxed); }
    /// The screen's pixels may be gone or wrong (exposed window, resize, new device): the next frame
    /// repaints and presents the whole screen, changed or not.
    static void raiseFull() {
        full_.store(true, std::memory_order_relaxed);
        raise();
    }
    /// True once after raiseFull(): the renderer takes it as it draws.
    static bool takeFull() { return full_.exchange(false, std::memory_order_relaxed); }

private:
    static inline std::atomic<bool> raised_{true};
    static inline std::atomic<bool> full_{true};
};

}  // namespace engine
