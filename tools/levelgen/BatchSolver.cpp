/*
 * Runs the solver over a list of deals on a pool of threads and boils the outcome down to a few
 * lines of text. solveBatch writes each result into its own item and returns only when all are
 * done; summarizeBatch then sorts the results by status and computes the figures, and
 * formatSummary prints them. Summing up while a batch still runs would read items that the workers
 * are writing.
 */
#include "BatchSolver.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

namespace klondike {
namespace {

// Takes a copy, so sorting leaves the caller's order alone. Adding 0.999999 before the cut rounds
// up: for p = 0.95, ten values give 10.499999 and so rank 10, while twenty give 19.999999 and rank
// 19.
double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Nearest rank.
    size_t rank = static_cast<size_t>(p * static_cast<double>(values.size()) + 0.999999);
    // Keeps p = 0 from giving rank 0, whose index would wrap around. The empty case has already
    // returned, so the upper bound is at least 1.
    rank = std::clamp<size_t>(rank, 1, values.size());
    return values[rank - 1];
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

void solveBatch(std::vector<BatchItem>& items, int drawCount, const SolverOptions& options, int threads,
                const std::function<void(const BatchItem&, size_t done)>& onDone) {
    std::atomic<size_t> next{0};
    std::mutex doneMutex;
    size_t done = 0;
    auto work = [&]() {
        for (;;) {
            // Each index is handed out once, so the workers write to different items and need no
            // lock for it. A long deal holds up only its own worker while the others go on;
            // `items` must not be resized meanwhile.
            const size_t i = next.fetch_add(1);
            if (i >= items.size()) return;
            items[i].result = solveDeal(items[i].deal, drawCount, options);
            // Taken after the solving, so only the count and the callback run one at a time.
            // `done` follows the order of finishing, not the index, and a slow callback makes
            // other finishing workers wait.
            std::lock_guard<std::mutex> lock(doneMutex);
            ++done;
            if (onDone) onDone(items[i], done);
        }
    };
    std::vector<std::thread> pool;
    // Each deal takes `options.threads` of the threads.
    const int concurrent = std::max(1, threads / std::max(1, options.threads));
    // With 8 threads in all and 3 per deal, two deals run side by side; with 2 in all and 4 per
    // deal the division gives 0 and is raised to one.
    for (int t = 0; t < concurrent; ++t) pool.emplace_back(work);
    // The workers hold references to this function's locals, so it may not return before they have
    // ended.
    for (auto& t : pool) t.join();
}

BatchSummary summarizeBatch(const std::vector<BatchItem>& items, double wallSeconds) {
    BatchSummary s;
    s.deals = items.size();
    s.wallSeconds = wallSeconds;
    // Holds times of both proven outcomes, minimal and impossible; the other statuses are only
    // counted.
    std::vector<double> proven;
    std::vector<double> minimalSeconds;
    std::vector<double> minimalMoves;
    double sum = 0;
    for (const BatchItem& item : items) {
        const SolverResult& r = item.result;
        switch (r.status) {
            case SOLVE_STATUS::MINIMAL:
                ++s.minimal;
                proven.push_back(r.seconds);
                minimalSeconds.push_back(r.seconds);
                minimalMoves.push_back(r.moveCount);
                sum += r.moveCount;
                break;
            case SOLVE_STATUS::IMPOSSIBLE:
                ++s.impossible;
                proven.push_back(r.seconds);
                break;
            case SOLVE_STATUS::FOUND:
                ++s.found;
                break;
            case SOLVE_STATUS::UNDECIDED:
                ++s.undecided;
                break;
            case SOLVE_STATUS::INVALID:
                ++s.invalid;
                break;
        }
    }
    s.medianProvenSeconds = median(proven);
    s.p95ProvenSeconds = percentile(proven, 0.95);
    s.medianMinimalSeconds = median(minimalSeconds);
    s.medianMinimalMoves = median(minimalMoves);
    s.meanMinimalMoves = minimalMoves.empty() ? 0 : sum / static_cast<double>(minimalMoves.size());
    return s;
}

std::string formatSummary(const BatchSummary& s) {
    // An empty batch divides by 1, so its percentages print as 0 instead of not-a-number.
    const double n = s.deals ? static_cast<double>(s.deals) : 1.0;
    char buf[1024];
    std::snprintf(buf, sizeof buf,
                  "deals %zu: proved minimal %.1f %% (%zu), proved impossible %.1f %% (%zu), "
                  "solved but not proved minimal %.1f %% (%zu), undecided %.1f %% (%zu)%s\n"
                  "decided %.1f %%; time to a proven result: median %.3f s, 95th percentile %.3f s; "
                  "median time to a proven-minimal solution %.3f s\n"
                  "minimal solutions: median %.1f moves, mean %.1f moves; wall time %.1f s\n",
                  s.deals, 100.0 * s.minimal / n, s.minimal, 100.0 * s.impossible / n, s.impossible,
                  100.0 * s.found / n, s.found, 100.0 * s.undecided / n, s.undecided,
                  s.invalid ? (", INVALID " + std::to_string(s.invalid)).c_str() : "",
                  100.0 * (s.minimal + s.impossible) / n, s.medianProvenSeconds, s.p95ProvenSeconds,
                  s.medianMinimalSeconds, s.medianMinimalMoves, s.meanMinimalMoves, s.wallSeconds);
    return buf;
}

}  // namespace klondike
