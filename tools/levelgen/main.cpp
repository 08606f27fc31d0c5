// levelgen: solves Klondike deals and builds the shipped level pack.
//
//   levelgen solve [options] CODE x52        one deal, 52 card codes in level-file order
//   levelgen solve [options] --file FILE     one deal per line
//   levelgen batch [options] --seed S --count N [--first I] [--out FILE]
//   levelgen deal --seed S --index I         prints the codes of a generated deal
//   levelgen pack --config FILE              builds the level pack from solved candidates
//
// Options: --draw 1|3 (default 1), --time SECONDS per deal (30), --states N (20000000),
// --threads T (batch, default 2), --deal-threads 1|2 (threads per deal: solve 2, batch 1), --quiet.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BatchSolver.h"
#include "DealUtils.h"
#include "LevelPack.h"
#include "SolutionText.h"
#include "Solver.h"

using namespace klondike;

namespace {

// Turns a command line into one of four jobs: solving given deals, solving a numbered run of
// generated deals, printing one generated deal, or building a level pack. The arguments are first
// split into a command word, plain words and named text values; each command then converts and
// range-checks the values it needs before starting work. The solve and batch commands share one
// option reader, which they must call after setting their own defaults. Results go to standard
// output or to the chosen batch file, while progress and usage errors go to standard error. Exit
// status 2 means the command line or pack configuration was rejected, and 1 means the work itself
// failed.
struct Args {
    std::string command;
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
    bool has(const std::string& k) const { return options.count(k) != 0; }
    std::string get(const std::string& k, const std::string& fallback) const {
        auto it = options.find(k);
        return it == options.end() ? fallback : it->second;
    }
};

int usage() {
    std::fprintf(stderr,
                 "usage: levelgen solve [--draw 1|3] [--time S] [--states N] CODE x52 | --file FILE\n"
                 "       levelgen batch --seed S --count N [--first I] [--draw 1|3] [--time S] [--threads T] "
                 "[--out FILE]\n"
                 "       levelgen deal --seed S --index I\n"
                 "       levelgen pack --config FILE\n");
    return 2;
}

// Splits `solve --draw 3 --quiet` into the command `solve` and the options `draw` = `3` and
// `quiet` = `1`. Option names lose their two dashes. Values stay text here, since their ranges are
// checked later by the command that reads them. A repeated option keeps its last value.
bool parseArgs(int argc, char** argv, Args& args) {
    if (argc < 2) return false;
    args.command = argv[1];
    static const std::set<std::string> flags = {"quiet"};
    for (int i = 2; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strncmp(a, "--", 2) == 0) {
            const std::string key(a + 2);
            if (flags.count(key)) {
                // Only the presence of a flag matters, as the commands ask for it through `has`.
                args.options[key] = std::string(1, '1');
            } else {
                // An option that is not a flag must be followed by a value; `++i` below consumes
                // that value so it is not read again as a word of its own.
                if (i + 1 >= argc) return false;
                args.options[key] = argv[++i];
            }
        } else {
            args.positional.push_back(a);
        }
    }
    return true;
}

// Accepts text only if the whole of it is a number within the inclusive range: `1e3` reads as
// 1000, while `30s` fails because parsing stops at the `s`. Empty text fails too, and callers rely
// on that to make an option required by passing an empty fallback. `out` keeps its old value on
// failure.
bool readNumber(const std::string& text, double lo, double hi, double& out) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Fills the settings shared by solve and batch, printing the reason and returning false at the
// first bad value. Outputs set before that point stay changed, so callers must stop on false.
bool readOptions(const Args& args, int& draw, SolverOptions& options, int& threads) {
    double v = 0;
    // The range alone would let 2 or 2.5 through, so the two legal values are also compared
    // exactly.
    if (!readNumber(args.get("draw", "1"), 1, 3, v) || (v != 1 && v != 3)) {
        std::fprintf(stderr, "levelgen: --draw must be 1 or 3\n");
        return false;
    }
    draw = static_cast<int>(v);
    if (!readNumber(args.get("time", "30"), 0.001, 1e6, v)) {
        std::fprintf(stderr, "levelgen: --time must be a positive number of seconds\n");
        return false;
    }
    options.timeLimit = v;
    if (!readNumber(args.get("states", "20000000"), 1000, 2e9, v)) {
        std::fprintf(stderr, "levelgen: --states must be at least 1000\n");
        return false;
    }
    options.maxStates = static_cast<size_t>(v);
    if (!readNumber(args.get("threads", "2"), 1, 256, v)) {
        std::fprintf(stderr, "levelgen: --threads must be between 1 and 256\n");
        return false;
    }
    threads = static_cast<int>(v);
    // The fallback is whatever the caller already put in `options.threads`, which is how solve
    // defaults to two threads per deal and batch to one.
    if (!readNumber(args.get("deal-threads", std::to_string(options.threads)), 1, 2, v)) {
        std::fprintf(stderr, "levelgen: --deal-threads must be 1 or 2\n");
        return false;
    }
    options.threads = static_cast<int>(v);
    return true;
}

void printResult(const std::string& label, const SolverResult& r) {
    std::printf("%s: %s", label.c_str(), getStatusName(r.status));
    if (r.moveCount >= 0) std::printf(", %d moves", r.moveCount);
    // A lower bound is news only while the answer is open. For a minimal solution it equals the
    // move count, and the other two excluded statuses have no solution to bound.
    if (r.status != SOLVE_STATUS::MINIMAL && r.status != SOLVE_STATUS::IMPOSSIBLE &&
        r.status != SOLVE_STATUS::INVALID)
        std::printf(", at least %d moves", r.lowerBound);
    std::printf(" (%.3f s, %zu states)\n", r.seconds, r.statesStored);
    if (!r.error.empty()) std::printf("  %s\n", r.error.c_str());
    if (!r.moves.empty()) std::printf("  %s\n", formatMoves(r.moves).c_str());
}

int commandSolve(const Args& args) {
    int draw = 1;
    int threads = 1;
    SolverOptions options;
    // Must be set before `readOptions`, which uses it as the default for `--deal-threads`.
    options.threads = 2;
    if (!readOptions(args, draw, options, threads)) return 2;
    std::vector<std::string> deals;
    if (args.has("file")) {
        std::ifstream in(args.get("file", ""));
        if (!in) {
            std::fprintf(stderr, "levelgen: cannot read %s\n", args.get("file", "").c_str());
            return 1;
        }
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] != '#') deals.push_back(line);
    } else {
        std::string all;
        // All the words form a single deal, so the codes may come as 52 separate arguments or as
        // one quoted string.
        for (const std::string& p : args.positional) all += p + " ";
        deals.push_back(all);
    }
    if (!args.has("quiet")) {
        // Long searches say how far they have got.
        options.onProgress = [](const SolverProgress& p) {
            std::fprintf(stderr, "  ... %.0f s: %s, %.1f M states, at least %d moves\n", p.seconds,
                         p.phase == 0 ? "looking for a solution" : "looking for the shortest", p.states / 1e6,
                         p.lowerBound);
        };
    }
    int failures = 0;
    for (size_t i = 0; i < deals.size(); ++i) {
        Deal deal;
        // Numbers count the deals kept from the file, starting at 1; blank lines and lines
        // starting with `#` are not counted.
        const std::string label = deals.size() > 1 ? "deal " + std::to_string(i + 1) : "deal";
        if (!parseDeal(deals[i], deal)) {
            std::printf("%s: invalid (52 distinct card codes expected: suit * 100 + rank)\n", label.c_str());
            // Only unreadable deals make the exit status 1. A deal found impossible or left
            // undecided is still a normal result, and the remaining deals are solved either way.
            ++failures;
            continue;
        }
        printResult(label, solveDeal(deal, draw, options));
    }
    return failures ? 1 : 0;
}

// Tab-separated: index, status, moves, lower bound, seconds, states, deal codes, solution.
std::string formatBatchLine(const BatchItem& item) {
    const SolverResult& r = item.result;
    // Holds just the short numeric columns and the status; the deal and its solution vary in
    // length and are appended as strings instead.
    char head[160];
    std::snprintf(head, sizeof head, "%llu\t%s\t%d\t%d\t%.3f\t%zu\t",
                  static_cast<unsigned long long>(item.index), getStatusName(r.status), r.moveCount,
                  r.lowerBound, r.seconds, r.statesStored);
    return head + formatDeal(item.deal) + "\t" + formatMoves(r.moves);
}

// Solves the deals numbered from `first` up to but not including `first + count`, so `--first 100
// --count 50` covers 100 to 149. Leaving out `--seed` or `--count` yields empty text, which
// `readNumber` refuses.
int commandBatch(const Args& args) {
    int draw = 1;
    int threads = 2;
    SolverOptions options;
    if (!readOptions(args, draw, options, threads)) return 2;
    double seed = 0, count = 0, first = 0;
    if (!readNumber(args.get("seed", ""), 0, 1.8e19, seed) ||
        !readNumber(args.get("count", ""), 1, 1e9, count) ||
        !readNumber(args.get("first", "0"), 0, 1e12, first)) {
        std::fprintf(stderr, "levelgen: batch needs --seed S and --count N (and an optional --first I)\n");
        return 2;
    }
    const std::string outPath = args.get("out", "");
    std::set<uint64_t> done;
    if (!outPath.empty()) {
        // Resuming: deals already in the output file are skipped.
        std::ifstream in(outPath);
        // The index is the first column written by `formatBatchLine`, and the conversion stops at
        // the tab after it. If the file does not exist yet, the loop reads nothing and no deal is
        // skipped.
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] != '#') done.insert(std::strtoull(line.c_str(), nullptr, 10));
    }
    std::vector<BatchItem> items;
    for (uint64_t i = static_cast<uint64_t>(first); i < static_cast<uint64_t>(first + count); ++i) {
        if (done.count(i)) continue;
        BatchItem item;
        item.index = i;
        item.deal = createRandomDeal(static_cast<uint64_t>(seed), i);
        items.push_back(item);
    }
    FILE* out = stdout;
    if (!outPath.empty()) {
        // Append mode keeps the results of earlier runs, which the skipping above depends on.
        out = std::fopen(outPath.c_str(), "a");
        if (!out) {
            std::fprintf(stderr, "levelgen: cannot write %s\n", outPath.c_str());
            return 1;
        }
    }
    const bool quiet = args.has("quiet");
    const auto start = std::chrono::steady_clock::now();
    auto lastReport = start;
    size_t minimal = 0, impossible = 0;
    solveBatch(items, draw, options, threads, [&](const BatchItem& item, size_t n) {
        std::fprintf(out, "%s\n", formatBatchLine(item).c_str());
        // Flushing after each deal keeps finished results on disk if a long run is interrupted, so
        // the next run can skip them.
        std::fflush(out);
        minimal += item.result.status == SOLVE_STATUS::MINIMAL;
        impossible += item.result.status == SOLVE_STATUS::IMPOSSIBLE;
        const auto now = std::chrono::steady_clock::now();
        // Reports are at least ten seconds apart, except that the last deal always triggers one.
        if (!quiet && (now - lastReport > std::chrono::seconds(10) || n == items.size())) {
            lastReport = now;
            std::fprintf(stderr, "batch: %zu of %zu deals, %zu proved minimal, %zu impossible, %.0f s\n", n,
                         items.size(), minimal, impossible,
                         std::chrono::duration<double>(now - start).count());
        }
    });
    if (out != stdout) std::fclose(out);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Goes to standard error so that standard output carries result lines only. It covers the
    // deals of this run, without those skipped as already done.
    std::fprintf(stderr, "%s", formatSummary(summarizeBatch(items, wall)).c_str());
    return 0;
}

int commandDeal(const Args& args) {
    double seed = 0, index = 0;
    if (!readNumber(args.get("seed", ""), 0, 1.8e19, seed) ||
        !readNumber(args.get("index", ""), 0, 1e12, index)) {
        std::fprintf(stderr, "levelgen: deal needs --seed S and --index I\n");
        return 2;
    }
    std::printf(
        "%s\n",
        formatDeal(createRandomDeal(static_cast<uint64_t>(seed), static_cast<uint64_t>(index))).c_str());
    return 0;
}

// A configuration that cannot be loaded returns 2 and a failed build returns 1; `error` carries
// the message in both cases.
int commandPack(const Args& args) {
    PackConfig config;
    std::string error;
    if (!loadPackConfig(args.get("config", ""), config, error)) {
        std::fprintf(stderr, "levelgen: %s\n", error.c_str());
        return 2;
    }
    PackReport report;
    if (!buildLevelPack(config, report, error)) {
        std::fprintf(stderr, "levelgen: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s", report.text.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (!parseArgs(argc, argv, args)) return usage();
    if (args.command == "solve") return commandSolve(args);
    if (args.command == "batch") return commandBatch(args);
    if (args.command == "deal") return commandDeal(args);
    if (args.command == "pack") return commandPack(args);
    return usage();
}
