/// The game inside a Java host: what the entry points of the Activity's surface do. Paths first, then
/// surface created (renderer made, or made anew after a lost context), surface changed (frame size; the
/// first one launches the game), one frame at a time, touches, the back key, pause and resume, shutdown.
/// Everything after the launch runs on the thread that launched it (the GL thread on a device).
#pragma once

#include <memory>
#include <string>
#include <thread>

class AppDelegate;
namespace engine {
class Renderer;
}

namespace android_host {

class JavaHost;

/// Touch phases as the Java side numbers them.
enum class TouchPhase { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELLED = 3 };

/// One per process.
class GameSession {
public:
    static GameSession& get();

    /// Where player data goes and where the packaged resources ("res/...") are; before the launch only.
    void setPaths(const std::string& writablePath, const std::string& resourceRoot);
    /// A GL surface exists (or, with `nullRenderer`, none is needed); a second call after a lost context
    /// uploads the game's resources again. False when no renderer could be made or the game ended.
    bool surfaceCreated(bool nullRenderer);
    /// The surface's size in pixels; the first call launches the game. False when the launch failed.
    bool surfaceChanged(int width, int height);
    /// One frame of `seconds`; false once the game asked to end (the Activity then finishes).
    bool frame(float seconds);
    /// A touch at surface pixels (origin top left).
    void touch(TouchPhase phase, int pointerId, float x, float y);
    /// The back key was pressed and released.
    void backKey();
    /// The Activity went to the background or came back.
    void pause();
    void resume();
    /// Ends the game: scene, renderer and host services go; host callbacks are dropped from now on.
    void shutdown();

    bool isLaunched() const { return launched_; }

private:
    GameSession();
    ~GameSession();
    /// True on the game's thread once it launched; logs `what` and refuses otherwise.
    bool onGameThread(const char* what) const;
    bool launch();

    std::string writablePath_, resourceRoot_;
    std::unique_ptr<JavaHost> host_;
    std::unique_ptr<AppDelegate> app_;
    std::unique_ptr<engine::Renderer> renderer_;
    std::thread::id gameThread_;
    bool launched_ = false, ended_ = false, paused_ = false, nullRenderer_ = false;
};

}  // namespace android_host
