#pragma once
// Builds a shipped level pack from solved candidate deals: picks the deals, sets their star
// multipliers from games of the bot, orders them by difficulty, proposes the water requirement of
// every desert, and writes the level file with its solutions file beside it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace klondike {

/// The generator's parameters, read from a "key = value" file (see assets/levels/).
struct PackConfig {
    uint64_t seed = 0;
    int drawCount = 1;
    /// Output of `levelgen batch` for the same seed and draw count.
    std::string candidates;
    int levels = 800;
    /// The first level's gid is firstGid + its deal's index in the seed's stream.
    int firstGid = 100000;
    std::string output;
    std::string solutions;
    int botGames = 24;
    uint64_t botSeed = 1;
    int threads = 4;
    /// Bot games at or below these quantiles of their move counts earn three and two stars.
    double threeStarQuantile = 0.25;
    double twoStarQuantile = 0.75;
    double minThreeStars = 1.10;
    double maxThreeStars = 1.60;
    double minStarGap = 0.15;
    double maxTwoStars = 2.50;
    /// At most this share of the levels may be deals the bot rarely wins.
    double maxHardShare = 0.25;
    /// Share of a typical player's stars that fills a desert's pool, from the first desert to the last.
    double waterShareFirst = 0.70;
    double waterShareLast = 0.85;
};

/// What building the pack produced.
struct PackReport {
    /// Water requirement of every desert, four per world.
    std::vector<std::array<int, 4>> water;
    /// A readable summary (figures, the water table).
    std::string text;
};

/// Reads the parameters; false with a message on a missing file, unknown key or bad value.
bool loadPackConfig(const std::string& path, PackConfig& config, std::string& error);

/// Builds and writes the pack; false with a message when the candidates do not suffice or a
/// solution does not replay.
bool buildLevelPack(const PackConfig& config, PackReport& report, std::string& error);

}  // namespace klondike
