// Runs the headless desktop game for a short and a long simulated time and checks that its peak
// memory hardly grows with the length of the run: a headless game must be able to run for hours.
// Usage: headless_memory_check GAME WORK_DIR
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Peak resident memory in KB of one run of the game waiting `seconds` of simulated time, or -1.
long peakKilobytes(const std::string& game, const std::string& dir, int seconds) {
    std::string script = dir + "/wait" + std::to_string(seconds) + ".script";
    std::ofstream(script) << "wait " << seconds << "\nquit\n";
    std::string data = dir + "/data";
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        freopen("/dev/null", "w", stderr);
        execl(game.c_str(), game.c_str(), "--headless", "--script", script.c_str(), "--data-dir",
              data.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid) return -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the game waiting %d s ended with status %d\n", seconds, status);
        return -1;
    }
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s GAME WORK_DIR\n", argv[0]);
        return 2;
    }
    std::string game = argv[1], dir = argv[2];
    std::error_code error;
    std::filesystem::remove_all(dir, error);
    std::filesystem::create_directories(dir + "/data", error);
    long shortRun = peakKilobytes(game, dir, 5);
    long longRun = peakKilobytes(game, dir, 300);
    if (shortRun < 0 || longRun < 0) return 1;
    long growth = longRun - shortRun;
    std::printf("peak memory: %ld KB after 5 s, %ld KB after 300 s (growth %ld KB)\n", shortRun, longRun,
                growth);
    // Five simulated minutes of idle frames must not keep their draw records (about 90 MB of them).
    const long allowedGrowth = 20 * 1024;
    if (growth > allowedGrowth) {
        std::fprintf(stderr, "peak memory grew by %ld KB over a long run (allowed %ld KB)\n", growth,
                     allowedGrowth);
        return 1;
    }
    return 0;
}
