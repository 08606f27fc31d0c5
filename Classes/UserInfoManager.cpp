/*
 * Keeps the player's account number, gold and lives as text in the protected store. Getters parse
 * the stored text on each call and setters write it back, so there is no cached copy to keep in
 * step. Changes to gold and lives are written first and announced afterwards, which lets listeners
 * read the new value. Adding or spending gold also plays a sound and reports the balance to the
 * game server and to analytics.
 */
#include "UserInfoManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <sstream>

#include "AudioCues.h"
#include "AudioManager.h"
#include "GameAuxiliary.h"
#include "InAppEventManager.h"
#include "NetworkManager.h"
#include "RidazoredIvu.h"
#include "SecureMapStorageUtils.h"
#include "StringUtils.h"
#include "engine/core/Log.h"
#include "engine/event/NotificationCenter.h"
#include "engine/io/SettingsStore.h"
#include "engine/util/WallClock.h"

namespace {

UserInfoManager* s_instance = nullptr;

SecureMapStorageUtils* store() { return SecureMapStorageUtils::getInstance(); }

void announce(const char* name) { engine::NotificationCenter::getInstance()->postNotification(name); }

}  // namespace

UserInfoManager* UserInfoManager::getInstance() {
    if (!s_instance) {
        s_instance = new (std::nothrow) UserInfoManager();
        // This extra reference is not given back, which keeps the instance alive for the whole
        // process.
        if (s_instance) s_instance->retain();
    }
    return s_instance;
}

bool UserInfoManager::initialize() {
    // The account number alone decides: while one is stored, gold and lives are left untouched.
    if (getItem(KEY_USER_ID).empty()) generateDefaultUserInfo();
    return true;
}

void UserInfoManager::generateDefaultUserInfo() {
    setItem(KEY_USER_ID, "0");
    setItem(KEY_HARD_CURRENCY, "0");
    // Passing through setEnergyValue also announces the lives, whereas the gold above is written
    // without an announcement.
    setEnergyValue(static_cast<float>(getMaxEnergyCount()));
    saveSystemTime();
}

void UserInfoManager::setItem(const std::string& key, const std::string& value) {
    if (!ENGINE_CHECK(!key.empty(), "UserInfoManager::setItem")) return;
    if (auto* s = store()) s->setItem(key, value);
    if (key == KEY_USER_ID) {
        // The host side reads the account number from the settings store.
        auto* settings = engine::SettingsStore::getInstance();
        settings->setStringForKey(KEY_USER_ID, value);
        settings->flush();
    }
}

std::string UserInfoManager::getItem(const std::string& key, const std::string& def) {
    if (!ENGINE_CHECK(!key.empty(), "UserInfoManager::getItem")) return def;
    auto* s = store();
    std::string value = s ? s->getItem(key) : std::string();
    // Empty text counts as absent, so storing an empty value reads back as the default.
    return value.empty() ? def : value;
}

void UserInfoManager::removeItem(const std::string& key) {
    if (!ENGINE_CHECK(!key.empty(), "UserInfoManager::removeItem")) return;
    if (auto* s = store()) s->removeItem(key);
    if (key == KEY_USER_ID) {
        auto* settings = engine::SettingsStore::getInstance();
        settings->deleteValueForKey(KEY_USER_ID);
        settings->flush();
    }
}

// ---- gold ----

uint32_t UserInfoManager::getStoredGold() {
    // Parsed in 64 bits so that the range can be tested before narrowing: 4294967295 is kept,
    // while 4294967296 and -5 both give 0.
    const int64_t value = str2llnum(getItem(KEY_HARD_CURRENCY, "0"));
    if (value < 0 || value > static_cast<int64_t>(UINT32_MAX)) return 0;
    return static_cast<uint32_t>(value);
}

int UserInfoManager::getUserGold() {
    // A balance of 3000000000 would turn negative as an int, so callers see 2147483647 instead;
    // the stored balance is unchanged.
    return static_cast<int>(std::min<uint32_t>(getStoredGold(), static_cast<uint32_t>(INT_MAX)));
}

void UserInfoManager::storeGold(uint32_t balance) {
    setItem(KEY_HARD_CURRENCY, num2str(balance));
    announce(EVENT_GOLD_NUMBER_CHANGED);
}

void UserInfoManager::addUserGold(unsigned n) {
    const uint32_t balance = getStoredGold();
    // Unsigned addition wraps, and a sum below the old balance reveals it: 4294967290 + 10 gives
    // 4, which is then replaced by the maximum.
    uint32_t sum = balance + n;
    if (sum < balance) {
        // A balance cannot wrap around to a few coins: it stops at the largest one it can hold.
        ENGINE_ASSERT_LOG("UserInfoManager::addUserGold", "balance would overflow");
        sum = UINT32_MAX;
    }
    // Must precede the report, because sendGoldChangedBI reads the balance back from the store.
    storeGold(sum);
    AudioManager::getInstance()->playAudioEffect(AudioCues::CONSUME_GOLD_COIN, 1.0f);
    sendGoldChangedBI();
}

void UserInfoManager::subtractGold(unsigned n) {
    // A refusal is not returned to the caller, who has to compare the price with the balance
    // beforehand.
    const uint32_t balance = getStoredGold();
    // Spending more than the balance would wrap the unsigned balance around to billions.
    if (!ENGINE_CHECK(n <= balance, "UserInfoManager::subtractGold")) return;
    storeGold(balance - n);
    AudioManager::getInstance()->playAudioEffect(AudioCues::CONSUME_GOLD_COIN, 1.0f);
    sendGoldChangedBI();
}

void UserInfoManager::restoreCurUserGold(unsigned n) { storeGold(n); }

// For example, 64 bits that read as -5 give 0, and 5000000000 gives 4294967295.
uint32_t UserInfoManager::clampRestoredGold(uint64_t wireBalance) {
    if (static_cast<int64_t>(wireBalance) < 0) return 0;  // a negative number sent sign-extended
    return static_cast<uint32_t>(std::min<uint64_t>(wireBalance, UINT32_MAX));
}

void UserInfoManager::sendGoldChangedBI() {
    // Balance and time are taken once, so both reports carry the same pair.
    const uint32_t balance = getStoredGold();
    const int64_t now = GameAuxiliary::getTimeInMilliseconds();
    postGoldChanged(balance, now);
    InAppEventManager::sendInAppEvent("BLUpdGold", {{"Time", num2str(now)}, {"Balance", num2str(balance)}});
}

void UserInfoManager::postGoldChanged(uint32_t balance, int64_t timeMs) {
    auto* queue = NetworkManager::getInstance();
    // Without a ready queue the server record is skipped; the analytics event is still sent by the
    // caller.
    if (!queue || !queue->isReady()) return;
    RidazoredIvu::GoldBalance record;
    record.Balance = balance;
    record.Time = timeMs;
    queue->postMessage<RidazoredIvu::BLUpdGold>(record, NetworkManager::PRIORITY_HIGH);
}

// ---- lives ----

float UserInfoManager::getEnergyValue() {
    std::istringstream in(getItem(KEY_ENERGY));
    // The classic locale fixes the dot as decimal point, whatever locale the process uses.
    in.imbue(std::locale::classic());
    float value = 0;
    // Absent text fails the extraction and ends here too.
    if (!(in >> value) || !std::isfinite(value)) return 0;
    return value;
}

// Examples: 3.7 gives 3, 12 gives 10 and -2 gives 0.
int UserInfoManager::getCurrEnergyCount() {
    // Lives are never stored outside 0 to the maximum; a damaged value counts as the nearest end (and a
    // huge one would not fit the count).
    return static_cast<int>(
        std::floor(std::clamp(getEnergyValue(), 0.f, static_cast<float>(getMaxEnergyCount()))));
}

// Leaves the lives time alone; a caller that needs both updated also calls saveSystemTime.
void UserInfoManager::setEnergyValue(float v) {
    // Comparisons with not-a-number are false, so the negated form catches it where v < 0 would
    // let it through.
    if (!(v >= 0)) return;  // negatives and not-a-number
    setItem(KEY_ENERGY, float2str(std::min(v, static_cast<float>(getMaxEnergyCount()))));
    announce(EVENT_ENERGY_COUNT_CHANGED);
}

int64_t UserInfoManager::getSystemTime() { return str2llnum(getItem(KEY_ENERGY_TIME, "0")); }

void UserInfoManager::saveSystemTime() { setItem(KEY_ENERGY_TIME, num2str(engine::WallClock::nowSeconds())); }
