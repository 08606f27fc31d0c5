// Prints how the solver does on random draw-one deals: the share proved minimal, proved
// impossible and left undecided within the per-deal budget, the times to a proven result, the
// length of the minimal solutions and the peak memory.
//
//   bench_solver [--deals 1000] [--seed 2024] [--threads 2] [--deal-threads 2] [--time 30] [--states 32000000]
//                [--first 0] [--list FILE]
//
// --threads is the total; each deal takes --deal-threads of them, so the default solves one deal
// at a time on two threads. --list writes one line per deal (index, outcome, moves, lower bound,
// seconds, states stored), for comparing two builds deal by deal. --first starts at that deal of the
// seed's stream, so a long run can be split between processes and the lists joined afterwards.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "BatchSolver.h"
#include "DealUtils.h"

using namespace klondike;

int main(int argc, char** argv) {
    long deals = 1000;
    long first = 0;
    unsigned long long seed = 2024;
    int threads = 2;
    int dealThreads = 2;
    double seconds = 30;
    double states =
        32e6;  // peak about 2.3 GB on two threads; with 20 M the budget ran out well before the 30 s on the hardest deals
    std::string listPath;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string k = argv[i];
        const char* v = argv[i + 1];
        if (k == "--deals")
            deals = std::atol(v);
        else if (k == "--seed")
            seed = std::strtoull(v, nullptr, 10);
        else if (k == "--threads")
            threads = std::atoi(v);
        else if (k == "--deal-threads")
            dealThreads = std::atoi(v);
        else if (k == "--time")
            seconds = std::atof(v);
        else if (k == "--states")
            states = std::atof(v);
        else if (k == "--list")
            listPath = v;
        else if (k == "--first")
            first = std::atol(v);
        else {
            std::fprintf(stderr,
                         "usage: bench_solver [--deals N] [--seed S] [--threads T] [--deal-threads 1|2] "
                         "[--time SECONDS] [--states N] [--first I] [--list FILE]\n");
            return 2;
        }
    }
    if (deals < 1 || first < 0 || threads < 1 || dealThreads < 1 || dealThreads > 2 || seconds <= 0 ||
        states < 1000) {
        std::fprintf(stderr, "bench_solver: the counts and the time must be positive\n");
        return 2;
    }
    std::vector<BatchItem> items(static_cast<size_t>(deals));
    for (long i = 0; i < deals; ++i) {
        items[i].index = static_cast<uint64_t>(first + i);
        items[i].deal = createRandomDeal(seed, items[i].index);
    }
    SolverOptions options;
    options.timeLimit = seconds;
    options.maxStates = static_cast<size_t>(states);
    options.threads = dealThreads;
    std::printf(
        "solver bench: %ld draw-one deals of seed %llu from deal %ld, %d threads (%d per deal), %.0f s and "
        "%.0f M states per deal\n",
        deals, seed, first, threads, dealThreads, seconds, states / 1e6);
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    auto last = start;
    solveBatch(items, 1, options, threads, [&](const BatchItem&, size_t done) {
        const auto now = std::chrono::steady_clock::now();
        if (now - last > std::chrono::seconds(30)) {
            last = now;
            std::fprintf(stderr, "  %zu of %ld deals, %.0f s\n", done, deals,
                         std::chrono::duration<double>(now - start).count());
        }
    });
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s", formatSummary(summarizeBatch(items, wall)).c_str());
    if (!listPath.empty()) {
        std::ofstream list(listPath);
        for (const BatchItem& item : items) {
            const SolverResult& r = item.result;
            list << item.index << '\t' << getStatusName(r.status) << '\t' << r.moveCount << '\t'
                 << r.lowerBound << '\t' << r.seconds << '\t' << r.statesStored << '\n';
        }
        if (!list) std::fprintf(stderr, "bench_solver: could not write %s\n", listPath.c_str());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory %.0f MB (resident, whole process)\n", usage.ru_maxrss / 1024.0);
    return 0;
}
