/// The application object of the game: the hooks the host calls at launch, when the game goes to the
/// background, when it comes back, and at teardown.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"

/// One per process; the host owns it.
class AppDelegate {
public:
    /// Bits of the GL surface the game asks for.
    struct GLContextAttrs {
        int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
        int depthBits = 24, stencilBits = 8;
    };
    /// Opens the host's window with a title, a size in pixels and a frame zoom; false when it cannot.
    using ViewFactory =
        std::function<bool(const std::string& title, const engine::Size& size, float frameZoom)>;

    AppDelegate() = default;
    /// Shuts the sound down before the engine goes.
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    /// RGBA 8 bits each, 24-bit depth, 8-bit stencil.
    GLContextAttrs initGLContextAttrs() const;
    /// Where the desktop builds open their window; hosts that made their view already leave it unset.
    void setViewFactory(ViewFactory factory) { viewFactory_ = std::move(factory); }
    /// Window, design resolution, frame interval, search path, then the loading scene. False only when
    /// a needed window could not be opened.
    bool applicationDidFinishLaunching();
    /// Stops the in-game timer and the frame loop, pauses the sound.
    void applicationDidEnterBackground();
    /// Restarts the frame loop and the sound, and tells the game ("applicationWillEnterForeground").
    void applicationWillEnterForeground();

    /// A level to start directly (desktop "--level N"; 0: none); kept for the card table to pick up.
    static void setLaunchLevel(unsigned level);
    static unsigned getLaunchLevel();

private:
    ViewFactory viewFactory_;
    bool viewCreated_ = false;
};
