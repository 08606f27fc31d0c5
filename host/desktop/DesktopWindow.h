/// The desktop window: an SDL2 window with an OpenGL ES 3.0 context; turns mouse, keys and window
/// changes into the engine's input and the application's lifecycle hooks.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/ScreenDamage.h"

namespace desktop {

/// Bits of the GL surface to ask for.
struct SurfaceBits {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

/// What the window reports while pumping its events.
struct WindowHandlers {
    /// Focus lost or minimised (called once until the window comes back).
    std::function<void()> onBackground;
    /// Focus regained or restored after onBackground.
    std::function<void()> onForeground;
    /// The drawable area changed size (pixels).
    std::function<void(int width, int height)> onResize;
};

/// One SDL window with its GL context; move-only, closes on destruction.
class DesktopWindow {
public:
    DesktopWindow();
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    /// Opens a resizable window of `size` pixels and makes an ES 3.0 context current with vsync.
    /// False with a message when SDL, the window or the context cannot be made.
    bool open(const std::string& title, const engine::Size& size, const SurfaceBits& bits,
              std::string& error);
    bool isOpen() const;
    /// Drawable size in pixels.
    engine::Size getDrawableSize() const;
    /// Asks for a window of `width` x `height` pixels (the change arrives as a resize event); false
    /// without a window or for a size that is not positive.
    bool setSize(int width, int height);
    /// True when the driver accepted a swap interval of one refresh (its swaps may still not wait).
    bool hasVsync() const { return vsync_; }
    /// Seconds between two refreshes of the display the window is on (1/60 when it does not say).
    double getRefreshInterval() const;
    /// Handles pending events (or waits up to `waitMs` for one); mouse and keys go to the Director,
    /// closing the window ends it. Lifecycle changes are reported only while `lifecycle` is true.
    void pumpEvents(const WindowHandlers& handlers, bool lifecycle, int waitMs = 0);
    void swapBuffers();
    /// True when the window can show rectangles of its back buffer on the screen without a swap (GLX
    /// with sub-buffer copies): a window shown only that way keeps its back buffer's picture, and a frame
    /// that repainted a little costs only that little.
    bool canPresentRects() const;
    /// Shows only `rects` of the back buffer (pixels from the bottom left); swaps when the window cannot.
    void presentRects(const std::vector<engine::PixelRect>& rects);
    void close();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool vsync_ = false;
    bool inBackground_ = false;
};

}  // namespace desktop
