// The card table on the null renderer with the simulated clock:
//  - BM_MoveHandlers: one tap-to-move from touch began to touch ended (the move is decided, scored,
//    recorded and handed from pile to pile, its animations started), without any frame;
//  - BM_MoveSettled: the same tap followed by the frames that settle the cards, minus the same number
//    of idle frames (reported as "beyond_frames_us");
//  - BM_AutoCompleteBursts: the automatic completion of a whole deal (52 landings, their bursts
//    overlapping), once without bursts and once with them: the median CPU per frame that updating and
//    submitting the live particles adds ("particles_cpu_us"), and the most draw calls of a frame
//    against a full frame of the table at rest;
//  - BM_IdleFrame: one frame of the table at rest, with the heap allocations it makes ("allocs"), and
//    the same without drawing (the table's own share).
// A queen of hearts is tapped back and forth between two black kings, so every iteration is one real
// move of the same kind.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <new>
#include <vector>

#include "../support/AllocationCounter.h"
#include "CardsLayer.h"
#include "CustomShadersManager.h"
#include "GameConfigManager.h"
#include "GamePlayScene.h"
#include "LevelManager.h"
#include "MapLayer.h"
#include "ParticleManager.h"
#include "SecureMapStorageUtils.h"
#include "WorldManager.h"
#include "engine/app/Director.h"
#include "engine/app/RedrawFlag.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/util/WallClock.h"

namespace {

constexpr float kFrame = 1.f / 60;
// Frames that settle one tableau move (the longest flight is under 0.62 s).
constexpr int kSettleFrames = 40;

/// The play scene with a game in the stable state and the queen between the kings.
class Table {
public:
    Table() {
        using namespace engine;
        dir_ = std::filesystem::temp_directory_path() / ("zv-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "level");
        writeLevel();
        auto* fu = FileUtils::getInstance();
        fu->setDefaultResourceRootPath(ZV_SOURCE_ROOT);
        fu->setSearchPaths({"res"});
        fu->setWritablePath(dir_.string() + "/");
        SettingsStore::reload();
        SecureMapStorageUtils::destroyInstance();
        // The world catalogue the map is built from, as the start-up chain loads it.
        WorldManager::getInstance()->initialize();
        auto* d = Director::getInstance();
        d->reset();
        d->setFrameSize(Size(720, 1280));
        d->setDesignResolutionSize(720, 1280, ResolutionPolicy::FIXED_WIDTH);
        renderer_ = Renderer::createNull();
        d->attachRenderer(renderer_.get());
        AudioEngine::useNullBackend();
        GameConfigManager::getInstance()->initialize();
        CustomShadersManager::getInstance()->initialize();
        LevelManager::getInstance()->initialize();
        auto scene = GamePlayScene::create();
        if (!scene) {
            std::fprintf(stderr, "bench_cards: the play scene could not be built\n");
            std::exit(1);
        }
        d->runWithScene(scene.get());
        table_ = CardsLayer::getRunningCardTable();
        // As the level window does: the map sinks and hides its level buttons, then the deal.
        if (auto* map = scene->getChildByName<MapLayer>("MapLayer"); map && map->getOpenMap())
            map->closeTileMap();
        table_->startGame(1);
        d->advance(2.0f);
        arrange();
    }
    ~Table() {
        engine::Director::getInstance()->reset();
        engine::Director::getInstance()->detachRenderer(renderer_.get());
        SecureMapStorageUtils::destroyInstance();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    /// Taps the queen: it moves to the other king.
    void tapQueen() {
        Card* queen = table_->getCard(12);
        const engine::Vec2 at = queen->getParent()->convertToWorldSpace(queen->getPosition());
        auto* d = engine::Director::getInstance();
        d->handleTouchBegan(0, at);
        d->handleTouchEnded(0, at);
    }
    /// Frames, with the wall clock following them (the game's 200 ms re-touch rule runs on it).
    static void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::WallClock::advanceMilliseconds(17);
            engine::Director::getInstance()->mainLoop(kFrame);
            // The null device keeps every draw for tests; a game frame keeps none.
            if (auto* null = dynamic_cast<engine::NullRenderBackend*>(
                    engine::Director::getInstance()->getRenderer()
                        ? engine::Director::getInstance()->getRenderer()->getBackend()
                        : nullptr)) {
                lastDraws() = null->getDraws().size();
                null->resetRecords();
            }
        }
    }
    CardsLayer* table() const { return table_; }
    /// Draw calls of the last frame (the null device's records; its own strings are most of "allocs").
    static size_t lastFrameDrawCalls() { return lastDraws(); }
    /// Every card face up in the tableau, one suit a column with its ace on top: the completion
    /// collects the whole deal.
    void arrangeForCompletion() {
        for (int id = PILE_ID_DEAL; id <= PILE_ID_FOUNDATION_4; ++id) table_->getPile(id)->clearCards();
        for (int suit = 0; suit < 4; ++suit)
            for (int rank = 13; rank >= 1; --rank) place(PILE_ID_TABLEAU_1 + suit, suit * 100 + rank, true);
        frames(60);
        table_->getFSM()->changeState(FSM_STATE_STABLE);
        engine::WallClock::advanceMilliseconds(1000);
    }
    /// Frames then update the scene without drawing it.
    void stopDrawing() { engine::Director::getInstance()->detachRenderer(renderer_.get()); }

private:
    static size_t& lastDraws() {
        static size_t draws = 0;
        return draws;
    }
    void writeLevel() {
        std::ofstream out(dir_ / "level" / "level1.json");
        out << "{\"levelConfigs\":{\"level1\":{\"gid\":1,\"rev\":1,\"optimalMoves\":100,\"stars\":[1.2,1.5],"
               "\"cards\":[";
        for (int i = 0; i < 52; ++i) out << (i ? "," : "") << "\"" << (i / 13) * 100 + i % 13 + 1 << "\"";
        out << "]}}}";
    }
    void place(int pileId, int code, bool faceUp) {
        Card* c = table_->getCard(code);
        c->setPileID(PILE_ID_WASTE);
        c->flipCardWithDuration(faceUp, 0, true);
        table_->getPile(pileId)->addCards({engine::RefPtr<Card>(c)}, false);
    }
    void arrange() {
        for (int id = PILE_ID_DEAL; id <= PILE_ID_FOUNDATION_4; ++id) table_->getPile(id)->clearCards();
        place(PILE_ID_TABLEAU_1, 113, true);  // king of clubs
        place(PILE_ID_TABLEAU_1, 12, true);   // queen of hearts
        place(PILE_ID_TABLEAU_2, 313, true);  // king of spades
        place(PILE_ID_TABLEAU_7, 1, false);   // a face-down card: never completed automatically
        frames(60);
        table_->getFSM()->changeState(FSM_STATE_STABLE);
        engine::WallClock::advanceMilliseconds(1000);
    }

    std::filesystem::path dir_;
    std::unique_ptr<engine::Renderer> renderer_;
    CardsLayer* table_ = nullptr;
};

/// CPU time of the calling thread in microseconds: the handlers' own cost, whatever else the machine runs.
double threadCpuMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_MoveHandlers(benchmark::State& state) {
    engine::WallClock::setMilliseconds(1'700'000'000'000);
    Table t;
    using Clock = std::chrono::steady_clock;
    std::vector<double> samples;
    samples.reserve(static_cast<size_t>(state.max_iterations));
    std::vector<double> cpuSamples;
    cpuSamples.reserve(samples.capacity());
    for (auto _ : state) {
        const double cpuStart = threadCpuMicroseconds();
        const auto start = Clock::now();
        t.tapQueen();
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        cpuSamples.push_back(threadCpuMicroseconds() - cpuStart);
        samples.push_back(us);
        state.SetIterationTime(us / 1e6);
        Table::frames(kSettleFrames);
    }
    state.counters["median_us"] = median(samples);
    state.counters["median_cpu_us"] = median(cpuSamples);
    state.counters["moves"] = static_cast<double>(t.table()->getCardsController()->getMoves().size());
}
BENCHMARK(BM_MoveHandlers)->Unit(benchmark::kMicrosecond)->Iterations(2000)->UseManualTime();

void BM_MoveSettled(benchmark::State& state) {
    engine::WallClock::setMilliseconds(1'700'000'000'000);
    Table t;
    using Clock = std::chrono::steady_clock;
    // Interleaved: a move with its settling frames, then as many frames of the table at rest.
    std::vector<double> moving, idle;
    for (auto _ : state) {
        auto start = Clock::now();
        t.tapQueen();
        Table::frames(kSettleFrames);
        moving.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        start = Clock::now();
        Table::frames(kSettleFrames);
        idle.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    state.counters["beyond_frames_us"] = median(moving) - median(idle);
    state.counters["idle_frames_us"] = median(idle);
}
BENCHMARK(BM_MoveSettled)->Unit(benchmark::kMicrosecond)->Iterations(500);

/// One automatic completion of the whole deal: thread CPU of each frame from its start until the last
/// burst is gone, and the most draw calls of one of those frames.
struct CompletionRun {
    std::vector<double> frameCpuUs;
    size_t maxDrawCalls = 0;
    int landings = 0;
    int maxBurstQuads = 0;  ///< most particle slots of bursts alive at once
};

CompletionRun runCompletion(Table& t) {
    CompletionRun run;
    t.table()->startGame(1);  // a completion is once a game
    Table::frames(120);
    t.arrangeForCompletion();
    t.table()->getFSM()->changeState(FSM_STATE_AUTO_COMPLETE);
    // 52 collections 0.1 s apart, then the last burst's life.
    for (int i = 0; i < 60 * 7; ++i) {
        const double start = threadCpuMicroseconds();
        Table::frames(1);
        run.frameCpuUs.push_back(threadCpuMicroseconds() - start);
        run.maxDrawCalls = std::max(run.maxDrawCalls, Table::lastFrameDrawCalls());
        if (auto* batch = t.table()->getParticleBatch())
            run.maxBurstQuads = std::max(run.maxBurstQuads, batch->getUsedQuads());
    }
    for (int f = PILE_ID_FOUNDATION_1; f <= PILE_ID_FOUNDATION_4; ++f)
        run.landings += static_cast<int>(t.table()->getPile(f)->getCardsCount());
    return run;
}

void BM_AutoCompleteBursts(benchmark::State& state) {
    engine::WallClock::setMilliseconds(1'700'000'000'000);
    Table t;
    Table::frames(60);
    engine::RedrawFlag::raise();  // a full frame of the table at rest
    Table::frames(1);
    const size_t idleDraws = Table::lastFrameDrawCalls();
    std::vector<double> without, with;
    size_t maxDraws = 0, maxDrawsWithout = 0;
    int landings = 0, burstQuads = 0;
    for (auto _ : state) {
        // Without definitions the table makes no burst; the same frames then carry none.
        auto first = runCompletion(t);
        without.insert(without.end(), first.frameCpuUs.begin(), first.frameCpuUs.end());
        ParticleManager::getInstance()->initialize();
        auto second = runCompletion(t);
        with.insert(with.end(), second.frameCpuUs.begin(), second.frameCpuUs.end());
        maxDraws = std::max(maxDraws, second.maxDrawCalls);
        landings = std::min(first.landings, second.landings);
        maxDrawsWithout = first.maxDrawCalls;
        burstQuads = second.maxBurstQuads;
    }
    state.counters["frame_cpu_us_without"] = median(without);
    state.counters["frame_cpu_us_with"] = median(with);
    state.counters["particles_cpu_us"] = median(with) - median(without);
    state.counters["idle_draw_calls"] = static_cast<double>(idleDraws);
    state.counters["max_draw_calls"] = static_cast<double>(maxDraws);
    state.counters["landings"] = landings;
    state.counters["max_draw_calls_without"] = static_cast<double>(maxDrawsWithout);
    state.counters["max_burst_quads"] = burstQuads;
}
BENCHMARK(BM_AutoCompleteBursts)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_IdleFrame(benchmark::State& state) {
    engine::WallClock::setMilliseconds(1'700'000'000'000);
    Table t;
    Table::frames(60);
    const uint64_t before = g_allocations.load();
    for (auto _ : state) Table::frames(1);
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before),
                                                  benchmark::Counter::kAvgIterations);
    state.counters["draw_calls"] = static_cast<double>(Table::lastFrameDrawCalls());
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// The same frames with drawing off: what the table, its actions, timers and listeners cost alone.
void BM_IdleFrameWithoutDrawing(benchmark::State& state) {
    engine::WallClock::setMilliseconds(1'700'000'000'000);
    Table t;
    t.stopDrawing();
    Table::frames(60);
    const uint64_t before = g_allocations.load();
    for (auto _ : state) Table::frames(1);
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_IdleFrameWithoutDrawing)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
