/*
 * Keeps the player's settings as text in the secure store and works out where the card piles lie
 * on the table. Settings go through setItem and getItem, while pile positions live in memory and
 * are computed again from the window size and the stored hand habit. initialize() has to run
 * before positions are asked for, since it fills them. Changing the habit stores it, lays the
 * piles out and then tells listeners.
 */
#include "GameConfigManager.h"

#include <cstdlib>
#include <new>

#include "BuildSettings.h"
#include "DBUtils.h"
#include "GameAuxiliary.h"
#include "SecureMapStorageUtils.h"
#include "StringUtils.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"

namespace {

GameConfigManager* s_instance = nullptr;

constexpr char kHandHabit[] = "game_config_hand_habit";
constexpr char kDrawCardsCount[] = "game_config_draw_cards_cnt";
constexpr char kScoringRule[] = "game_config_scoring_rule";
constexpr char kVegasTotal[] = "game_config_vegas_accumulate_score";
constexpr char kLocale[] = "game_config_locale";
constexpr char kCardBackSkin[] = "game_config_card_back_skin_no";
constexpr char kCardCharacterSkin[] = "game_config_card_character_skin_no";
constexpr char kCardFlowerSkin[] = "game_config_card_flower_skin_no";
constexpr char kCardNumberSkin[] = "game_config_card_number_skin_no";
constexpr char kBackgroundMusic[] = "game_config_toggle_background_music";
constexpr char kAudioEffect[] = "game_config_toggle_audio_effect";

// Pile identifiers of the card table.
constexpr int kDealPile = 1;
constexpr int kWaste = 2;
constexpr int kStock = 3;
// Seven columns take the identifiers 4 to 10 and four foundations 11 to 14, so the two ranges meet
// without overlapping.
constexpr int kFirstTableau = 4;
constexpr int kFirstFoundation = 11;

// Lives in memory only: a changed host is not written to the store, and the next start begins with
// the built-in one.
std::string& contentHost() {
    static std::string host = build_settings::kContentHost;
    return host;
}

// Callers check the result for null; without a store, reads give an empty string and writes do
// nothing.
SecureMapStorageUtils* store() { return SecureMapStorageUtils::getInstance(); }

}  // namespace

GameConfigManager* GameConfigManager::getInstance() {
    if (!s_instance) {
        // A failed allocation gives null instead of throwing, and the next call tries again. The
        // retain keeps the single instance alive.
        s_instance = new (std::nothrow) GameConfigManager();
        if (s_instance) s_instance->retain();
    }
    return s_instance;
}

bool GameConfigManager::initialize() {
    // An empty habit is the sign of a first start, so clearing that one key brings back all the
    // defaults.
    if (getHandHabit().empty()) generateDefaultGameConfig();
    // Every start plays the standard rule; the store is only written when it held another one.
    if (getItem(kScoringRule) != num2str(static_cast<int32_t>(SCORING_RULE_STANDARD)))
        setScoringRule(SCORING_RULE_STANDARD);
    // Needed on later starts, when no defaults are written and so nothing has laid out the piles
    // yet.
    generateGamePlayLayoutData();
    return true;
}

void GameConfigManager::setItem(const std::string& key, const std::string& value) {
    ENGINE_CHECK(!key.empty(), "setItem");
    ENGINE_CHECK(!value.empty(), "setItem");
    if (auto* s = store()) s->setItem(key, value);
}

std::string GameConfigManager::getItem(const std::string& key) {
    ENGINE_CHECK(!key.empty(), "getItem");
    auto* s = store();
    return s ? s->getItem(key) : std::string();
}

void GameConfigManager::removeItem(const std::string& key) {
    ENGINE_CHECK(!key.empty(), "removeItem");
    if (auto* s = store()) s->removeItem(key);
}

std::string GameConfigManager::getHandHabit() { return getItem(kHandHabit); }

void GameConfigManager::setHandHabit(const std::string& habit) {
    setItem(kHandHabit, habit);
    // The positions are computed before the event goes out, so a listener that asks for them gets
    // the new ones.
    generateGamePlayLayoutData();
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("event_hand_habit_changed");
}

GameConfigManager::ScoringRule GameConfigManager::getScoringRule() {
    // Unreadable text, and a number that names no rule, read as the standard rule.
    const int32_t rule = str2num(getItem(kScoringRule));
    return rule >= SCORING_RULE_STANDARD && rule <= SCORING_RULE_VEGAS_CUMULATIVE
               ? static_cast<ScoringRule>(rule)
               : SCORING_RULE_STANDARD;
}

void GameConfigManager::setScoringRule(ScoringRule rule) {
    // The running total is cleared only on entering the cumulative rule; choosing it again keeps
    // the total. The test reads the stored rule, so it must come before the new one is written. As
    // initialize() returns to the standard rule, the first switch after a start begins at 0.
    if (rule == SCORING_RULE_VEGAS_CUMULATIVE && getScoringRule() != SCORING_RULE_VEGAS_CUMULATIVE) {
        if (auto* s = store()) s->setItem(kVegasTotal, "0");
    }
    setItem(kScoringRule, num2str(static_cast<int32_t>(rule)));
}

// An unknown pile gives (0, 0), which the caller cannot tell from a real position.
engine::Vec2 GameConfigManager::getPilePosition(int pileId) const {
    auto it = pilePositions_.find(pileId);
    return it == pilePositions_.end() ? engine::Vec2(0, 0) : it->second;
}

void GameConfigManager::generateGamePlayLayoutData() {
    cardSize_ = engine::Size(98, 136);
    const float h = cardSize_.height;
    auto* director = engine::Director::getInstance();
    const float visibleHeight = director->getWinSize().height;
    // Remembered so that updateLayoutForScreen() can tell whether the window has changed since.
    layoutWinSize_ = director->getWinSize();
    const float r = GameAuxiliary::getScreenRatio();

    // For 720 by 1280 the ratio is 16/9: the top row lies at 1280 - 110 - 68 = 1102 and the
    // tableau at 1102 - 136 - 30 = 936.
    const float topY = visibleHeight - (135.f * r - 130.f) - h / 2;
    const float tableauY = topY - h - (40.5f * r - 42.f);
    // Columns run from 54 to 666 in steps of 102, which leaves 4 units between cards 98 wide.
    for (int k = 0; k < 7; ++k)
        pilePositions_[kFirstTableau + k] = engine::Vec2(54.f + 102.f * static_cast<float>(k), tableauY);

    const std::string habit = getHandHabit();
    if (habit == "right" || habit == "left") {
        const bool right = habit == "right";
        // Right-handed play has foundations at 54 to 360 and the stock at 666. Left-handed play
        // has the stock at 54 and foundations at 360 to 666. Both line up with tableau columns;
        // the waste does not.
        const float firstFoundationX = right ? 54.f : 360.f;
        for (int i = 0; i < 4; ++i)
            pilePositions_[kFirstFoundation + i] =
                engine::Vec2(firstFoundationX + 102.f * static_cast<float>(i), topY);
        pilePositions_[kWaste] = engine::Vec2(right ? 518.f : 202.f, topY);
        pilePositions_[kStock] = engine::Vec2(right ? 666.f : 54.f, topY);
    }
    // Any other habit leaves the top row as it was; the deal pile always sits on the stock.
    if (pilePositions_.count(kStock)) pilePositions_[kDealPile] = pilePositions_[kStock];
}

// Does nothing while the size is unchanged, so it may be called often. It sends no event after a
// new layout.
void GameConfigManager::updateLayoutForScreen() {
    if (layoutWinSize_ != engine::Director::getInstance()->getWinSize()) generateGamePlayLayoutData();
}

void GameConfigManager::generateDefaultGameConfig() {
    DBUtils* db = DBUtils::getInstance();
    // Groups the writes into one transaction. Without a database object they still run, just
    // ungrouped. The scoring rule is left out because initialize() sets it afterwards.
    if (db) db->beginDB();
    setHandHabit("right");
    setItem(kDrawCardsCount, "1");
    setItem(kLocale, "en_US");
    setItem(kCardBackSkin, "1");
    setItem(kCardCharacterSkin, "1");
    setItem(kCardFlowerSkin, "1");
    setItem(kCardNumberSkin, "1");
    setItem(kBackgroundMusic, "background_music_on");
    setItem(kAudioEffect, "audio_effect_on");
    if (db) db->commitDB();
}

// Trailing slashes are all dropped, so a path added later brings its own. A host made up of
// slashes alone becomes empty.
void GameConfigManager::setContentHost(const std::string& host) {
    std::string h = host;
    while (!h.empty() && h.back() == '/') h.pop_back();
    contentHost() = h;
}

// The reference points at the shared string, so a later setContentHost() changes what it shows;
// copy it to keep the old value.
const std::string& GameConfigManager::getContentHost() { return contentHost(); }

int __getCurrentPlatform() { return build_settings::kPlatform; }

std::string __getCurrentVersion() { return build_settings::kVersion; }
