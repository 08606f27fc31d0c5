#include "DesktopApp.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>

#include "AppDelegate.h"
#include "DeploymentSettings.h"
#include "DesktopHost.h"
#include "DesktopWindow.h"
#include "GameConfigManager.h"
#include "LoadingLayer.h"
#include "PicturePreloader.h"
#include "ScriptDriver.h"
#include "SecureMapStorageUtils.h"
#include "TutorialManager.h"
#include "engine/app/Director.h"
#include "engine/app/FramePacer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureReport.h"
#include "engine/util/WallClock.h"

namespace desktop {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A non-empty environment variable wins. Otherwise up to four folders are tried, from the
// program's own upwards: for /a/b/c/game these are /a/b/c, /a/b, /a and /. The first one holding a
// res folder is taken, and the root fixed at build time is the last resort.
std::string findResourceRoot(const std::string& programPath) {
    if (const char* env = std::getenv("ZOVAVEZAD_RESOURCE_ROOT"); env && *env) return env;
    std::error_code ec;
    fs::path dir = fs::weakly_canonical(fs::path(programPath), ec).parent_path();
    for (int i = 0; i < 4 && !dir.empty(); ++i, dir = dir.parent_path()) {
        if (fs::is_directory(dir / "res", ec)) return dir.string();
        // The root folder is its own parent, so stop here instead of testing it again.
        if (dir == dir.parent_path()) break;
    }
    return ZV_SOURCE_ROOT;
}

namespace {

/// Runs frames for the driver: simulated time, drawing into the window when there is one.
class FrameRunner : public ScriptHost {
public:
    // Both pointers are borrowed and must outlive the runner; window is null in a headless run.
    FrameRunner(engine::Renderer* renderer, DesktopWindow* window) : renderer_(renderer), window_(window) {}

    void runFrames(float seconds) override {
        auto* director = engine::Director::getInstance();
        float frame = director->getAnimationInterval();
        int frames = std::max(1, static_cast<int>(std::lround(seconds / frame)));
        WindowHandlers handlers;
        handlers.onResize = [director](int w, int h) {
            director->setFrameSize(engine::Size(static_cast<float>(w), static_cast<float>(h)));
        };
        for (int i = 0; i < frames && !director->isEnded(); ++i) {
            if (window_) window_->pumpEvents(handlers, false);
            if (clock_) clock_->onFrame(frame);
            // A frame that looks like the last one is not drawn, and then not swapped either.
            if (director->mainLoop(frame) && window_) showFrame();
        }
    }

    bool takeScreenshot(const std::string& path, std::string& error) override {
        if (!window_ || !renderer_ || renderer_->isNullBackend()) {
            error = "shot needs the GL renderer (run without --headless)";
            return false;
        }
        // Draw the current state once more without moving time, and read it before the swap.
        pendingShot_ = path;
        shotOk_ = false;
        auto* director = engine::Director::getInstance();
        director->requestRedraw();
        if (director->mainLoop(0)) showFrame();
        pendingShot_.clear();
        if (!shotOk_) error = "cannot write the screenshot " + path;
        return shotOk_;
    }

    bool resize(int width, int height, std::string& error) override {
        auto* director = engine::Director::getInstance();
        if (!window_) {
            director->setFrameSize(engine::Size(static_cast<float>(width), static_cast<float>(height)));
            return true;
        }
        if (!window_->setSize(width, height)) {
            error =
                "the window cannot take the size " + std::to_string(width) + " x " + std::to_string(height);
            return false;
        }
        // The resize event may come late or, on a high-density display, in other units: the drawable
        // size read now is what the frame is.
        window_->pumpEvents({}, false);
        director->setFrameSize(window_->getDrawableSize());
        return true;
    }

    /// Shows the frame just drawn: a window that keeps its picture copies only what was repainted.
    void showFrame() {
        if (!renderer_->isWindowPresentingDamage()) {
            window_->swapBuffers();
            return;
        }
        const engine::Size& frame = renderer_->getFrameSize();
        if (frame != shownSize_) {
            // A window's buffers take a new size only at a swap, and a swap leaves the back buffer's
            // picture undefined: the next frame repaints everything, and from then on copies suffice.
            window_->swapBuffers();
            shownSize_ = frame;
            engine::Director::getInstance()->requestRedraw();
            return;
        }
        if (renderer_->wasLastFramePartial()) {
            window_->presentRects(renderer_->getLastDamage().rects);
        } else {
            window_->presentRects(
                {engine::PixelRect{0, 0, static_cast<int>(frame.width), static_cast<int>(frame.height)}});
        }
    }

    /// A scripted run moves the wall clock with its frames.
    void setClock(ScriptClock* clock) { clock_ = clock; }

    /// Called after each frame's render, before the swap.
    void afterRender() {
        if (!pendingShot_.empty()) shotOk_ = renderer_->saveScreenshot(pendingShot_);
    }

private:
    engine::Renderer* renderer_;
    DesktopWindow* window_;
    ScriptClock* clock_ = nullptr;
    std::string pendingShot_;
    bool shotOk_ = false;
    engine::Size shownSize_;  // the frame size last shown in the window
};

bool readScript(const std::string& path, std::string& text) {
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return true;
    }
    // A path from the command line, relative to the working directory (not a resource look-up).
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end of the file is normal; a read error is what makes this false.
    return !in.bad();
}

void setUpFiles(const DesktopOptions& options, const std::string& programPath) {
    auto* fu = engine::FileUtils::getInstance();
    fu->setDefaultResourceRootPath(findResourceRoot(programPath));
    if (!options.dataDir.empty()) {
        std::error_code ec;
        fs::path dir = fs::absolute(options.dataDir, ec);
        // Falls back to the path as given when it cannot be made absolute.
        std::string s = (ec ? fs::path(options.dataDir) : dir).string();
        // Later paths are made by plain concatenation, such as the shader cache folder, so the
        // slash must be there. The string has a last character because dataDir is not empty.
        if (s.back() != '/') s += '/';
        fu->setWritablePath(s);
    }
    fu->createDirectory(fu->getWritablePath());
}

// Needs the writable path, so setUpFiles has to run before it.
void loadDeploymentSettings() {
    auto settings = DeploymentSettings::load(engine::FileUtils::getInstance()->getWritablePath(),
                                             [](const char* name) { return std::getenv(name); });
    for (const auto& line : settings.describe()) engine::log("settings: %s", line.c_str());
    DeploymentSettings::setCurrent(settings);
    SecureMapStorageUtils::setKey(settings.storeKey);
    GameConfigManager::setContentHost(settings.contentHost);
}

double millisecondsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

double secondsNow() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

/// With ZOVAVEZAD_REPORT_FRAMES set, prints once a second how many frames were drawn and how many only
/// ticked (for bench/idle).
class FrameReport {
public:
    FrameReport()
        : frames_(std::getenv("ZOVAVEZAD_REPORT_FRAMES") != nullptr),
          textures_(std::getenv("ZOVAVEZAD_REPORT_TEXTURES") != nullptr),
          on_(frames_ || textures_) {}
    void setSwapInterval(double seconds) { swapInterval_ = seconds; }
    /// `renderer` tells how much of the screen a drawn frame repainted.
    void onFrame(bool drew, double now, const engine::Renderer& renderer) {
        if (!on_) return;
        ++(drew ? drawn_ : skipped_);
        if (drew) {
            const engine::ScreenDamage& d = renderer.getLastDamage();
            if (d.full) ++full_;
            double screen = std::max(
                1.0, static_cast<double>(renderer.getFrameSize().width) * renderer.getFrameSize().height);
            double area = 0;
            for (const auto& r : d.rects) area += static_cast<double>(r.getArea());
            repainted_ += d.full ? 1 : area / screen;
        }
        if (start_ == 0) start_ = now;
        if (now - start_ < 1) return;
        if (textures_) reportTextures();
        if (frames_)
            std::fprintf(
                stderr,
                "frames-drawn-per-s %.1f skipped-per-s %.1f full-per-s %.1f screens-repainted-per-s %.2f "
                "swap-interval-ms %.2f texture-mb %.1f\n",
                drawn_ / (now - start_), skipped_ / (now - start_), full_ / (now - start_),
                repainted_ / (now - start_), swapInterval_ * 1000,
                static_cast<double>(engine::Texture2D::getAllDeviceBytes()) / (1 << 20));
        drawn_ = skipped_ = full_ = 0;
        repainted_ = 0;
        start_ = now;
    }

private:
    /// Lists what the device holds once its total has stayed the same for a second and differs from the
    /// last list.
    void reportTextures() {
        const size_t total = engine::Texture2D::getAllDeviceBytes();
        if (total == lastTotal_ && total != printedTotal_) {
            std::fprintf(stderr, "textures on the device:\n%s",
                         engine::describeDeviceUses(engine::Texture2D::getDeviceUses()).c_str());
            printedTotal_ = total;
        }
        lastTotal_ = total;
    }
    bool frames_, textures_, on_;
    size_t lastTotal_ = 0, printedTotal_ = 0;
    int drawn_ = 0, skipped_ = 0, full_ = 0;
    double start_ = 0, swapInterval_ = 0, repainted_ = 0;
};

}  // namespace

int runDesktopApp(const DesktopOptions& options, const std::string& programPath) {
    const auto started = Clock::now();
    bool reportFirstFrame = std::getenv("ZOVAVEZAD_REPORT_FIRST_FRAME") != nullptr;
    // With the report switched on, each start-up step prints when it ended (for bench/shell).
    const bool reportSteps = reportFirstFrame;
    auto stepDone = [&](const char* step) {
        if (reportSteps) std::fprintf(stderr, "startup-step %s %.2f\n", step, millisecondsSince(started));
    };
    setUpFiles(options, programPath);
    loadDeploymentSettings();
    if (options.tutorialsShown) TutorialManager::getInstance()->markAllShown();
    DesktopHost host(loadDesktopHostOptions(engine::FileUtils::getInstance()->getWritablePath(),
                                            options.headless,
                                            [](const char* name) { return std::getenv(name); }));
    HostInterface::install(&host);
    stepDone("settings");
    AppDelegate::setLaunchLevel(options.level);

    std::vector<ScriptCommand> commands;
    bool scripted = options.headless || !options.scriptPath.empty();
    if (scripted) {
        std::string text, error;
        std::string path = options.scriptPath.empty() ? "-" : options.scriptPath;
        if (!readScript(path, text)) {
            engine::log("zovavezad: cannot read the script %s", path.c_str());
            return 1;
        }
        if (!parseScript(text, commands, error)) {
            engine::log("zovavezad: %s: %s", path.c_str(), error.c_str());
            return 1;
        }
    }

    auto* director = engine::Director::getInstance();
    const char* continuous = std::getenv("ZOVAVEZAD_CONTINUOUS_DRAW");
    director->setContinuousDraw(options.continuousDraw || (continuous && std::string(continuous) == "1"));
    // Opening a GL window takes about as long as decoding the loading pictures: do both at once.
    engine::FileUtils::getInstance()->addSearchPath("res");
    PicturePreloader preloader;
    preloader.start(LoadingLayer::getPictureFiles());
    std::unique_ptr<DesktopWindow> window;
    std::unique_ptr<engine::Renderer> renderer;
    AppDelegate app;
    if (options.headless) {
        engine::AudioEngine::useNullBackend();
        renderer = engine::Renderer::createNull();
        director->setFrameSize(engine::Size(720, 1280));
        preloader.finish();
    } else {
        engine::AudioEngine::useMixerBackend();
        window = std::make_unique<DesktopWindow>();
        auto attrs = app.initGLContextAttrs();
        SurfaceBits bits{attrs.redBits,   attrs.greenBits, attrs.blueBits,
                         attrs.alphaBits, attrs.depthBits, attrs.stencilBits};
        // The factory runs later, from applicationDidFinishLaunching: it keeps its own copy of the bits.
        app.setViewFactory([&, bits](const std::string& title, const engine::Size& size, float /*zoom*/) {
            std::string error;
            if (!window->open(title, size, bits, error)) {
                engine::log("zovavezad: %s", error.c_str());
                return false;
            }
            stepDone("window");
            engine::GLBackendOptions glOptions;
            // Linked shaders are kept as driver binaries beside the player's data for faster starts.
            glOptions.programCacheFolder =
                engine::FileUtils::getInstance()->getWritablePath() + "shader_cache/";
            auto backend = engine::createGLRenderBackend(glOptions);
            if (!backend) {
                engine::log("zovavezad: OpenGL ES 3.0 is not usable on this display; run with --headless");
                return false;
            }
            renderer = std::make_unique<engine::Renderer>(std::move(backend));
            director->setRenderer(renderer.get());
            director->setFrameSize(window->getDrawableSize());
            stepDone("renderer");
            preloader.finish();
            stepDone("pictures");
            return true;
        });
    }
    if (renderer) director->setRenderer(renderer.get());
    if (!app.applicationDidFinishLaunching()) return 1;
    if (!renderer) return 1;
    stepDone("launched");
    FrameRunner runner(renderer.get(), window.get());
    // The scene goes before the renderer and the window, so its textures leave a live device.
    auto shutDown = [&] {
        director->setAfterVisitHook(nullptr);
        director->reset();
        director->setRenderer(nullptr);
    };
    // The null device records every draw for tests; a long headless run forgets each frame's.
    // Only the changed parts of the screen are repainted, unless every frame is to be drawn in full.
    renderer->setPartialRedraw(!director->isContinuousDraw());
    if (window && renderer->isPartialRedraw() && window->canPresentRects()) {
        renderer->setWindowPresentsDamage(true);
        engine::log("zovavezad: the window keeps its picture; frames show only what they repainted");
    }
    auto* nullDevice = dynamic_cast<engine::NullRenderBackend*>(renderer->getBackend());
    director->setAfterVisitHook([&, nullDevice] {
        renderer->render();
        runner.afterRender();
        if (nullDevice) nullDevice->resetRecords();
    });

    auto firstFrameDone = [&] {
        if (reportFirstFrame) std::fprintf(stderr, "first-frame-ms %.2f\n", millisecondsSince(started));
        reportFirstFrame = false;
    };

    if (scripted) {
        ScriptClock clock(engine::WallClock::nowMilliseconds());
        runner.setClock(&clock);
        runner.runFrames(director->getAnimationInterval());
        firstFrameDone();
        ScriptDriver driver(runner, [](const std::string& m) { engine::log("zovavezad: %s", m.c_str()); });
        int failures = driver.run(commands);
        shutDown();
        runner.setClock(nullptr);
        return failures ? 3 : 0;
    }

    WindowHandlers handlers;
    handlers.onBackground = [&] { app.applicationDidEnterBackground(); };
    handlers.onForeground = [&] { app.applicationWillEnterForeground(); };
    handlers.onResize = [&](int w, int h) {
        director->setFrameSize(engine::Size(static_cast<float>(w), static_cast<float>(h)));
    };
    // Frames come at most once a display refresh, whether or not the swap waits for the display: the
    // loop waits for the next one in the event queue, so input is still handled as it arrives. A frame
    // that would look like the last one is not drawn; it only runs the clock, timers and queues.
    engine::FramePacer pacer(window->getRefreshInterval());
    FrameReport report;
    auto last = Clock::now();
    double nextFrame = secondsNow();
    while (!director->isEnded()) {
        for (;;) {
            double wait = nextFrame - secondsNow();
            int waitMs = director->isAnimating() ? static_cast<int>(std::ceil(wait * 1000)) : 100;
            window->pumpEvents(handlers, true, std::max(waitMs, 0));
            if (waitMs <= 0 || !director->isAnimating() || director->isEnded()) break;
        }
        auto frameStart = Clock::now();
        double frameStartSeconds = secondsNow();
        float dt = std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;
        // After a stall (a dragged window, a debugger) the game resumes instead of jumping ahead.
        dt = std::min(std::max(dt, 0.f), 0.25f);
        bool drew = director->mainLoop(dt);
        report.onFrame(drew, frameStartSeconds, *renderer);
        // Drawn or not, the next frame comes a refresh later (the idle tick keeps timers and queues going).
        nextFrame = pacer.getNextFrameTime(frameStartSeconds);
        if (!drew) continue;
        runner.showFrame();
        pacer.onSwapped(secondsNow());
        report.setSwapInterval(pacer.getSwapInterval());
        firstFrameDone();
    }
    shutDown();
    return 0;
}

}  // namespace desktop
