/*
 * Answers questions about levels from two sources: definitions parsed from JSON pack files at each
 * request, and the player's results in the protected store, read through the results_ cache. The
 * desert queries walk 25 levels through getLevelResult, so they share its cache and its rule that
 * an unreadable result counts as missing. initialize must run first: until then no definition or
 * result is returned, and setLevelResult drops what it is given. The count of wins in a row is
 * kept apart from this, in the SettingsStore.
 */
#include "LevelManager.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <set>

#include "SecureMapStorageUtils.h"
#include "StringUtils.h"
#include "WorldManager.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"
#include "engine/util/JsonReader.h"

namespace {

constexpr char kPlayedMaxKey[] = "level_played_max";
constexpr char kWinCountKey[] = "key_level_continus_win_count";

std::string resultKey(int level) { return "level" + std::to_string(level) + "_result"; }

SecureMapStorageUtils* store() { return SecureMapStorageUtils::getInstance(); }

// A pack of 1000 levels is well under a megabyte; downloads of packs are capped at 32 MiB.
constexpr engine::JsonLimits kLevelPackLimits{32u << 20};
// A stored result is one small object.
constexpr engine::JsonLimits kResultLimits{4u << 10, 4};

// Each refused document is reported once, not at every read.
void reportRefused(const std::string& what, const std::string& why, const char* consequence) {
    // The set lives as long as the process and stops growing at 1000 names; after that, further
    // refusals are not logged. A repeated name is skipped because insert reports that it was
    // already there.
    static std::set<std::string> reported;
    if (reported.size() < 1000 && reported.insert(what).second)
        engine::log("<LevelManager | %s is refused (%s); %s", what.c_str(), why.c_str(), consequence);
}

// A pack document as the catalogue needs it; the reason when it is not one.
bool readPack(const std::string& path, rapidjson::Document& doc, std::string& why) {
    if (engine::FileUtils::getInstance()->isDirectoryExist(path)) {
        why = "not a file";
        return false;
    }
    if (!engine::readJsonFile(path, doc, kLevelPackLimits, &why)) return false;
    // Member lookups are only defined on an object: a document such as `1` is refused before them.
    if (!doc.IsObject()) {
        why = "no levelConfigs object";
        return false;
    }
    auto configs = doc.FindMember("levelConfigs");
    if (configs == doc.MemberEnd() || !configs->value.IsObject()) {
        why = "no levelConfigs object";
        return false;
    }
    return true;
}

// The level pack of a level: the downloaded copy when it can be read, else the packaged one.
bool readLevelPack(const std::string& downloaded, const std::string& packaged, rapidjson::Document& doc) {
    std::string why;
    auto* files = engine::FileUtils::getInstance();
    // A directory at the download path is let through to readPack as well, so that it is reported
    // as refused instead of being passed over silently.
    if (files->isFileExist(downloaded) || files->isDirectoryExist(downloaded)) {
        if (readPack(downloaded, doc, why)) return true;
        reportRefused(downloaded, why, "using the packaged levels instead");
    }
    if (readPack(packaged, doc, why)) return true;
    reportRefused(packaged, why, "its levels cannot be played");
    return false;
}

// A star multiplier must be a number a float can hold.
bool isFloatNumber(const rapidjson::Value& v) {
    // JSON numbers are read as doubles: 1e39 is finite there but lies beyond FLT_MAX (about
    // 3.4e38), and casting it to float would be undefined.
    return v.IsNumber() && std::isfinite(v.GetDouble()) && std::fabs(v.GetDouble()) <= FLT_MAX;
}

}  // namespace

LevelManager* LevelManager::getInstance() {
    // The instance is made on the first call and retained with no matching release here, so it
    // stays alive for the whole process. If the allocation fails, the null is kept and returned
    // from then on.
    static LevelManager* instance = [] {
        auto* m = new (std::nothrow) LevelManager();
        if (m) m->retain();
        return m;
    }();
    return instance;
}

bool LevelManager::initialize() {
    initialized_ = true;
    return true;
}

// Only memory is cleared. Results in the store stay there and are read again after the next
// initialize.
void LevelManager::reset() {
    initialized_ = false;
    results_.clear();
}

// Decides by existence alone and does not parse. When a downloaded pack exists but is refused,
// getLevelConfig reads the packaged one while this still names the download.
std::string LevelManager::getLevelConfigsFullFilename(int level) const {
    auto* fu = engine::FileUtils::getInstance();
    const std::string downloaded = fu->getWritablePath() + "level/" + levelPackName(level);
    if (fu->isFileExist(downloaded)) return downloaded;
    return "res/level/" + levelPackName(level);
}

// Level 1000 gives 999 / 1000 + 1 = 1, and level 1001 gives 1000 / 1000 + 1 = 2.
std::string LevelManager::levelPackName(int level) {
    // Level n lives in file ceil(n / 1000); levels below 1 fall into the first file and fail there.
    const int file = level > 0 ? (level - 1) / LEVELS_PER_FILE + 1 : 1;
    return "level" + std::to_string(file) + ".json";
}

bool LevelManager::getLevelConfig(LevelConfig& config) const {
    if (!initialized_) return false;
    // Everything but the level is cleared first, so a caller that reuses one LevelConfig sees
    // nothing of the previous level. A later failure can leave the fields partly filled, so they
    // count only when the result is true.
    config.gid = 0;
    config.rev = 0;
    config.optimalMoves = 0;
    config.cards.clear();
    config.stars.clear();

    rapidjson::Document doc;
    const std::string pack = levelPackName(config.level);
    if (!readLevelPack(engine::FileUtils::getInstance()->getWritablePath() + "level/" + pack,
                       "res/level/" + pack, doc))
        return false;
    auto configs = doc.FindMember("levelConfigs");
    if (configs == doc.MemberEnd() || !configs->value.IsObject()) return false;
    const std::string name = "level" + std::to_string(config.level);
    auto it = configs->value.FindMember(name.c_str());
    if (it == configs->value.MemberEnd() || !it->value.IsObject()) return false;
    const auto& level = it->value;

    // A missing key, or a value that is not a 32-bit integer, leaves the field at the 0 set above
    // and does not fail the level.
    auto readInt = [&level](const char* key, int32_t& out) {
        auto m = level.FindMember(key);
        if (m != level.MemberEnd() && m->value.IsInt()) out = m->value.GetInt();
    };
    readInt("gid", config.gid);
    readInt("rev", config.rev);
    readInt("optimalMoves", config.optimalMoves);

    auto cards = level.FindMember("cards");
    // A level without "cards" is accepted and leaves the list empty; if the key is present, it
    // must hold a complete deal.
    if (cards != level.MemberEnd()) {
        if (!cards->value.IsArray() || cards->value.Size() != 52) return false;
        for (const auto& v : cards->value.GetArray())
            if (v.IsString()) config.cards.push_back(str2num(v.GetString()));
        // Entries that are not strings were skipped above, so even one of them makes the count
        // fall short of 52 and refuses the level.
        if (config.cards.size() != 52) return false;
        // A deal must hold each of the 52 cards exactly once, or the table would lose track of a card.
        bool seen[4][14] = {};
        for (int32_t code : config.cards) {
            // A card code is suit * 100 + rank, so 312 is suit 3, rank 12. The range tests stand
            // before seen[suit][rank] in the condition because they keep the index inside the
            // array.
            const int suit = code / 100, rank = code % 100;
            if (code < 0 || suit > 3 || rank < 1 || rank > 13 || seen[suit][rank]) return false;
            seen[suit][rank] = true;
        }
    }

    auto stars = level.FindMember("stars");
    // The multipliers are optional too, but it is both or none: getStarsForMoves reads the first
    // and the last and handles only an empty list separately.
    if (stars != level.MemberEnd()) {
        if (!stars->value.IsArray() || stars->value.Size() != 2) return false;
        for (const auto& v : stars->value.GetArray()) {
            if (!isFloatNumber(v)) return false;
            config.stars.push_back(static_cast<float>(v.GetDouble()));
        }
    }
    return true;
}

// The first multiplier sets the limit for three stars and the last the limit for two. With
// optimalMoves 40 and multipliers 1.25 and 1.5, up to 50 moves earn 3 stars, up to 60 earn 2, and
// more earn 1. Both limits are inclusive.
int LevelManager::getStarsForMoves(const LevelConfig& config, int moves) {
    // A level without multipliers earns the least a win can earn.
    if (config.stars.empty()) return 1;
    const float optimal = static_cast<float>(config.optimalMoves);
    const float m = static_cast<float>(moves);
    if (m <= optimal * config.stars.front()) return 3;
    if (m <= optimal * config.stars.back()) return 2;
    return 1;
}

// The caller sets result.level; the other fields are zeroed before the lookup, so a false return
// after initialization leaves an empty result. The "level" member of the stored JSON is not read,
// because the key already names the level.
bool LevelManager::getLevelResult(LevelResult& result) {
    if (!initialized_) return false;
    result.moves = 0;
    result.score = 0;
    result.stars = 0;
    result.win = false;
    auto cached = results_.find(result.level);
    if (cached != results_.end()) {
        result = cached->second;
        return true;
    }
    auto* s = store();
    const std::string text = s ? s->getItem(resultKey(result.level)) : std::string();
    // A miss is not cached, so a level without a result asks the store again at each call.
    if (text.empty()) return false;
    rapidjson::Document doc;
    std::string why;
    if (!engine::parseJson(text, doc, kResultLimits, &why) || !doc.IsObject()) {
        reportRefused("the stored " + resultKey(result.level), why.empty() ? "not an object" : why,
                      "the level counts as not won until it is won again");
        return false;
    }
    auto readInt = [&doc](const char* key, int32_t& out) {
        auto m = doc.FindMember(key);
        if (m != doc.MemberEnd() && m->value.IsInt()) out = m->value.GetInt();
    };
    readInt("moves", result.moves);
    readInt("score", result.score);
    readInt("stars", result.stars);
    // Stars are summed over deserts and compared with water requirements: a damaged count must not
    // reach far beyond what a win can earn.
    result.stars = std::clamp(result.stars, 0, 3);
    auto win = doc.FindMember("win");
    result.win = win != doc.MemberEnd() && win->value.IsTrue();
    // The cache receives the clamped values, and later calls for this level no longer parse the
    // stored text.
    results_[result.level] = result;
    return true;
}

void LevelManager::setLevelResult(const LevelResult& result) {
    if (!initialized_) return;
    LevelResult stored;
    stored.level = result.level;
    // Stars alone decide: with 2 stars stored, another 2-star win in fewer moves is dropped, while
    // a 3-star win replaces the whole record. A stored result that cannot be read counts as none,
    // so the new one overwrites it.
    if (getLevelResult(stored) && stored.stars >= result.stars) return;
    setPlayedMaxLevel(result.level);
    results_[result.level] = result;

    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("level");
    w.Int(result.level);
    w.Key("moves");
    w.Int(result.moves);
    w.Key("score");
    w.Int(result.score);
    w.Key("stars");
    w.Int(result.stars);
    w.Key("win");
    w.Bool(result.win);
    w.EndObject();
    // Without a store the result lives only in the cache and is lost with reset or the end of the
    // process.
    if (auto* s = store()) s->setItem(resultKey(result.level), buffer.GetString());
}

int LevelManager::getLevelCount() const {
    return WorldManager::getInstance()->getWorldCount() * WorldManager::LEVELS_PER_WORLD;
}

int LevelManager::getStarNum(int desert) {
    const int deserts = WorldManager::getInstance()->getWorldCount() * WorldManager::DESERTS_PER_WORLD;
    ENGINE_CHECK(desert >= 1 && desert <= deserts, "getStarNum");
    int sum = 0;
    // Deserts count from 1, so desert 2 covers levels 26 to 50. Levels without a result add
    // nothing to the sum.
    for (int level = LEVELS_PER_DESERT * (desert - 1) + 1; level <= LEVELS_PER_DESERT * desert; ++level) {
        LevelResult r;
        r.level = level;
        if (getLevelResult(r)) sum += r.stars;
    }
    return sum;
}

// The first level without a result, or with one that is not a win, settles the answer and ends the
// walk.
bool LevelManager::isGreen(int desert) {
    const int deserts = WorldManager::getInstance()->getWorldCount() * WorldManager::DESERTS_PER_WORLD;
    ENGINE_CHECK(desert >= 1 && desert <= deserts, "isGreen");
    for (int level = LEVELS_PER_DESERT * (desert - 1) + 1; level <= LEVELS_PER_DESERT * desert; ++level) {
        LevelResult r;
        r.level = level;
        if (!getLevelResult(r) || !r.win) return false;
    }
    return true;
}

// A desert opens with the stars of the one before it. For desert 3 the loop sums levels 26 to 50
// and compares the sum with getWater(2); reaching that amount exactly is enough to unlock.
bool LevelManager::isLock(int desert) {
    if (desert == 1) return false;
    const int deserts = WorldManager::getInstance()->getWorldCount() * WorldManager::DESERTS_PER_WORLD;
    ENGINE_CHECK(desert - 1 >= 1 && desert - 1 <= deserts, "isLock");
    int sum = 0;
    for (int level = LEVELS_PER_DESERT * (desert - 2) + 1; level <= LEVELS_PER_DESERT * (desert - 1);
         ++level) {
        if (level < 1) continue;
        LevelResult r;
        r.level = level;
        if (getLevelResult(r)) sum += r.stars;
    }
    return sum < WorldManager::getInstance()->getWater(desert - 1);
}

// Level 25 gives 24 / 25 + 1 = 1 and level 26 gives 25 / 25 + 1 = 2. The level must be at least 1,
// since the subtraction is unsigned and 0 would wrap round to a huge desert number.
int LevelManager::getIndexByCurrentLevel(int level) {
    return static_cast<int>((static_cast<unsigned>(level) - 1u) / static_cast<unsigned>(LEVELS_PER_DESERT) +
                            1u);
}

int LevelManager::getPlayedMaxLevel() const {
    auto* s = store();
    // strtol turns an empty or non-numeric text into 0, so a missing entry reads as no level
    // played. The clamp then keeps a damaged number within the existing levels.
    const long stored = s ? std::strtol(s->getItem(kPlayedMaxKey).c_str(), nullptr, 10) : 0;
    return static_cast<int>(std::clamp<long>(stored, 0, getLevelCount()));
}

void LevelManager::setPlayedMaxLevel(int level) {
    if (level <= getPlayedMaxLevel()) return;
    if (auto* s = store()) s->setItem(kPlayedMaxKey, std::to_string(level));
}

int LevelManager::getContinusWinCount() const {
    return engine::SettingsStore::getInstance()->getIntegerForKey(kWinCountKey, 0);
}

void LevelManager::addContinusWinCount() {
    auto* settings = engine::SettingsStore::getInstance();
    const int count = getContinusWinCount();
    // The count stays at INT_MAX once it gets there, because adding one would overflow a signed
    // int, which is undefined.
    settings->setIntegerForKey(kWinCountKey, count < INT_MAX ? count + 1 : count);
    settings->flush();
}

void LevelManager::clearContinusWinCount() {
    auto* settings = engine::SettingsStore::getInstance();
    settings->setIntegerForKey(kWinCountKey, 0);
    settings->flush();
}
