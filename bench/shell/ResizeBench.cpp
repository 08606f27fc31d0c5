// The cost of laying the whole play scene out again after the window changes shape: the map with its
// worlds, both sets of bars, the desert overview, a dealt card table and a window open over it, on the
// null device. Each iteration is one resize between two shapes (9:16 and 9:19.5, then 2:3 and 4:3).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "CardsLayer.h"
#include "CustomShadersManager.h"
#include "ExitWindow.h"
#include "GameConfigManager.h"
#include "GamePlayScene.h"
#include "LevelManager.h"
#include "LocaleManager.h"
#include "SecureMapStorageUtils.h"
#include "WorldManager.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"
#include "engine/render/Renderer.h"

namespace {

[[noreturn]] void fail(const char* why) {
    std::fprintf(stderr, "bench_shell_resize: %s\n", why);
    std::exit(1);
}

/// The play scene headless, level 1 dealt, the pause window open over it.
class PlayScene {
public:
    PlayScene() {
        using namespace engine;
        dir_ = std::filesystem::temp_directory_path() / ("zv-bench-resize-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        auto* fu = FileUtils::getInstance();
        fu->setDefaultResourceRootPath(ZV_SOURCE_ROOT);
        fu->setSearchPaths({"res"});
        fu->setWritablePath(dir_.string() + "/");
        SettingsStore::reload();
        SecureMapStorageUtils::destroyInstance();
        WorldManager::getInstance()->initialize();
        auto* d = Director::getInstance();
        d->reset();
        d->setFrameSize(Size(1080, 1920));
        d->setDesignResolutionSize(720, 1280, ResolutionPolicy::FIXED_WIDTH);
        renderer_ = Renderer::createNull();
        d->attachRenderer(renderer_.get());
        AudioEngine::useNullBackend();
        GameConfigManager::getInstance()->initialize();
        CustomShadersManager::getInstance()->initialize();
        LevelManager::getInstance()->initialize();
        LocaleManager::getInstance()->initialize();
        auto scene = GamePlayScene::create();
        if (!scene) fail("the play scene could not be built");
        d->runWithScene(scene.get());
        d->advance(0.5f);
        CardsLayer* table = CardsLayer::getRunningCardTable();
        if (!table) fail("the play scene has no card table");
        table->startGame(1);
        d->advance(5.0f);
        ExitWindow::show();
        d->advance(1.0f);
    }
    ~PlayScene() {
        engine::Director::getInstance()->reset();
        engine::Director::getInstance()->detachRenderer(renderer_.get());
        SecureMapStorageUtils::destroyInstance();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    std::filesystem::path dir_;
    std::unique_ptr<engine::Renderer> renderer_;
};

PlayScene& playScene() {
    static PlayScene scene;
    return scene;
}

void resizeBetween(benchmark::State& state, engine::Size a, engine::Size b) {
    playScene();
    auto* d = engine::Director::getInstance();
    bool flip = false;
    for (auto _ : state) {
        d->setFrameSize(flip ? a : b);
        flip = !flip;
    }
    // The frame after a resize draws everything once more; it is not part of the layout.
    d->advance(1.f / 60);
}

void BM_RelayoutPhoneShapes(benchmark::State& state) {
    resizeBetween(state, engine::Size(1080, 1920), engine::Size(1080, 2340));
}
void BM_RelayoutPhoneToTabletAcross(benchmark::State& state) {
    resizeBetween(state, engine::Size(640, 960), engine::Size(1024, 768));
}
BENCHMARK(BM_RelayoutPhoneShapes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelayoutPhoneToTabletAcross)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
