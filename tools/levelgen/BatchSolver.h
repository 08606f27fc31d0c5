#pragma once
// Solves many deals on a few threads and sums the outcome up.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Cards.h"
#include "Solver.h"

namespace klondike {

/// One deal of a batch and what the solver made of it.
struct BatchItem {
    uint64_t index = 0;
    Deal deal{};
    SolverResult result;
};

/// Figures over a finished batch.
struct BatchSummary {
    size_t deals = 0;
    size_t minimal = 0;
    size_t found = 0;
    size_t impossible = 0;
    size_t undecided = 0;
    size_t invalid = 0;
    /// Median and 95th percentile of the seconds to a proven result (minimal or impossible).
    double medianProvenSeconds = 0;
    double p95ProvenSeconds = 0;
    /// Median seconds of the deals proved minimal.
    double medianMinimalSeconds = 0;
    /// Median and mean length of the proven-minimal solutions.
    double medianMinimalMoves = 0;
    double meanMinimalMoves = 0;
    /// Wall-clock seconds of the whole batch.
    double wallSeconds = 0;
};

/// Solves every item on `threads` threads in all, `options.threads` of them per deal; `onDone`
/// runs (serialised) as each item finishes.
void solveBatch(std::vector<BatchItem>& items, int drawCount, const SolverOptions& options, int threads,
                const std::function<void(const BatchItem&, size_t done)>& onDone);

/// Sums a finished batch up.
BatchSummary summarizeBatch(const std::vector<BatchItem>& items, double wallSeconds);

/// The summary as a few readable lines.
std::string formatSummary(const BatchSummary& summary);

}  // namespace klondike
