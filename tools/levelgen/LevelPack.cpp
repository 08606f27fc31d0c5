/*
 * Turns a file of solved deals into a level file, a solutions file and a text report.
 * buildLevelPack runs the steps in a fixed order: readCandidates replays each solution and returns
 * the deals in stream order, runBot fills in wins and ratios, and, once the deals are chosen,
 * setStars derives multipliers, expected stars and difficulty from them. The chosen deals are then
 * matched to levels by rank, easiest deal to lowest targetDifficulty. The steps hand their results
 * on in the fields of Candidate, so none can be moved forward. loadPackConfig fills the PackConfig
 * that they share.
 */
#include "LevelPack.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

#include "Board.h"
#include "Bot.h"
#include "DealUtils.h"
#include "SolutionText.h"

namespace klondike {
namespace {

constexpr int LEVELS_PER_DESERT = 25;
// Has to match the four numbers in each row of PackReport::water, which is indexed modulo this
// value.
constexpr int DESERTS_PER_WORLD = 4;
// A level the bot wins fewer games of is "hard": it gets the generous multipliers of the others.
constexpr int ENOUGH_WINS = 4;

// One solved deal on its way into the pack. readCandidates fills the fields up to solutionText,
// runBot adds wins and ratios, and setStars the rest, so the later fields hold defaults until
// then.
struct Candidate {
    uint64_t index = 0;
    int moves = 0;
    Deal deal{};
    std::vector<GameMove> solution;
    std::string solutionText;
    // Filled by the bot.
    int wins = 0;
    std::vector<double> ratios;  // bot moves / optimal, won games only
    // Move limits as multiples of the optimal count: [0] for three stars, [1] for two.
    std::array<float, 2> stars{};
    double difficulty = 0;
    double expectedStars = 0;
};

std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    const size_t b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// Interpolates between the two nearest ranks: for {1.1, 1.2, 1.4, 1.8} and q 0.25, pos is 0.75 and
// the result 1.175. The list must not be empty, since size() - 1 would wrap; setStars tests for
// that before calling.
double quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    const double pos = q * static_cast<double>(v.size() - 1);
    const size_t lo = static_cast<size_t>(pos);
    const size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (pos - static_cast<double>(lo));
}

// Multipliers go in steps of 0.05, rounded up so that the quantile itself still qualifies.
double roundUp(double v) { return std::ceil(v * 20.0 - 1e-9) / 20.0; }

// Takes only lines marked minimal and skips comments, empty lines and other results. The first bad
// line ends the whole read, and out is not touched until the last line has passed.
bool readCandidates(const PackConfig& config, std::vector<Candidate>& out, std::string& error) {
    std::ifstream in(config.candidates);
    if (!in) {
        error = "cannot read the candidates file " + config.candidates;
        return false;
    }
    // Keyed by deal index, so a deal listed twice counts once and the later line replaces the
    // earlier.
    std::map<uint64_t, Candidate> byIndex;
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::stringstream ss(line);
        for (std::string part; std::getline(ss, part, '\t');) f.push_back(part);
        // getline yields no part after a final tab, so a line with an empty solution splits into
        // seven fields, not eight.
        if (f.size() < 7) {
            error = config.candidates + ":" + std::to_string(lineNo) + ": expected 8 tab-separated fields";
            return false;
        }
        if (f[1] != "minimal") continue;
        Candidate c;
        c.index = std::strtoull(f[0].c_str(), nullptr, 10);
        c.moves = std::atoi(f[2].c_str());
        c.solutionText = f.size() > 7 ? f[7] : "";
        if (!parseDeal(f[6], c.deal) || !parseMoves(c.solutionText, c.solution)) {
            error = config.candidates + ":" + std::to_string(lineNo) + ": unreadable deal or solution";
            return false;
        }
        // The file must come from this seed, and its solution must win in exactly its move count.
        if (c.deal != createRandomDeal(config.seed, c.index)) {
            error = config.candidates + ":" + std::to_string(lineNo) + ": the deal is not deal " + f[0] +
                    " of seed " + std::to_string(config.seed);
            return false;
        }
        Board b;
        b.setUpDeal(c.deal, config.drawCount);
        bool legal = true;
        for (const GameMove& m : c.solution) legal = legal && b.applyMove(m);
        if (!legal || !b.isWon() || b.getMoveCount() != c.moves) {
            error = config.candidates + ":" + std::to_string(lineNo) + ": the solution does not win in " +
                    f[2] + " moves";
            return false;
        }
        byIndex[c.index] = c;
    }
    // The map runs in rising index order, which gives buildLevelPack the deals in stream order
    // whatever the order of the lines.
    for (auto& [index, c] : byIndex) out.push_back(std::move(c));
    return true;
}

// Plays botGames games of each deal on several threads. A thread claims a deal by bumping next, so
// one Candidate is written by one thread alone and needs no lock.
void runBot(const PackConfig& config, std::vector<Candidate>& levels) {
    std::atomic<size_t> next{0};
    auto work = [&]() {
        for (size_t i = next++; i < levels.size(); i = next++) {
            Candidate& c = levels[i];
            for (int g = 0; g < config.botGames; ++g) {
                // The seed comes from botSeed, the deal's index and the game number, not from the
                // thread or the place in the list, so a deal meets the same seeds for any thread
                // count.
                const BotGame game = playWithoutPeeking(c.deal, config.drawCount,
                                                        config.botSeed * 1000003ull + c.index * 7919ull + g);
                if (!game.won) continue;
                ++c.wins;
                c.ratios.push_back(static_cast<double>(game.moves) / c.moves);
            }
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < std::max(1, config.threads); ++t) pool.emplace_back(work);
    // The copies of work refer to next, which lives on this stack frame, so the threads must end
    // before the function returns.
    for (auto& t : pool) t.join();
}

// The tighter three-star limit is tested first. With optimal 120 and stars 1.25 and 1.5, 150 moves
// earn three stars, 151 to 180 two, and 181 one.
int starsFor(int moves, int optimal, const std::array<float, 2>& stars) {
    // The game's star rule, in 32-bit floating point.
    if (static_cast<float>(moves) <= static_cast<float>(optimal) * stars[0]) return 3;
    if (static_cast<float>(moves) <= static_cast<float>(optimal) * stars[1]) return 2;
    return 1;
}

// Needs two passes: the defaults for hard levels come from the multipliers of all the others, so
// those must be set first.
void setStars(const PackConfig& config, std::vector<Candidate>& levels, double& defaultThree,
              double& defaultTwo) {
    auto clampPair = [&](double three, double two) {
        // 1.234 rounds up to 1.25; with a gap of 0.15 a two-star value of 1.31 is then lifted to
        // 1.40, so that the two limits do not crowd together.
        three = std::clamp(roundUp(three), config.minThreeStars, config.maxThreeStars);
        two = std::clamp(roundUp(std::max(two, three + config.minStarGap)), three + config.minStarGap,
                         config.maxTwoStars);
        return std::array<float, 2>{static_cast<float>(three), static_cast<float>(two)};
    };
    std::vector<double> threes, twos;
    for (Candidate& c : levels) {
        if (c.wins < ENOUGH_WINS) continue;
        c.stars = clampPair(quantile(c.ratios, config.threeStarQuantile),
                            quantile(c.ratios, config.twoStarQuantile));
        threes.push_back(c.stars[0]);
        twos.push_back(c.stars[1]);
    }
    // Hard levels take multipliers as generous as those of the hardest tenth of the others.
    defaultThree = threes.empty() ? 1.3 : quantile(threes, 0.9);
    defaultTwo = twos.empty() ? 1.6 : quantile(twos, 0.9);
    for (Candidate& c : levels) {
        if (c.wins < ENOUGH_WINS) c.stars = clampPair(defaultThree, defaultTwo);
        // A game the bot loses counts two stars: a player wins it in the end, and the multipliers of
        // the levels the bot cannot win are set so generously that such a win earns what a typical
        // win earns elsewhere.
        double sum = 0;
        // r * c.moves gives back the bot's move count, and lround removes the division's error:
        // 150 / 120 is 1.25, and 1.25 * 120 is 150.
        for (double r : c.ratios)
            sum += starsFor(static_cast<int>(std::lround(r * c.moves)), c.moves, c.stars);
        sum += 2.0 * (config.botGames - c.wins);
        // With 24 games, 18 wins worth 40 stars in all and 6 losses at 2, this is 52 / 24, about
        // 2.17.
        c.expectedStars = sum / config.botGames;
        // Harder: the bot wins less often, needs more moves beyond the shortest, and the shortest is longer.
        const double detour = c.wins ? quantile(c.ratios, 0.5) - 1.0 : 1.0;
        // 12 wins in 24, a median ratio of 1.3 and 120 optimal moves give 0.5 + 0.15 + 0.1 = 0.75.
        // A deal without wins takes the full detour of 1.
        c.difficulty = (1.0 - static_cast<double>(c.wins) / config.botGames) + 0.5 * std::min(detour, 1.0) +
                       (c.moves - 100) / 200.0;
    }
}

// Level L's place on the difficulty scale: mostly its desert's place in the whole pack, and
// within the desert a gentle rise from the first level to the last.
double targetDifficulty(int level, int levels) {
    // For 800 levels in 32 deserts, level 25 scores 0.45 and level 26 about 0.018, so a new desert
    // starts easy again. The value only ranks levels, so its scale need not match
    // Candidate::difficulty.
    const int desert = (level - 1) / LEVELS_PER_DESERT;
    const int deserts = (levels + LEVELS_PER_DESERT - 1) / LEVELS_PER_DESERT;
    const double global = deserts > 1 ? static_cast<double>(desert) / (deserts - 1) : 0.0;
    const double local = static_cast<double>((level - 1) % LEVELS_PER_DESERT) / (LEVELS_PER_DESERT - 1);
    // The last term settles ties in favour of the lower level number.
    return 0.55 * global + 0.45 * local + 1e-9 * level;
}

std::string formatStar(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}

// Writes beside the target and renames at the end, so a failed open or write leaves the existing
// file as it was.
bool writeFile(const std::string& path, const std::string& text, std::string& error) {
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out || !(out << text)) {
            error = "cannot write " + path;
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path;
        return false;
    }
    return true;
}

}  // namespace

// Each key maps to a setter that checks the value and stores it straight into config. Keys absent
// from the file keep the value config came with, and after a failure the settings from earlier
// lines remain stored.
bool loadPackConfig(const std::string& path, PackConfig& config, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the pack parameters " + path;
        return false;
    }
    // The setters hold references to config and to the local number, so the map must not outlive
    // this call.
    std::map<std::string, std::function<bool(const std::string&)>> setters;
    auto number = [](const std::string& v, double& out) {
        char* end = nullptr;
        out = std::strtod(v.c_str(), &end);
        return end != v.c_str() && *end == '\0';
    };
    auto integer = [&number](int& field, int lo, int hi) {
        return [&field, lo, hi, &number](const std::string& v) {
            double d;
            // Goes through double, so 25.0 passes as 25 while 2.5 fails; the range check comes
            // before the cast, which keeps it in int.
            if (!number(v, d) || d != std::floor(d) || d < lo || d > hi) return false;
            field = static_cast<int>(d);
            return true;
        };
    };
    auto real = [&number](double& field, double lo, double hi) {
        return [&field, lo, hi, &number](const std::string& v) {
            double d;
            if (!number(v, d) || d < lo || d > hi) return false;
            field = d;
            return true;
        };
    };
    auto text = [](std::string& field) {
        return [&field](const std::string& v) {
            field = v;
            return !v.empty();
        };
    };
    // Parsed as an integer throughout, because a double holds whole numbers exactly only up to
    // 2^53 and seeds may use all 64 bits.
    auto bigInteger = [](uint64_t& field) {
        return [&field](const std::string& v) {
            char* end = nullptr;
            field = std::strtoull(v.c_str(), &end, 10);
            return end != v.c_str() && *end == '\0';
        };
    };
    setters["seed"] = bigInteger(config.seed);
    setters["draw"] = integer(config.drawCount, 1, 3);
    setters["candidates"] = text(config.candidates);
    setters["levels"] = integer(config.levels, 1, 1000);
    setters["first_gid"] = integer(config.firstGid, 1, 1000000000);
    setters["output"] = text(config.output);
    setters["solutions"] = text(config.solutions);
    setters["bot_games"] = integer(config.botGames, 1, 10000);
    setters["bot_seed"] = bigInteger(config.botSeed);
    setters["threads"] = integer(config.threads, 1, 256);
    setters["three_star_quantile"] = real(config.threeStarQuantile, 0, 1);
    setters["two_star_quantile"] = real(config.twoStarQuantile, 0, 1);
    setters["min_three_stars"] = real(config.minThreeStars, 1, 10);
    setters["max_three_stars"] = real(config.maxThreeStars, 1, 10);
    setters["min_star_gap"] = real(config.minStarGap, 0, 10);
    setters["max_two_stars"] = real(config.maxTwoStars, 1, 10);
    setters["max_hard_share"] = real(config.maxHardShare, 0, 1);
    setters["water_share_first"] = real(config.waterShareFirst, 0, 1);
    setters["water_share_last"] = real(config.waterShareLast, 0, 1);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        line = trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        const size_t eq = line.find('=');
        const std::string key = eq == std::string::npos ? line : trim(line.substr(0, eq));
        const std::string value = eq == std::string::npos ? "" : trim(line.substr(eq + 1));
        auto it = setters.find(key);
        if (it == setters.end() || !it->second(value)) {
            error = path + ":" + std::to_string(lineNo) + ": unknown key or bad value: " + line;
            return false;
        }
    }
    // The range for draw lets 2 through, so it is refused here.
    if (config.drawCount != 1 && config.drawCount != 3) {
        error = path + ": draw must be 1 or 3";
        return false;
    }
    if (config.candidates.empty() || config.output.empty() || config.solutions.empty()) {
        error = path + ": candidates, output and solutions are required";
        return false;
    }
    return true;
}

// report is filled only after both files are written, so it stays as passed in on failure.
bool buildLevelPack(const PackConfig& config, PackReport& report, std::string& error) {
    std::vector<Candidate> all;
    if (!readCandidates(config, all, error)) return false;
    if (static_cast<int>(all.size()) < config.levels) {
        error = "only " + std::to_string(all.size()) + " deals with a proven-minimal solution in " +
                config.candidates + ", " + std::to_string(config.levels) +
                " needed: run levelgen batch on more deals";
        return false;
    }
    // The first deals of the stream that were proved (so the pack does not depend on the order of
    // the file), but no more than a set share of deals that the bot rarely wins: those go to the
    // last levels, and a pack made mostly of them would not rise gently.
    runBot(config, all);
    const int maxHard = static_cast<int>(std::lround(config.maxHardShare * config.levels));
    std::vector<int> easyFrom(all.size() + 1, 0);  // easy candidates from position i on
    for (size_t i = all.size(); i-- > 0;) easyFrom[i] = easyFrom[i + 1] + (all[i].wins >= ENOUGH_WINS);
    std::vector<Candidate> chosen;
    int hard = 0;
    for (size_t i = 0; i < all.size() && static_cast<int>(chosen.size()) < config.levels; ++i) {
        const bool isHard = all[i].wins < ENOUGH_WINS;
        // Keep a hard deal while the share allows it, or when the easy ones left cannot fill the pack.
        if (isHard && hard >= maxHard && easyFrom[i] >= config.levels - static_cast<int>(chosen.size()))
            continue;
        hard += isHard;
        chosen.push_back(all[i]);
    }
    if (static_cast<int>(chosen.size()) < config.levels) {
        error = "not enough candidates for " + std::to_string(config.levels) + " levels";
        return false;
    }
    double defaultThree = 0, defaultTwo = 0;
    setStars(config, chosen, defaultThree, defaultTwo);

    // Easiest deal to the level with the lowest place on the scale, and so on.
    std::vector<size_t> byDifficulty(chosen.size());
    // Sorting positions and not the deals leaves chosen in stream order; the stable sort keeps
    // that order among equal difficulties.
    for (size_t i = 0; i < chosen.size(); ++i) byDifficulty[i] = i;
    std::stable_sort(byDifficulty.begin(), byDifficulty.end(),
                     [&](size_t a, size_t b) { return chosen[a].difficulty < chosen[b].difficulty; });
    std::vector<int> levelsBySlot(chosen.size());
    for (int l = 1; l <= config.levels; ++l) levelsBySlot[l - 1] = l;
    std::stable_sort(levelsBySlot.begin(), levelsBySlot.end(), [&](int a, int b) {
        return targetDifficulty(a, config.levels) < targetDifficulty(b, config.levels);
    });
    // Indexed by level number, so entry 0 stays null. The entries point into chosen, which must
    // not grow or be reordered from here on.
    std::vector<const Candidate*> atLevel(config.levels + 1, nullptr);
    for (size_t k = 0; k < chosen.size(); ++k) atLevel[levelsBySlot[k]] = &chosen[byDifficulty[k]];

    std::string pack = "{\n  \"levelConfigs\": {\n";
    // One member per level: the deal's index in the seed's stream, its gid, the solution's length,
    // whether that length is proven minimal (always, here) and the moves.
    std::string solutions = "{\n";
    for (int l = 1; l <= config.levels; ++l) {
        const Candidate& c = *atLevel[l];
        // Tied to the deal and not to the level number, so a deal keeps its gid if the pack is
        // reordered; with firstGid 100000, deal 37 gets 100037.
        const int gid = config.firstGid + static_cast<int>(c.index);
        std::string cards;
        for (int i = 0; i < DECK_SIZE; ++i) cards += (i ? ", \"" : "\"") + std::to_string(c.deal[i]) + "\"";
        pack += "    \"level" + std::to_string(l) + "\": {\"gid\": " + std::to_string(gid) +
                ", \"rev\": 1, \"optimalMoves\": " + std::to_string(c.moves) + ", \"cards\": [" + cards +
                "], \"stars\": [" + formatStar(c.stars[0]) + ", " + formatStar(c.stars[1]) + "]}" +
                (l < config.levels ? ",\n" : "\n");
        solutions += " \"level" + std::to_string(l) + "\": {\"deal\": " + std::to_string(c.index) +
                     ", \"gid\": " + std::to_string(gid) + ", \"moves\": " + std::to_string(c.moves) +
                     ", \"proven\": true, \"solution\": \"" + c.solutionText + "\"}" +
                     (l < config.levels ? ",\n" : "\n");
    }
    pack += "  }\n}\n";
    solutions += "}\n";
    if (!writeFile(config.output, pack, error) || !writeFile(config.solutions, solutions, error))
        return false;

    // Water: a share of the stars a typical player earns on the desert's first wins, rising
    // gently from the first desert to the last.
    const int deserts = (config.levels + LEVELS_PER_DESERT - 1) / LEVELS_PER_DESERT;
    std::ostringstream text;
    char line[256];
    report.water.clear();
    text << "water requirement per desert (typical stars on first wins -> requirement):\n";
    for (int d = 0; d < deserts; ++d) {
        double typical = 0;
        double wins = 0;
        int count = 0;
        for (int l = d * LEVELS_PER_DESERT + 1; l <= std::min(config.levels, (d + 1) * LEVELS_PER_DESERT);
             ++l) {
            typical += atLevel[l]->expectedStars;
            wins += static_cast<double>(atLevel[l]->wins) / config.botGames;
            ++count;
        }
        // Moves evenly from the first share to the last: typical stars of 60 need 42 at a share of
        // 0.70 and 51 at 0.85. A single desert uses the first share and avoids dividing by zero.
        const double share = config.waterShareFirst + (config.waterShareLast - config.waterShareFirst) *
                                                          (deserts > 1 ? d / (deserts - 1.0) : 0.0);
        const int water = static_cast<int>(std::lround(share * typical));
        // A new row starts every fourth desert with zeros, so places with no desert in the last
        // world stay 0.
        if (d % DESERTS_PER_WORLD == 0) report.water.push_back({0, 0, 0, 0});
        report.water.back()[d % DESERTS_PER_WORLD] = water;
        std::snprintf(line, sizeof line, "  world %d desert %d: %.1f -> %d (bot wins %.0f %% of its games)\n",
                      d / DESERTS_PER_WORLD + 1, d % DESERTS_PER_WORLD + 1, typical, water,
                      100.0 * wins / std::max(count, 1));
        text << line;
    }
    // Gathered as plain lists for quantile, whose q of 0 and 1 below give the minimum and maximum.
    std::vector<double> optimal, winRate, three, two;
    for (const Candidate& c : chosen) {
        optimal.push_back(c.moves);
        winRate.push_back(static_cast<double>(c.wins) / config.botGames);
        three.push_back(c.stars[0]);
        two.push_back(c.stars[1]);
    }
    int hardLevels = 0;
    for (const Candidate& c : chosen) hardLevels += c.wins < ENOUGH_WINS;
    std::snprintf(line, sizeof line, "%d levels the bot rarely wins (at most %.0f %% allowed)\n", hardLevels,
                  100 * config.maxHardShare);
    text << line;
    std::snprintf(
        line, sizeof line,
        "%d levels from %zu proven-minimal deals; optimal moves: median %.0f (%.0f to %.0f)\n"
        "bot wins: median %.0f %% of games; three stars up to x%.2f (median), two up to x%.2f (median); "
        "defaults x%.2f / x%.2f\n",
        config.levels, all.size(), quantile(optimal, 0.5), quantile(optimal, 0), quantile(optimal, 1),
        100 * quantile(winRate, 0.5), quantile(three, 0.5), quantile(two, 0.5), defaultThree, defaultTwo);
    text << line;
    text << "worlds.json \"water\":";
    for (const auto& w : report.water)
        text << " [" << w[0] << ", " << w[1] << ", " << w[2] << ", " << w[3] << "]";
    text << "\n";
    report.text = text.str();
    return true;
}

}  // namespace klondike
