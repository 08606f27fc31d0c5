// Times the desktop game from process start to its first drawn frame: starts it RUNS times with a
// script that quits after the first frame, and prints the median and spread of the time from fork
// to the game's "first-frame-ms" line. Usage: bench_shell_startup RUNS GAME [ARGS...]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
    double external = -1;  // fork to the marker line, ms
    double internal = -1;  // what the game itself measured, ms
};

Run runOnce(char** argv) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    auto start = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        setenv("ZOVAVEZAD_REPORT_FIRST_FRAME", "1", 1);
        execv(argv[0], argv);
        _exit(127);
    }
    close(fds[1]);
    Run r;
    std::string buffer;
    char chunk[4096];
    ssize_t n;
    while ((n = read(fds[0], chunk, sizeof chunk)) > 0) {
        buffer.append(chunk, static_cast<size_t>(n));
        auto pos = buffer.find("first-frame-ms ");
        if (r.external < 0 && pos != std::string::npos && buffer.find('\n', pos) != std::string::npos) {
            r.external = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            r.internal = std::atof(buffer.c_str() + pos + 15);
        }
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the game failed (status %d):\n%s\n", status, buffer.c_str());
        return {};
    }
    return r;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RUNS GAME [ARGS...]\n", argv[0]);
        return 2;
    }
    int runs = std::max(1, std::atoi(argv[1]));
    std::vector<double> external, internal;
    for (int i = 0; i < runs + 1; ++i) {
        Run r = runOnce(argv + 2);
        if (r.external < 0) return 1;
        if (i == 0) continue;  // the first run warms the file cache
        external.push_back(r.external);
        internal.push_back(r.internal);
    }
    std::sort(external.begin(), external.end());
    std::printf(
        "start to first frame over %d runs: median %.1f ms (min %.1f, max %.1f); inside the game %.1f ms\n",
        runs, median(external), external.front(), external.back(), median(internal));
    std::printf("target 200 ms: median is %.2f of it\n", median(external) / 200.0);
    return 0;
}
