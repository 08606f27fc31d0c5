/*
 * Keeps the rating prompt's stored values and decides from them whether the rate-us entrance is
 * due. markPlaying sets the first-launch time and hands on to markOpenGame for the count; the
 * getters read the settings store afresh on each call, so a change counts at once.
 * isShowLeadToEvaluationWindow weighs these values against the activity configuration, and
 * openEvaluationWindow sets the mark that ends the offer. The feedback mail stands apart and uses
 * none of the three values.
 */
#include "GameLeadToEvaluation.h"

#include <charconv>
#include <limits>

#include "ConfigActivityManager.h"
#include "DeviceInfo.h"
#include "GameConfigManager.h"
#include "LevelManager.h"
#include "LocaleManager.h"
#include "MobileDevice.h"
#include "UpdateManager.h"
#include "UserInfoManager.h"
#include "engine/io/SettingsStore.h"
#include "engine/util/WallClock.h"

namespace {

/// A configured threshold: present and a number (the configuration may hold numbers as text).
bool readThreshold(const engine::ValueMap& guide, const char* key, int64_t& out) {
    auto it = guide.find(key);
    if (it == guide.end()) return false;
    switch (it->second.getType()) {
        case engine::Value::Type::INTEGER:
        case engine::Value::Type::INT64:
        case engine::Value::Type::FLOAT:
        case engine::Value::Type::DOUBLE:
            out = it->second.asInt64();
            return true;
        case engine::Value::Type::STRING: {
            const std::string text = it->second.asString();
            // The whole text must be digits with an optional minus: "12" gives 12, while "12x",
            // "1.5" and an empty text are refused because parsing fails or stops before the end.
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
            return ec == std::errc() && end == text.data() + text.size();
        }
        default:
            return false;
    }
}

}  // namespace

GameLeadToEvaluation::GameLeadToEvaluation() : storePageUrl_(UpdateManager::getStorePageUrl()) {}

int64_t GameLeadToEvaluation::getFirstPlayingTime() {
    const std::string text = engine::SettingsStore::getInstance()->getStringForKey(KEY_FIRST_PLAYING, "0");
    int64_t seconds = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // Damaged or negative text gives 0, the same as a missing value, so callers have one case to
    // test for "no first launch yet".
    if (ec != std::errc() || end != text.data() + text.size() || seconds < 0) return 0;
    return seconds;
}

void GameLeadToEvaluation::markPlaying() {
    const int64_t first = getFirstPlayingTime();
    const int64_t now = engine::WallClock::nowSeconds();
    // A first launch "later than now" means the clock was set back; starting the count again keeps the
    // days played from going negative or jumping ahead.
    if (first == 0 || first > now) {
        auto* settings = engine::SettingsStore::getInstance();
        settings->setStringForKey(KEY_FIRST_PLAYING, std::to_string(now));
        settings->flush();
    }
    markOpenGame();
}

void GameLeadToEvaluation::markOpenGame() {
    auto* settings = engine::SettingsStore::getInstance();
    const int count = std::max(0, settings->getIntegerForKey(KEY_OPEN_COUNT, 0));
    // The count stays at the largest int instead of overflowing, and a negative stored value was
    // raised to 0 above, so the next opening makes it 1.
    settings->setIntegerForKey(KEY_OPEN_COUNT, count == std::numeric_limits<int>::max() ? count : count + 1);
    settings->flush();
}

int GameLeadToEvaluation::getPlayingDayCount() const {
    const int64_t first = getFirstPlayingTime();
    if (first == 0) return 0;
    const int64_t elapsed = engine::WallClock::nowSeconds() - first;
    if (elapsed <= 0) return 0;
    // Division drops the unfinished day: 172799 seconds give 1 day, 172800 give 2. The limit is
    // applied in 64 bits, before the cast could cut the value.
    return static_cast<int>(std::min<int64_t>(elapsed / SECONDS_PER_DAY, std::numeric_limits<int>::max()));
}

int GameLeadToEvaluation::getOpenGameCount() const {
    return std::max(0, engine::SettingsStore::getInstance()->getIntegerForKey(KEY_OPEN_COUNT, 0));
}

bool GameLeadToEvaluation::getIsEvaluation() const {
    return engine::SettingsStore::getInstance()->getBoolForKey(KEY_GOTO_EVALUATION, false);
}

bool GameLeadToEvaluation::isShowLeadToEvaluationWindow() const {
    if (getIsEvaluation()) return false;
    const engine::ValueMap* config = ConfigActivityManager::getInstance()->getConfigData();
    if (!config) return false;
    auto it = config->find("rating_guide");
    if (it == config->end() || it->second.getType() != engine::Value::Type::MAP) return false;
    const engine::ValueMap& guide = it->second.asValueMap();
    int64_t minDays = 0, minAct = 0, minLevels = 0;
    // All three thresholds must be readable; a single missing one keeps the entrance hidden
    // instead of counting as 0.
    if (!readThreshold(guide, "minDays", minDays) || !readThreshold(guide, "minAct", minAct) ||
        !readThreshold(guide, "minLevels", minLevels))
        return false;
    // Reaching a threshold is enough: with minDays 3, the third whole day passes. A configured 0
    // for days or openings is met from the start, as neither count goes below 0.
    return getPlayingDayCount() >= minDays && getOpenGameCount() >= minAct &&
           LevelManager::getInstance()->getPlayedMaxLevel() >= minLevels;
}

void GameLeadToEvaluation::openEvaluationWindow() {
    // Leaving before the mark is set keeps the offer open for a player who could not be sent
    // anywhere.
    if (storePageUrl_.empty()) return;
    auto* settings = engine::SettingsStore::getInstance();
    settings->setBoolForKey(KEY_GOTO_EVALUATION, true);
    // Written out before the store page opens, since the game may be put in the background and not
    // come back.
    settings->flush();
    MobileDevice::openUrl(storePageUrl_);
}

std::string GameLeadToEvaluation::getFeedbackEmailBody() {
    const LocaleManager* locale = LocaleManager::getInstance();
    return "\n\n"
           "--------DO NOT DELETE!--------\n" +
           locale->getText("info_custom_feed_email_content") + "\n" +
           "uid=" + UserInfoManager::getInstance()->getItem("user_id", "") +
           " version=" + __getCurrentVersion() + " " + DeviceInfo::getDeviceModel() + "\n" +
           "------------------------------\n";
}

void GameLeadToEvaluation::sendFeedbackEmail() {
    const LocaleManager* locale = LocaleManager::getInstance();
    MobileDevice::sendEmailForFeedback(locale->getText("info_custom_feed_email_address"),
                                       locale->getText("info_custom_feed_email_tile"),
                                       getFeedbackEmailBody());
}
