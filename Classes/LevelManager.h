/// The catalogue of numbered levels: each level's deal and goals from the level files, the player's best
/// result of every won level, the progression questions of the map (stars of a desert, green, locked),
/// the highest level played and the count of first-time wins in a row.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

/// One level's definition; the caller sets `level` before asking for it.
struct LevelConfig {
    int32_t level = 0;
    int32_t gid = 0;
    int32_t rev = 0;
    int32_t optimalMoves = 0;
    std::vector<int32_t> cards;
    std::vector<float> stars;
};

/// The player's best result of one level.
struct LevelResult {
    int32_t level = 0;
    int32_t moves = 0;
    int32_t score = 0;
    int32_t stars = 0;
    bool win = false;
};

/// Process-wide level catalogue; main thread only.
class LevelManager : public engine::Ref {
public:
    /// Levels in one desert (one page of the map).
    static constexpr int LEVELS_PER_DESERT = 25;
    /// Levels in one level file.
    static constexpr int LEVELS_PER_FILE = 1000;

    /// The single instance, created empty.
    static LevelManager* getInstance();

    /// Marks the catalogue usable; always true.
    bool initialize();
    bool isInitialized() const { return initialized_; }
    /// Fills the definition of config.level; false when the level cannot be used.
    bool getLevelConfig(LevelConfig& config) const;
    /// The level file holding a level: the downloaded copy if it exists, else the packaged one.
    std::string getLevelConfigsFullFilename(int level) const;
    /// The name of the pack file that holds a level ("level1.json" for levels 1 to 1000).
    static std::string levelPackName(int level);
    /// Fills the stored best result of result.level; false when it has none.
    bool getLevelResult(LevelResult& result);
    /// Records a result when it has strictly more stars than the stored one (or none is stored).
    void setLevelResult(const LevelResult& result);
    /// Sum of the stars of a desert's 25 levels.
    int getStarNum(int desert);
    /// True when all 25 levels of the desert are won.
    bool isGreen(int desert);
    /// Whether the desert is still locked (desert 1 never is).
    bool isLock(int desert);
    /// The desert of a level.
    static int getIndexByCurrentLevel(int level);
    /// The highest level ever given a result, at most 100 x the world count.
    int getPlayedMaxLevel() const;
    /// Stores the level as the highest played when it is higher.
    void setPlayedMaxLevel(int level);
    /// First-time wins in a row.
    int getContinusWinCount() const;
    void addContinusWinCount();
    void clearContinusWinCount();

    /// Stars a won game earns with that many moves (32-bit floats; never fewer than 1).
    static int getStarsForMoves(const LevelConfig& config, int moves);
    /// Forgets the cached results and the initialised flag (a restart, for tests).
    void reset();

private:
    LevelManager() = default;
    int getLevelCount() const;

    bool initialized_ = false;
    std::map<int, LevelResult> results_;
};
