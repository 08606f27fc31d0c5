/*
 * Runs the one game session of the process for the Java host. surfaceCreated makes the renderer,
 * the first valid surfaceChanged launches the game and records the calling thread, and after that
 * frames, touches, keys and pauses go through to the Director or the app delegate. The flags
 * launched_ and ended_ only ever go from false to true and, with the recorded thread, decide which
 * calls are accepted. shutdown takes everything apart in a fixed order and is final.
 */
#include "GameSession.h"

#include <algorithm>
#include <cstdlib>

#include "AppDelegate.h"
#include "DeploymentSettings.h"
#include "GameConfigManager.h"
#include "GameThread.h"
#include "HostInterface.h"
#include "JavaHost.h"
#include "SecureMapStorageUtils.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/event/Event.h"
#include "engine/io/FileUtils.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"

namespace android_host {

namespace {

std::string withSlash(std::string path) {
    // An empty path stays empty, which launch reads as "keep the default" and not as the root
    // folder.
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

}  // namespace

GameSession& GameSession::get() {
    static GameSession session;
    return session;
}

GameSession::GameSession() = default;
GameSession::~GameSession() = default;

bool GameSession::onGameThread(const char* what) const {
    // Silent before the launch and after the end, when calls from the host are expected and simply
    // have no effect; only a call from a wrong thread is logged. A true answer also means that
    // app_ and renderer_ may be used.
    if (!launched_ || ended_) return false;
    if (std::this_thread::get_id() == gameThread_) return true;
    engine::log("android host: %s called off the game's thread: ignored", what);
    return false;
}

void GameSession::setPaths(const std::string& writablePath, const std::string& resourceRoot) {
    if (launched_) {
        engine::log("android host: the paths are set before the game starts: ignored");
        return;
    }
    // The slash matters because folder names such as "shader_cache/" are appended directly.
    writablePath_ = withSlash(writablePath);
    resourceRoot_ = resourceRoot;
}

bool GameSession::surfaceCreated(bool nullRenderer) {
    if (ended_) {
        engine::log("android host: the game ended in this process; it does not start again");
        return false;
    }
    if (launched_) {
        if (!onGameThread("surfaceCreated")) return false;
        // A new GL context: every texture, buffer and program is uploaded again on use.
        if (renderer_ && !nullRenderer_) renderer_->onContextRecreated();
        return true;
    }
    if (renderer_) return true;
    nullRenderer_ = nullRenderer;
    if (nullRenderer) {
        renderer_ = engine::Renderer::createNull();
    } else {
        engine::GLBackendOptions options;
        if (!writablePath_.empty()) options.programCacheFolder = writablePath_ + "shader_cache/";
        auto backend = engine::createGLRenderBackend(options);
        if (!backend) {
            engine::log("android host: OpenGL ES 3.0 is not usable on this surface");
            // Nothing has been kept, so a later surfaceCreated can try again.
            return false;
        }
        renderer_ = std::make_unique<engine::Renderer>(std::move(backend));
    }
    return true;
}

bool GameSession::surfaceChanged(int width, int height) {
    if (width <= 0 || height <= 0) {
        engine::log("android host: a surface of %d x %d: ignored", width, height);
        // A bad size does no harm to a running game, so it counts as a failure only before the
        // launch.
        return launched_;
    }
    auto* director = engine::Director::getInstance();
    if (launched_) {
        if (!onGameThread("surfaceChanged")) return false;
        // A turned or resized surface: the Director tells the game, which lays itself out again.
        director->setFrameSize(engine::Size(static_cast<float>(width), static_cast<float>(height)));
        return true;
    }
    if (ended_ || !renderer_) {
        engine::log("android host: the surface changed before it was created: ignored");
        return false;
    }
    // Set before the launch, so the game already finds the real surface size while it starts.
    director->setFrameSize(engine::Size(static_cast<float>(width), static_cast<float>(height)));
    return launch();
}

bool GameSession::launch() {
    auto* fu = engine::FileUtils::getInstance();
    if (!resourceRoot_.empty()) fu->setDefaultResourceRootPath(resourceRoot_);
    if (!writablePath_.empty()) fu->setWritablePath(writablePath_);
    // The folder must exist before the settings are looked up there and before the game writes to
    // it.
    fu->createDirectory(fu->getWritablePath());
    auto settings =
        DeploymentSettings::load(fu->getWritablePath(), [](const char* name) { return std::getenv(name); });
    for (const auto& line : settings.describe()) engine::log("settings: %s", line.c_str());
    DeploymentSettings::setCurrent(settings);
    // The store key and the content host are set before the AppDelegate is made, so nothing in the
    // game's start runs with other values.
    SecureMapStorageUtils::setKey(settings.storeKey);
    GameConfigManager::setContentHost(settings.contentHost);

    host_ = std::make_unique<JavaHost>();
    // HostInterface gets a bare pointer while host_ keeps the ownership, so shutdown has to
    // uninstall it before host_ is freed.
    HostInterface::install(host_.get());
    engine::AudioEngine::useNullBackend();
    auto* director = engine::Director::getInstance();
    director->setRenderer(renderer_.get());
    // The null device records every draw for tests; a long run forgets each frame's.
    auto* nullDevice = dynamic_cast<engine::NullRenderBackend*>(renderer_->getBackend());
    // The hook captures this and uses renderer_, so shutdown must clear it before the renderer
    // goes.
    director->setAfterVisitHook([this, nullDevice] {
        renderer_->render();
        if (nullDevice) nullDevice->resetRecords();
    });
    gameThread_ = std::this_thread::get_id();
    // Set before the game's own start code runs, so that calls back into the session from there,
    // and the shutdown below, see a launched game.
    launched_ = true;
    app_ = std::make_unique<AppDelegate>();
    if (!app_->applicationDidFinishLaunching()) {
        engine::log("android host: the game did not launch");
        // Frees what was set up and sets ended_, so a failed launch is not tried again in this
        // process.
        shutdown();
        return false;
    }
    // Reached only after a successful launch. shutdown calls GameThread::end on the other paths
    // too, so end can come without a start.
    GameThread::start();
    return true;
}

bool GameSession::frame(float seconds) {
    // Before the launch there is nothing to run, but the host should keep going, so this is true
    // unless the session was already shut down.
    if (!launched_) return !ended_;
    if (!onGameThread("frame")) return false;
    auto* director = engine::Director::getInstance();
    // After a stall (a debugger, a slow resume) the game resumes instead of jumping ahead.
    director->mainLoop(std::clamp(seconds, 0.f, 0.25f));
    return !director->isEnded();
}

void GameSession::touch(TouchPhase phase, int pointerId, float x, float y) {
    if (!onGameThread("touch")) return;
    auto* director = engine::Director::getInstance();
    // Converted once here, so all four phases reach the Director in the same coordinates.
    engine::Vec2 at = director->convertToGL(engine::Vec2(x, y));
    switch (phase) {
        case TouchPhase::BEGAN:
            director->handleTouchBegan(pointerId, at);
            break;
        case TouchPhase::MOVED:
            director->handleTouchMoved(pointerId, at);
            break;
        case TouchPhase::ENDED:
            director->handleTouchEnded(pointerId, at);
            break;
        case TouchPhase::CANCELLED:
            director->handleTouchCancelled(pointerId, at);
            break;
    }
}

void GameSession::backKey() {
    if (!onGameThread("backKey")) return;
    auto* director = engine::Director::getInstance();
    // Both halves are sent at once, so no key stays held down.
    director->handleKey(static_cast<int>(engine::KeyCode::KEY_BACK), true);
    director->handleKey(static_cast<int>(engine::KeyCode::KEY_BACK), false);
}

void GameSession::pause() {
    // onGameThread is asked first, because app_ is null before the launch and after the shutdown.
    // paused_ keeps background and foreground calls in strict pairs.
    if (!onGameThread("pause") || paused_) return;
    paused_ = true;
    app_->applicationDidEnterBackground();
}

void GameSession::resume() {
    if (!onGameThread("resume") || !paused_) return;
    paused_ = false;
    app_->applicationWillEnterForeground();
}

void GameSession::shutdown() {
    if (ended_) return;
    // Before a launch no thread has been recorded, so any thread may end the session then.
    if (launched_ && std::this_thread::get_id() != gameThread_) {
        engine::log("android host: shutdown called off the game's thread: ignored");
        return;
    }
    // Set before the teardown, so a call that comes back in while objects are being destroyed is
    // turned away.
    ended_ = true;
    GameThread::end();
    auto* director = engine::Director::getInstance();
    // The scene goes before the renderer, so its textures leave a live device.
    director->setAfterVisitHook(nullptr);
    director->reset();
    // The Director lets go of its bare pointer before renderer_ is freed. The app goes first as
    // well, while the renderer and the host it may use still exist.
    director->setRenderer(nullptr);
    app_.reset();
    renderer_.reset();
    HostInterface::install(nullptr);
    host_.reset();
}

}  // namespace android_host
