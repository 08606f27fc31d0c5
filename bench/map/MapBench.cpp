// Swipes across the whole strip, page by page, there and back. Each world boundary starts a background
// load of the next neighbour (TMX parse and picture decoding on the task pool, the build on the main
// thread) and drops the world two steps away. Frames are paced at 60 per second and each main-thread
// frame is timed. Then, on an offscreen GL context, the resident memory with three worlds loaded.
//
//   bench_map            both parts
//   bench_map frames     frame times only (null backend)
//   bench_map memory     resident memory only (GL backend)
//   bench_map overview   the desert overview with eight worlds reached: built, opened and scrolled
//                        (null backend), each frame timed
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "LevelManager.h"
#include "MapLayer.h"
#include "OverviewLayer.h"
#include "WorldManager.h"
#include "engine/app/Director.h"
#include "engine/app/MemoryTrimmer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/OffscreenGLContext.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TableView.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kFrame = 1.f / 60;

std::string makeDataDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zvbench-map-XXXXXX").string();
    char* p = ::mkdtemp(tmpl.data());
    return p ? std::string(p) + "/" : std::string("/tmp/");
}

void setUpEngine(const std::string& dataDir) {
    auto* files = FileUtils::getInstance();
    files->setDefaultResourceRootPath(ZV_SOURCE_ROOT);
    files->setSearchPaths({"res"});
    files->setWritablePath(dataDir);
    SettingsStore::reload();
    auto* d = Director::getInstance();
    d->reset();
    d->setFrameSize(Size(720, 1280));
    d->setDesignResolutionSize(720, 1280, ResolutionPolicy::FIXED_WIDTH);
    AudioEngine::useNullBackend();
    LevelManager::getInstance()->initialize();
    WorldManager::getInstance()->initialize();
}

std::string getLoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one;
    in >> one;
    return one.empty() ? "unknown" : one;
}

/// Resident set size of this process in kB.
long getResidentKB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(4096, '\n');
    }
    return -1;
}

struct FrameLog {
    std::vector<double> all, loading, wall, loadingWall;
    void add(double cpu, double wallMs, bool inLoad) {
        all.push_back(cpu);
        wall.push_back(wallMs);
        if (inLoad) {
            loading.push_back(cpu);
            loadingWall.push_back(wallMs);
        }
    }
};

/// CPU time of the calling thread in milliseconds (what the frame itself costs, whatever else runs).
double getThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

NullRenderBackend* nullBackend = nullptr;

/// One frame of the main loop with the input that arrived before it, paced at 60 a second. Returns the
/// main thread's CPU time for the frame; `wall` gets its elapsed time.
double runFrame(Clock::time_point& next, const std::function<void()>& input, double& wall) {
    std::this_thread::sleep_until(next);
    next += std::chrono::microseconds(16667);
    const auto start = Clock::now();
    const double cpu = getThreadCpuMs();
    if (input) input();
    Director::getInstance()->mainLoop(kFrame);
    // The null device keeps every draw for tests; a game frame keeps none.
    if (nullBackend) nullBackend->resetRecords();
    wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return getThreadCpuMs() - cpu;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

/// A swipe of 300 units over 20 frames, lifted with a last move of 3 units (the page turns). The lift
/// starts the page turn and, at a world boundary, drops a world and starts a background load.
void swipe(MapLayer* map, float direction, FrameLog& log, Clock::time_point& next, bool loading) {
    auto* d = Director::getInstance();
    Vec2 at(direction < 0 ? 600.f : 120.f, map->getMapBottom() + 120);
    double wall = 0;
    const double began = runFrame(
        next, [&] { d->handleTouchBegan(0, at); }, wall);
    log.add(began, wall, loading);
    for (int i = 0; i < 20; ++i) {
        at.x += direction * 15;
        const double cpu = runFrame(
            next, [&] { d->handleTouchMoved(0, at); }, wall);
        log.add(cpu, wall, loading);
    }
    at.x += direction * 3;
    const double lift = runFrame(
        next, [&] { d->handleTouchEnded(0, at); }, wall);
    log.add(lift, wall, true);
}

int runFrames() {
    setUpEngine(makeDataDir());
    auto renderer = Renderer::createNull();
    Director::getInstance()->attachRenderer(renderer.get());
    nullBackend = static_cast<NullRenderBackend*>(renderer->getBackend());
    auto scene = Scene::create();
    Director::getInstance()->runWithScene(scene.get());
    auto map = MapLayer::create();
    if (!map) {
        std::printf("the map could not be built\n");
        return 1;
    }
    scene->addChild(map.get());
    const unsigned pages = map->getPageCount();
    const int worlds = WorldManager::getInstance()->getWorldCount();
    map->setCurProgress(pages);  // every desert open, so every swipe turns a page
    // The first frames draw the map for the first time (glyphs, first uploads); the swipes come after.
    for (int i = 0; i < 30; ++i) {
        Director::getInstance()->mainLoop(kFrame);
        nullBackend->resetRecords();
    }

    FrameLog log;
    int loads = 0, loadsDone = 0;
    Clock::time_point next = Clock::now();
    auto wanted = [&]() {
        const int w = static_cast<int>(map->getCurWorld());
        bool all = true;
        for (int id = std::max(1, w - 1); id <= std::min(worlds, w + 1); ++id) all = all && map->getWorld(id);
        return !all;
    };
    for (int pass = 0; pass < 2; ++pass) {
        const float direction = pass == 0 ? -1.f : 1.f;
        for (unsigned i = 1; i < pages; ++i) {
            bool loading = wanted();
            swipe(map.get(), direction, log, next, loading);
            if (!loading && wanted()) {
                ++loads;
                loading = true;
            }
            // The slide and its bounce, and as long as a neighbour is still on its way.
            for (int f = 0; f < 60 || (wanted() && f < 600); ++f) {
                double wall = 0;
                const double cpu = runFrame(next, {}, wall);
                log.add(cpu, wall, loading);
                if (loading && !wanted()) {
                    loading = false;
                    ++loadsDone;
                }
            }
        }
    }
    std::printf(
        "map frames (null backend, %d worlds, %u pages there and back, %d background world loads, %d done)\n",
        worlds, pages, loads, loadsDone);
    std::printf("  main-thread CPU per frame   all n=%zu: median %.3f  p99 %.3f  max %.3f ms\n",
                log.all.size(), percentile(log.all, 0.5), percentile(log.all, 0.99),
                percentile(log.all, 1.0));
    std::printf(
        "                         in a load n=%zu: median %.3f  p99 %.3f  max %.3f ms  (max / 8 ms budget "
        "%.2f)\n",
        log.loading.size(), percentile(log.loading, 0.5), percentile(log.loading, 0.99),
        percentile(log.loading, 1.0), percentile(log.loading, 1.0) / 8.0);
    std::printf(
        "  wall time per frame         all: median %.3f  p99 %.3f  max %.3f ms; in a load: median %.3f  p99 "
        "%.3f  max %.3f ms\n",
        percentile(log.wall, 0.5), percentile(log.wall, 0.99), percentile(log.wall, 1.0),
        percentile(log.loadingWall, 0.5), percentile(log.loadingWall, 0.99),
        percentile(log.loadingWall, 1.0));
    std::printf("  (wall time includes waiting for the CPU on a busy machine; load average now %s)\n",
                getLoadAverage().c_str());
    map->removeFromParent();
    Director::getInstance()->detachRenderer(renderer.get());
    Director::getInstance()->reset();
    return 0;
}

/// Eight worlds reached: the first four saved, three levels in four won in the others.
void playEightWorlds() {
    auto* levels = LevelManager::getInstance();
    const int last = std::min(800, 100 * WorldManager::getInstance()->getWorldCount());
    for (int level = 1; level <= last; ++level)
        if (level <= 400 || level % 4 != 0)
            levels->setLevelResult(LevelResult{level, 90, 100, level % 3 + 1, true});
    levels->setPlayedMaxLevel(last);
}

int runOverview() {
    setUpEngine(makeDataDir());
    playEightWorlds();
    auto renderer = Renderer::createNull();
    Director::getInstance()->attachRenderer(renderer.get());
    nullBackend = static_cast<NullRenderBackend*>(renderer->getBackend());
    auto scene = Scene::create();
    Director::getInstance()->runWithScene(scene.get());
    auto map = MapLayer::create();
    if (!map) return 1;
    scene->addChild(map.get());
    for (int i = 0; i < 30; ++i) {
        Director::getInstance()->mainLoop(kFrame);
        nullBackend->resetRecords();
    }

    auto* d = Director::getInstance();
    FrameLog log;
    Clock::time_point next = Clock::now();
    double wall = 0;
    RefPtr<OverviewLayer> overview;
    const double build = runFrame(
        next,
        [&] {
            overview = OverviewLayer::create();
            if (overview) scene->addChild(overview.get(), 5);
        },
        wall);
    if (!overview) return 1;
    const size_t rows = overview->getTable()->getRows().size();
    log.add(build, wall, false);
    // The tab, then the slide in.
    const Size win = d->getWinSize();
    const Vec2 tab(700, win.height - 40);
    log.add(runFrame(
                next, [&] { d->handleTouchBegan(0, tab); }, wall),
            wall, false);
    log.add(runFrame(
                next, [&] { d->handleTouchEnded(0, tab); }, wall),
            wall, false);
    for (int f = 0; f < 30; ++f) log.add(runFrame(next, {}, wall), wall, false);
    // Flicks through the list: up to its end and back, each left to glide.
    TableView* view = overview->getTable()->getTableView();
    float furthest = view->getContentOffset().y;
    const bool open = overview->getPanelState() == OverviewLayer::PANEL_OPEN;
    for (int flick = 0; flick < 12; ++flick) {
        const float dir = flick < 6 ? 1.f : -1.f;
        Vec2 at(500, win.height / 2 - dir * 250);
        log.add(runFrame(
                    next, [&] { d->handleTouchBegan(0, at); }, wall),
                wall, true);
        for (int i = 0; i < 10; ++i) {
            at.y += dir * 50;
            log.add(runFrame(
                        next, [&] { d->handleTouchMoved(0, at); }, wall),
                    wall, true);
        }
        log.add(runFrame(
                    next, [&] { d->handleTouchEnded(0, at); }, wall),
                wall, true);
        for (int f = 0; f < 60; ++f) log.add(runFrame(next, {}, wall), wall, true);
        furthest = std::max(furthest, view->getContentOffset().y);
    }
    std::printf("desert overview (null backend, %zu deserts listed, %d saved, %zu cells made)\n", rows,
                overview->getTable()->getGreenLandNum(),
                overview->getTable()->getTableView()->getCellsInView().size() +
                    overview->getTable()->getTableView()->getReusableCount());
    std::printf("  building the panel: %.3f ms CPU\n", build);
    std::printf(
        "  main-thread CPU per frame   all n=%zu: median %.3f  p99 %.3f  max %.3f ms  (max / 8 ms %.2f)\n",
        log.all.size(), percentile(log.all, 0.5), percentile(log.all, 0.99), percentile(log.all, 1.0),
        percentile(log.all, 1.0) / 8.0);
    std::printf("                    scrolling n=%zu: median %.3f  p99 %.3f  max %.3f ms\n",
                log.loading.size(), percentile(log.loading, 0.5), percentile(log.loading, 0.99),
                percentile(log.loading, 1.0));
    std::printf("  panel %s; list offset from %.1f to %.1f (its end %.1f) and back to %.1f\n",
                open ? "opened" : "NOT opened", view->getStartOffset().y, furthest,
                view->maxContainerOffset().y, view->getContentOffset().y);
    overview->removeFromParent();
    map->removeFromParent();
    Director::getInstance()->detachRenderer(renderer.get());
    Director::getInstance()->reset();
    return 0;
}

int runMemory() {
    auto context = OffscreenGLContext::create();
    if (!context) {
        std::printf("resident memory: no offscreen GL ES 3.0 context here, skipped\n");
        return 0;
    }
    setUpEngine(makeDataDir());
    GLBackendOptions options;
    options.offscreen = true;
    Renderer renderer(createGLRenderBackend(options));
    Director::getInstance()->attachRenderer(&renderer);
    auto scene = Scene::create();
    Director::getInstance()->runWithScene(scene.get());
    for (int i = 0; i < 5; ++i) Director::getInstance()->mainLoop(kFrame);
    const long before = getResidentKB();

    auto map = MapLayer::create();
    if (!map) return 1;
    scene->addChild(map.get());
    map->skipLevel(5, 0);  // world 2 with its neighbours 1 and 3
    for (int i = 0; i < 30; ++i) Director::getInstance()->mainLoop(kFrame);
    const long with = getResidentKB();
    int loaded = 0;
    for (int id = 1; id <= WorldManager::getInstance()->getWorldCount(); ++id)
        loaded += map->getWorld(id) != nullptr;

    std::printf("resident memory (GL: %s)\n", context->getRendererName().c_str());
    std::printf(
        "  empty scene %.1f MB, map with %d worlds %.1f MB, the map adds %.1f MB (%zu textures cached)\n",
        static_cast<double>(before) / 1024, loaded, static_cast<double>(with) / 1024,
        static_cast<double>(with - before) / 1024, TextureCache::getInstance()->getTextureCount());
    // The pictures on screen live on the device only; those of the hidden neighbours wait in memory
    // until first drawn. (With software GL the device's copy is in main memory too.)
    std::printf("  texture pixels %.1f MB, of which %.1f MB still in memory\n",
                static_cast<double>(TextureCache::getInstance()->getBytesAtFullSize()) / (1024 * 1024),
                static_cast<double>(TextureCache::getInstance()->getBytesInMemory()) / (1024 * 1024));
    std::printf(
        "  device texture bytes %.1f MB (pictures drawn so far, in their device formats; %.1f MB with "
        "font pages, render targets and pictures outside the cache)\n",
        static_cast<double>(TextureCache::getInstance()->getDeviceBytes()) / (1024 * 1024),
        static_cast<double>(Texture2D::getAllDeviceBytes()) / (1024 * 1024));
    map->removeFromParent();
    Director::getInstance()->detachRenderer(&renderer);
    Director::getInstance()->reset();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The allocator as the game sets it up.
    engine::MemoryTrimmer::configureAllocator();
    const std::string mode = argc > 1 ? argv[1] : "";
    int rc = 0;
    // Memory first, in a process that has loaded nothing else yet.
    if (mode.empty() || mode == "memory") rc |= runMemory();
    if (mode.empty() || mode == "frames") rc |= runFrames();
    if (mode.empty() || mode == "overview") rc |= runOverview();
    std::fflush(stdout);
    // Worker threads and caches end with the process.
    std::_Exit(rc);
}
