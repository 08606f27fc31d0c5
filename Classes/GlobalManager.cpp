/*
 * Runs the start-up steps in order, then signs the device on and restores a returning player's
 * data. registerUserWithServer either sends the sign-on or, when an account number is stored, goes
 * straight to the download; the answers arrive later in onSignOnAnswer and onUserInfoAnswer. The
 * flags registering_ and updating_ keep one request of each kind in flight, and the stored
 * "updated" mark keeps a finished download from being repeated.
 */
#include "GlobalManager.h"

#include <cstdlib>
#include <new>

#include "AudioManager.h"
#include "CDNDataManager.h"
#include "ConfigActivityManager.h"
#include "ConfigImportantManager.h"
#include "ConfigNormalManager.h"
#include "CustomShadersManager.h"
#include "DBUtils.h"
#include "DeploymentSettings.h"
#include "DeviceInfo.h"
#include "FacebookSDK.h"
#include "GameAuxiliary.h"
#include "GameConfigManager.h"
#include "InAppEventManager.h"
#include "InAppPurchaseManager.h"
#include "LevelManager.h"
#include "LocaleManager.h"
#include "NetworkManager.h"
#include "ParticleManager.h"
#include "SecureMapStorageUtils.h"
#include "StringUtils.h"
#include "UserInfoManager.h"
#include "WorldManager.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/net/HttpClient.h"

GlobalManager* GlobalManager::getInstance() {
    static GlobalManager* instance = new (std::nothrow) GlobalManager();
    return instance;
}

namespace {
struct StartupStep {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    bool (*run)();
};

// The device has an account number now, so the content catalogue of its file area can be read.
void startContentAfterSignOn() { CDNDataManager::getInstance()->startWhenLogin(); }

// The catalogue check waits for the next frame, so it adds nothing to the time to the first frame.
bool startContentFetch() {
    // Reports success at once, so the content check cannot stop the start-up chain.
    engine::Director::getInstance()->runOnMainThread([] { CDNDataManager::getInstance()->startWhenLogin(); });
    return true;
}

// The table's order is the start-up order, and the first step that returns false keeps all later
// ones from running.
const StartupStep kSteps[] = {
    {"message queue", [] { return NetworkManager::getInstance()->initialize(); }},
    {"particle presets", [] { return ParticleManager::getInstance()->initialize(); }},
    {"account values", [] { return UserInfoManager::getInstance()->initialize(); }},
    {"game settings", [] { return GameConfigManager::getInstance()->initialize(); }},
    {"content fetch", startContentFetch},
    {"audio", [] { return AudioManager::getInstance()->initialize(); }},
    {"level catalogue", [] { return LevelManager::getInstance()->initialize(); }},
    {"localised text", [] { return LocaleManager::getInstance()->initialize(); }},
    {"card shader", [] { return CustomShadersManager::getInstance()->initialize(); }},
    {"world catalogue", [] { return WorldManager::getInstance()->initialize(); }},
    {"normal configuration", [] { return ConfigNormalManager::getInstance()->initData(); }},
    {"activity configuration", [] { return ConfigActivityManager::getInstance()->initData(); }},
    {"important configuration", [] { return ConfigImportantManager::getInstance()->initialize(); }},
    {"store and share answers",
     [] {
         InAppPurchaseManager::getInstance()->initialize();
         FacebookSDK::getInstance()->initialize();
         // Always true, so the chain goes on whatever the store and share set-up achieve.
         return true;
     }},
};

UserInfoManager* account() { return UserInfoManager::getInstance(); }

bool isUserInfoUpdated() {
    auto* store = SecureMapStorageUtils::getInstance();
    // Any text counts as the mark, not just "true"; without a store the data reads as not yet
    // updated.
    return store && !store->getItem(GlobalManager::KEY_USER_INFO_UPDATED).empty();
}

void markUserInfoUpdated() {
    if (auto* store = SecureMapStorageUtils::getInstance())
        store->setItem(GlobalManager::KEY_USER_INFO_UPDATED, "true");
}

int64_t now() { return GameAuxiliary::getTimeInMilliseconds(); }

// An empty text and one that reads as 0 both mean that the device still has to sign on.
bool hasAccountNumber(const std::string& userId) { return !userId.empty() && str2llnum(userId) != 0; }

void sendInstallReport(const std::string& userId) {
    std::string url = GlobalManager::getInstallReportUrl(userId);
    if (url.empty()) return;
    auto request = engine::HttpRequest::create();
    request->setRequestType(engine::HttpRequest::Type::GET);
    request->setUrl(url);
    // Its answer is of no interest to the game.
    request->setResponseCallback([](engine::HttpClient*, engine::HttpResponse*) {});
    engine::HttpClient::getInstance()->sendImmediate(request.get());
}
}  // namespace

bool GlobalManager::initialize() {
    // Set before the first step initialises the message queue, so a token refreshed during
    // start-up already finds its listener.
    NetworkManager::getInstance()->setSignOnListener(onTokenRefreshed);
    for (const auto& step : kSteps) {
        if (!step.run()) {
            engine::log("GlobalManager: start-up stopped: the %s could not be initialised", step.name);
            return false;
        }
    }
    // Sign-on comes last because it needs the queue and the account values from the steps above.
    // Its outcome does not affect the result: the game also starts without an account.
    registerUserWithServer();
    initialized_ = true;
    return true;
}

void GlobalManager::onTokenRefreshed(const RidazoredIvu::LoginResult& result) {
    // Through the account values, so the settings-store copy of the account number follows.
    account()->setItem(UserInfoManager::KEY_USER_ID, std::to_string(result.UserId));
    startContentAfterSignOn();
}

// Clears only the flags in memory; the stored account number and the "updated" mark stay.
void GlobalManager::reset() {
    initialized_ = false;
    registering_ = false;
    updating_ = false;
}

void GlobalManager::registerUserWithServer() {
    if (registering_) return;
    // Read before sending and carried along in the callback, so the answer is judged by the state
    // at the time of the request.
    const bool updated = isUserInfoUpdated();
    if (hasAccountNumber(account()->getItem(UserInfoManager::KEY_USER_ID))) {
        if (!updated) updateUserInfoWithServer();
        return;
    }
    RidazoredIvu::DeviceIdInfo info = DeviceInfo::createDeviceIdInfo();
    if (!DeviceInfo::hasDeviceKey(info)) {
        engine::log("GlobalManager: sign-on skipped: the host gives no device identity");
        return;
    }
    // Raised before sending, so that an answer arriving within the call would lower it for good;
    // set afterwards, it would stay up and block later sign-ons.
    registering_ = true;
    bool sent = NetworkManager::getInstance()->sendMessage<RidazoredIvu::SODevLogin>(
        info, [updated](bool success, const RidazoredIvu::LoginResult& result, const std::string&) {
            GlobalManager::getInstance()->onSignOnAnswer(success, result, updated);
        });
    if (!sent) {
        registering_ = false;
        engine::log("GlobalManager: the message queue could not send the sign-on");
        return;
    }
    NetworkManager::sendSignOnEvent(info);
}

void GlobalManager::onSignOnAnswer(bool success, const RidazoredIvu::LoginResult& result,
                                   bool userInfoWasUpdated) {
    // Lowered on every path, so that after a failed or unusable answer the next
    // registerUserWithServer can try again.
    registering_ = false;
    if (!success || !NetworkManager::isUsableSignOn(result)) {
        if (success) engine::log("GlobalManager: the sign-on answer carries no account; trying again later");
        return;
    }
    const std::string userId = std::to_string(result.UserId);
    account()->setItem(UserInfoManager::KEY_USER_ID, userId);
    startContentAfterSignOn();
    // The token is in place before the download below sends its message.
    NetworkManager::getInstance()->setBearerToken(result.Token);
    // A new account has nothing to bring down, so its data counts as current at once and only the
    // install is reported. An existing account downloads unless the mark was already set when the
    // sign-on was sent. Any other state does neither.
    if (result.AccountState == RidazoredIvu::ACCOUNT_STATE_NEW) {
        markUserInfoUpdated();
        sendInstallReport(userId);
    } else if (result.AccountState == RidazoredIvu::ACCOUNT_STATE_EXISTING && !userInfoWasUpdated) {
        updateUserInfoWithServer();
    }
}

void GlobalManager::updateUserInfoWithServer() {
    // This guard stops a second request while one is under way; the next one stops a download that
    // is no longer needed.
    if (updating_) return;
    if (isUserInfoUpdated()) return;
    RidazoredIvu::TimeStamp request{now()};
    updating_ = true;
    bool sent = NetworkManager::getInstance()->sendMessage<RidazoredIvu::BLGetUser>(
        request, [](bool success, const RidazoredIvu::UserInfo& info, const std::string&) {
            GlobalManager::getInstance()->onUserInfoAnswer(success, info);
        });
    if (!sent) {
        updating_ = false;
        return;
    }
    InAppEventManager::sendInAppEvent("BLGetUser", {{"Time", std::to_string(request.Time)}});
}

bool GlobalManager::isRestorableResult(const RidazoredIvu::PlayResult& result, int worldCount) {
    // More than three trees would break the level window; a level outside the map has no button.
    return result.Level >= 1 && result.Level <= 100 * worldCount && result.Trees >= 1 && result.Trees <= 3;
}

void GlobalManager::onUserInfoAnswer(bool success, const RidazoredIvu::UserInfo& info) {
    updating_ = false;
    // The "updated" mark stays unset after a failure, so a later call downloads again.
    if (!success) return;
    DBUtils* db = DBUtils::getInstance();
    // Everything down to commitDB belongs to one transaction. The loop skips a bad record with
    // continue; a return in between would leave the transaction open.
    db->beginDB();
    NetworkManager::getInstance()->adoptServerMsgID(info.LastMsgId);
    account()->restoreCurUserGold(UserInfoManager::clampRestoredGold(info.Balance));
    const int worlds = WorldManager::getInstance()->getWorldCount();
    for (const RidazoredIvu::PlayResult& played : info.Levels) {
        if (!isRestorableResult(played, worlds)) {
            engine::log("GlobalManager: skipped a downloaded result (level %d, %d trees)", played.Level,
                        static_cast<int>(played.Trees));
            continue;
        }
        LevelResult result;
        result.level = played.Level;
        result.moves = played.Moves;
        result.score = played.Score;
        result.stars = played.Trees;
        result.win = true;
        LevelManager::getInstance()->setLevelResult(result);
    }
    // Reached even when records were skipped, so one bad result does not cause the same download
    // at every start.
    markUserInfoUpdated();
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(EVENT_USER_INFO_UPDATED);
    db->commitDB();
}

std::string GlobalManager::getInstallReportUrl(const std::string& userId) {
    const DeploymentSettings& settings = DeploymentSettings::getCurrent();
    if (settings.installUrl.empty()) return {};
    std::string base = settings.installUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    // Trailing slashes are gone by now, so a base ending in "//" still gives a single slash before
    // "install".
    return base + "/install?ukey=" + settings.trackingKey + "&uid=" + userId + "&mode=android";
}
