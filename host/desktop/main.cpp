// The desktop game: a window on Linux, or headless with a driver script.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "DesktopApp.h"
#include "DesktopOptions.h"
#include "engine/app/MemoryTrimmer.h"

namespace {
// Mesa's software rasteriser wakes one thread per core for every frame it draws. A picture of a phone's
// size gains nothing from more than four, and each one woken costs: it gets at most four unless the user
// says otherwise (hardware drivers do not read this). Set before any other thread starts.
void limitSoftwareRasterThreads() {
    if (std::getenv("LP_NUM_THREADS")) return;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    setenv("LP_NUM_THREADS", std::to_string(std::min(cores, 4u)).c_str(), 0);
}
}  // namespace

int main(int argc, char** argv) {
    limitSoftwareRasterThreads();
    engine::MemoryTrimmer::configureAllocator();
    std::vector<std::string> args(argv + 1, argv + argc);
    desktop::DesktopOptions options;
    std::string error;
    std::string program = argc > 0 ? argv[0] : "zovavezad";
    if (!desktop::parseDesktopOptions(args, options, error)) {
        std::fprintf(stderr, "zovavezad: %s\n%s", error.c_str(), desktop::getDesktopUsage(program).c_str());
        return 2;
    }
    if (options.showHelp) {
        std::printf("%s", desktop::getDesktopUsage(program).c_str());
        return 0;
    }
    return desktop::runDesktopApp(options, program);
}
