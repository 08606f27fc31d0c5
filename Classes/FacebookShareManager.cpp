/*
 * Picks the share offer that fits the moment, shows it, starts the share and handles its result.
 * The two canShare checks set the current type, which openShareWindow and share then use to find
 * the content. Milestone offers are recorded in the settings store when shown, while the no-lives
 * offer is limited by a day stamp written when sharing is attempted. The type of a started share
 * is kept apart from the current offer, so the result is matched to the right one. Results are
 * also announced through a custom event.
 */
#include "FacebookShareManager.h"

#include "DeploymentSettings.h"
#include "EnergySystemManager.h"
#include "FacebookSDK.h"
#include "LocaleManager.h"
#include "ShareBIManager.h"
#include "StringUtils.h"
#include "UserInfoManager.h"
#include "WindowOpener.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Value.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/SettingsStore.h"
#include "engine/util/WallClock.h"

namespace {

// Holds the fixed parts of an offer. The campaign and picture are fragments that initData joins to
// the deployment's hosts.
struct ShareRow {
    int type;
    const char* campaign;
    const char* title;
    const char* description;
    const char* picture;
    int32_t fromId;
    int32_t rewardKind;
    uint16_t rewardAmount;
};

constexpr int32_t GOLD = RewardData::REWARD_KIND_GOLD;
constexpr int32_t LIVES = RewardData::REWARD_KIND_LIVES;

// The type is used as an index into items_, so it must stay within 1 to 8, while the order of the
// rows does not matter. The two win rows hold a "%d" for the level number.
const ShareRow kRows[] = {
    {SHARE_TYPE_WIN_100, "win100", "An Adventure Trip", "I won %d levels! Zovavezad Tovik is so funny!",
     "sh1_win100.jpg", 11, GOLD, 2},
    {SHARE_TYPE_WIN_MULTIPLE_100, "winmultiple100", "An Adventure Trip", "WOW! %d levels completed!!",
     "sh8_win100.jpg", 11, GOLD, 2},
    {SHARE_TYPE_SCORE_7000, "extraordinary", "A person of extraordinary ability",
     "I got 7000+ score and exceeded 99% of players!!!", "sh2_score7000.jpg", 12, GOLD, 2},
    {SHARE_TYPE_FIVE_IN_A_ROW, "sucfiveseries", "Won 5 Games In A Row",
     "I just get a 5-match winning streak. Come and share this moment!", "sh3_fivesuc.jpg", 13, GOLD, 2},
    {SHARE_TYPE_GREEN_DESERT, "ecologicalexpert", "Ecological Expert",
     "I've saved a desert in Zovavezad Tovik! Do you want to try?", "sh4_green.jpg", 14, GOLD, 2},
    {SHARE_TYPE_SCORE_6000, "excellentgrade", "Excellent Grade",
     "I exceeded 90% of players with a new high score of 6000+!", "sh5_score6000.jpg", 15, GOLD, 2},
    {SHARE_TYPE_SCORE_5000, "showonlyone", "Bravo!!!",
     "I got a new high score in Zovavezad Tovik! Come and play with me!", "sh6_score5000.jpg", 16, GOLD, 2},
    {SHARE_TYPE_NO_LIVES, "nolives", "Zovavezad Tovik",
     "A new Zovavezad experience: Afforest the desert in this most trendy Zovavezad.", "sh7_nolives.jpg", 17,
     LIVES, 5},
};

engine::SettingsStore* settings() { return engine::SettingsStore::getInstance(); }

/// Whether `entry` is one of the list's comma-terminated entries ("5," is in "15,5," but not in "15,").
bool hasEntry(const std::string& list, const std::string& entry) {
    size_t start = 0;
    while (start < list.size()) {
        // Whole entries are compared: in "15,5," a search for "5" passes over "15" and matches the
        // second entry. Text after the last comma is not counted.
        size_t comma = list.find(',', start);
        if (comma == std::string::npos) return false;
        if (list.compare(start, comma - start, entry) == 0 && comma - start == entry.size()) return true;
        start = comma + 1;
    }
    return false;
}

// Adding "17" to "5," stores "5,17,". The closing comma is what lets hasEntry see the entry, and
// the entry itself must not contain one. Duplicates are not filtered out.
void appendEntry(const char* key, const std::string& entry) {
    settings()->setStringForKey(key, settings()->getStringForKey(key) + entry + ",");
    settings()->flush();
}

// Replaces the first "%d" as plain text, so other percent signs stay as they are. A text without
// "%d" comes back unchanged.
std::string formatLevel(const std::string& description, int level) {
    std::string out = description;
    size_t at = out.find("%d");
    if (at != std::string::npos) out.replace(at, 2, std::to_string(level));
    return out;
}

}  // namespace

// Runs on each valid getShareData call, so links and pictures follow the current deployment
// settings. Slot 0 of items_ is not filled.
void FacebookShareManager::initData() {
    const DeploymentSettings& deployment = DeploymentSettings::getCurrent();
    for (const ShareRow& row : kRows) {
        ShareDataItem& item = items_[row.type];
        item.link = deployment.sharePageHost +
                    "/pages/solitaire/solitaire.html?pid=Social_Facebook&c=" + row.campaign;
        item.title = row.title;
        item.description = row.description;
        item.picture = deployment.sharePictureHost + "/tovik/" + row.picture;
        item.fromId = row.fromId;
        item.reward.kind = row.rewardKind;
        item.reward.amount = row.rewardAmount;
    }
}

// The pointer leads into this manager's own array, so callers do not free it. A later call
// rewrites the same items in place.
const ShareDataItem* FacebookShareManager::getShareData(int type) {
    if (type <= SHARE_TYPE_NONE || type > SHARE_TYPE_WIN_MULTIPLE_100) return nullptr;
    initData();
    return &items_[type];
}

// Whole days by integer division: second 86399 is day 0 and second 86400 is day 1.
int64_t FacebookShareManager::getToday() { return engine::WallClock::nowSeconds() / 86400; }

// The old offer is cleared first, so a refusal leaves type 0 behind. A level that already had an
// offer gets no second one.
bool FacebookShareManager::canShareWhenGameOver(int level, int score) {
    currType_ = SHARE_TYPE_NONE;
    if (!FacebookSDK::getInstance()->getCanShare() || isFindSharedLevel(level)) return false;
    const int desert = LevelManager::getIndexByCurrentLevel(level);
    const int streak = LevelManager::getInstance()->getContinusWinCount();
    // A kind is open while it has not been offered in this desert.
    auto open = [&](int type) { return !isFindSharedLevelIndex(type, desert); };
    // The order of the branches is the priority: level 200 with 7200 points gives the
    // multiple-of-100 offer. A used kind falls through, so 7200 points with the 7000 kind already
    // offered in this desert can still give the 6000 kind.
    if (open(SHARE_TYPE_WIN_100) && level == 100)
        currType_ = SHARE_TYPE_WIN_100;
    else if (open(SHARE_TYPE_WIN_MULTIPLE_100) && level > 100 && level % 100 == 0)
        currType_ = SHARE_TYPE_WIN_MULTIPLE_100;
    else if (open(SHARE_TYPE_SCORE_7000) && score >= SCORE_7000)
        currType_ = SHARE_TYPE_SCORE_7000;
    else if (open(SHARE_TYPE_FIVE_IN_A_ROW) && streak != 0 && streak % 5 == 0)
        currType_ = SHARE_TYPE_FIVE_IN_A_ROW;
    else if (open(SHARE_TYPE_SCORE_6000) && score >= SCORE_6000)
        currType_ = SHARE_TYPE_SCORE_6000;
    else if (open(SHARE_TYPE_SCORE_5000) && score >= SCORE_5000)
        currType_ = SHARE_TYPE_SCORE_5000;
    // The level is kept for recording the offer and for the number in the shared text.
    if (currType_ != SHARE_TYPE_NONE) offerLevel_ = level;
    return currType_ != SHARE_TYPE_NONE;
}

// Clears the current type first, so each refusal leaves no offer behind. A life that can still be
// spent rules the offer out.
bool FacebookShareManager::canShareWhenNoLifes() {
    currType_ = SHARE_TYPE_NONE;
    if (!FacebookSDK::getInstance()->getCanShare()) return false;
    if (EnergySystemManager::getInstance()->canSubtractEnergy()) return false;
    // Only a later day than the last attempt: a clock set back cannot bring the offer back.
    if (getToday() <= settings()->getInt64ForKey(KEY_NOLIFE_DAY, 0)) return false;
    currType_ = SHARE_TYPE_NO_LIVES;
    return true;
}

// Reads the current type, so setGreeShare has to be called first. It reports the offer without
// opening a window.
void FacebookShareManager::sendBiOpenGreenWindow() {
    if (const ShareDataItem* item = getShareData(currType_))
        ShareBIManager::sendBIRequest(item->fromId, BI_OPEN_WINDOW);
}

void FacebookShareManager::saveSettlementWindowParametes(const LevelResult& result, int water) {
    tmpResult_ = result;
    water_ = water;
}

// Green-desert offers are turned away here and reported through sendBiOpenGreenWindow instead. A
// milestone is recorded before its window opens, so it counts as used even if the player does not
// share. The no-lives offer is not recorded here.
void FacebookShareManager::openShareWindow() {
    const ShareDataItem* item = getShareData(currType_);
    if (!item || currType_ == SHARE_TYPE_GREEN_DESERT) return;
    if (currType_ != SHARE_TYPE_NO_LIVES) {
        // A milestone offer is made once per level and once per desert and kind, for ever.
        saveSharedLevelIndex(currType_, LevelManager::getIndexByCurrentLevel(offerLevel_));
        saveSharedLevel(offerLevel_);
    }
    if (auto* opener = WindowOpener::getInstance("FacebookShareManager::openShareWindow"))
        opener->openShareWindow(currType_);
    ShareBIManager::sendBIRequest(item->fromId, BI_OPEN_WINDOW);
}

// The day stamp and the click report come before the share starts, so a cancelled or failed
// attempt without lives still uses up the day.
bool FacebookShareManager::share() {
    FacebookSDK* sdk = FacebookSDK::getInstance();
    const ShareDataItem* item = getShareData(currType_);
    if (!item || !sdk->getCanShare()) return false;
    const int type = currType_;
    if (type == SHARE_TYPE_NO_LIVES) {
        // The stamp never moves backward, whatever the clock says now.
        const int64_t today = getToday();
        if (today > settings()->getInt64ForKey(KEY_NOLIFE_DAY, 0)) {
            settings()->setInt64ForKey(KEY_NOLIFE_DAY, today);
            settings()->flush();
        }
    }
    ShareBIManager::sendBIRequest(item->fromId, BI_CLICK_SHARE);
    // Works on a copy, so the "%d" in the stored item stays in place.
    std::string description = item->description;
    if (type == SHARE_TYPE_WIN_100 || type == SHARE_TYPE_WIN_MULTIPLE_100)
        description = formatLevel(description, offerLevel_);
    // The callback captures nothing and finds the manager again when the answer comes. The last
    // argument is true for the no-lives share alone.
    const bool started =
        sdk->shareLink([](int code) { FacebookShareManager::getInstance()->sharedCallback(code); },
                       item->title, description, item->picture, item->link, type == SHARE_TYPE_NO_LIVES);
    // A share that was not started leaves the type in flight as it was.
    if (started) sharingType_ = type;
    return started;
}

void FacebookShareManager::sharedCallback(int code) {
    // The result belongs to the share that was started, whatever offer is current by now.
    const int type = sharingType_;
    sharingType_ = SHARE_TYPE_NONE;
    const bool succeeded = code == FacebookSDK::SHARE_SUCCEEDED;
    const ShareDataItem* item = getShareData(type);
    if (succeeded && item) {
        // Of the kinds in the table, only the no-lives share pays out its reward here: 5 lives.
        // The reward kind decides between lives and gold.
        if (type == SHARE_TYPE_NO_LIVES) {
            if (item->reward.kind == RewardData::REWARD_KIND_LIVES)
                EnergySystemManager::getInstance()->addEnergyCount(item->reward.amount);
            else
                UserInfoManager::getInstance()->addUserGold(item->reward.amount);
            if (auto* opener = WindowOpener::getInstance("FacebookShareManager::sharedCallback"))
                opener->openRewardWindow(item->reward,
                                         LocaleManager::getInstance()->getText("window_reward_share_title"));
        }
        ShareBIManager::sendBIRequest(item->fromId, BI_SHARE_DONE);
    }
    // The event goes out for failures too, so listeners must check "result". The map is a local
    // variable, so they must not keep a pointer to it.
    engine::ValueMap data;
    data["result"] = engine::Value(succeeded);
    data["type"] = engine::Value(type);
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(EVENT_SHARE_RESULT, &data);
}

// Needs the result saved by saveSettlementWindowParametes before the offer was shown.
void FacebookShareManager::shareFinishBackSettlementWindow() {
    if (auto* opener = WindowOpener::getInstance("FacebookShareManager::shareFinishBackSettlementWindow"))
        opener->openSettlementAfterWin(tmpResult_, water_);
}

void FacebookShareManager::saveSharedLevel(int level) { appendEntry(KEY_SHARE_LEVEL, std::to_string(level)); }

bool FacebookShareManager::isFindSharedLevel(int level) const {
    return hasEntry(settings()->getStringForKey(KEY_SHARE_LEVEL), std::to_string(level));
}

// The index comes before the type, and isFindSharedLevelIndex must build the same text. Index 13
// with type 2 gives "13-2", which does not match "3-2" because entries are compared whole.
void FacebookShareManager::saveSharedLevelIndex(int type, int index) {
    appendEntry(KEY_SHARE_LEVEL_INDEX, std::to_string(index) + "-" + std::to_string(type));
}

bool FacebookShareManager::isFindSharedLevelIndex(int type, int index) const {
    return hasEntry(settings()->getStringForKey(KEY_SHARE_LEVEL_INDEX),
                    std::to_string(index) + "-" + std::to_string(type));
}

// Clears memory only: the offers and the day stamp in the settings store remain. The items need no
// clearing, as getShareData fills them again.
void FacebookShareManager::reset() {
    currType_ = SHARE_TYPE_NONE;
    sharingType_ = SHARE_TYPE_NONE;
    offerLevel_ = 0;
    tmpResult_ = LevelResult{};
    water_ = 0;
}
