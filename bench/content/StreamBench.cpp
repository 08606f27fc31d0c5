// Streams a 1 MB level pack from the devserver on loopback and prints the main thread's time per frame
// while it downloads, is checked and stored (the digest, parse check and write run on a worker), and
// the time the start-up step of the catalogue check costs before the first frame.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CDNDataManager.h"
#include "GameConfigManager.h"
#include "ResourceStreamManager.h"
#include "UserInfoManager.h"
#include "WorldManager.h"
#include "engine/app/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "net/NetTestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

// Keeps fractions: 250 us gives 0.25.
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

/// A valid level pack padded to about `bytes`.
std::string levelPack(size_t bytes) {
    std::string pack = engine::FileUtils::getInstance()->getStringFromFile("res/level/level1.json");
    const size_t close = pack.rfind('}');
    // The 16 bytes leave room for the text added around the padding. The size test comes first
    // because the unsigned subtraction would wrap for a small `bytes`; the pack then gets an empty
    // pad.
    std::string pad(bytes > pack.size() + 16 ? bytes - pack.size() - 16 : 0, 'x');
    // Cuts the outermost closing brace and puts it back after the new member, so the original
    // members stay as they were. If that brace ends the file, 1,048,576 requested bytes give
    // 1,048,569.
    return pack.substr(0, close) + ",\"pad\":\"" + pad + "\"}";
}

}  // namespace

int main() {
    auto* files = engine::FileUtils::getInstance();
    files->setDefaultResourceRootPath(ZV_SOURCE_ROOT);
    files->setSearchPaths({"res"});
    char tmpl[] = "/tmp/zv-stream-bench-XXXXXX";
    // mkdtemp replaces the X's in `tmpl` itself, so it must be a writable array. The trailing
    // slash lets file names be appended directly, as the size check below does.
    const std::string dir = std::string(mkdtemp(tmpl)) + "/";
    files->setWritablePath(dir);
    engine::SettingsStore::reload();
    WorldManager::getInstance()->initialize();
    auto* director = engine::Director::getInstance();
    director->reset();
    director->setFrameSize(engine::Size(720, 1280));
    director->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FIXED_WIDTH);
    // An empty scene, so the frame times hold little besides the content work.
    director->runWithScene(engine::Scene::create().get());

    nettest::DevServer server;
    if (!server.start()) {
        std::fprintf(stderr, "the devserver did not start\n");
        return 1;
    }
    const std::string pack = levelPack(1u << 20);
    std::filesystem::create_directories(server.contentDir() + "/level");
    // The temporary stream closes at the end of this statement, so the whole pack is on disk
    // before the loop below can request it.
    std::ofstream(server.contentDir() + "/level/level1.json", std::ios::binary) << pack;
    GameConfigManager::setContentHost(server.contentUrl());
    UserInfoManager::getInstance()->setItem("user_id", "7");

    // What the start-up step itself costs: it only queues the check for the next frame.
    auto t0 = Clock::now();
    director->runOnMainThread([] { CDNDataManager::getInstance()->startWhenLogin(); });
    const double startupStepMs = ms(Clock::now() - t0);

    std::vector<double> frames;
    auto* stream = ResourceStreamManager::instance();
    auto* http = engine::HttpClient::getInstance();
    // Ends the loop even if the download never starts or never finishes.
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    bool started = false;
    for (;;) {
        auto a = Clock::now();
        director->mainLoop(1.f / 60);
        frames.push_back(ms(Clock::now() - a));
        // Latches once streaming has been seen. The queues can also be empty before the check has
        // begun, and without this the loop could end on its first pass.
        started = started || stream->isStreaming();
        // Work passes between the catalogue check, the stream's tasks and the HTTP client, so all
        // of them must be at rest in the same pass.
        const bool idle = started && !CDNDataManager::getInstance()->isRequesting() && !stream->isBusy() &&
                          stream->getTaskCount() == 0 && http->getInFlightCount() == 0 &&
                          http->getPendingCount() == 0;
        if (idle || Clock::now() > deadline) break;
        // Lies outside the timed span: it gives the worker and the server time to run without
        // counting towards a frame.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Compares sizes only; a missing or partly written file gives "NO".
    const bool stored = files->getFileSize(dir + "level/level1.json") == static_cast<int64_t>(pack.size());
    double worst = 0, total = 0;
    for (double f : frames) {
        worst = std::max(worst, f);
        total += f;
    }
    std::printf("level pack: %zu bytes, stored and checked: %s\n", pack.size(), stored ? "yes" : "NO");
    std::printf(
        "frames while streaming: %zu, main-thread time per frame: mean %.3f ms, worst %.3f ms "
        "(budget 8 ms)\n",
        frames.size(), frames.empty() ? 0 : total / static_cast<double>(frames.size()), worst);
    std::printf("start-up step of the catalogue check before the first frame: %.4f ms\n", startupStepMs);
    server.stop();
    std::filesystem::remove_all(dir);
    // The exit code judges the worst frame, not the mean: a single frame of 8 ms or more fails the
    // run, as does a pack that was not stored.
    return stored && worst < 8.0 ? 0 : 1;
}
