/// Runs the game's one-time start-up chain, signs the device on with the account service and brings
/// a returning player's results and gold down once.
#pragma once

#include <string>

#include "RidazoredIvuRecords.h"
#include "engine/core/Ref.h"

/// Process-wide, made on first use and never released; main thread only.
class GlobalManager : public engine::Ref {
public:
    /// Protected-store key: "true" once the player's data is current on this device.
    static constexpr const char* KEY_USER_INFO_UPDATED = "user_info_updated";
    /// Announced (no payload) after a returning player's data was stored.
    static constexpr const char* EVENT_USER_INFO_UPDATED = "event_user_info_updated";

    static GlobalManager* getInstance();
    /// The start-up chain, in its fixed order; false (and the game stays on the loading scene) when a
    /// step fails.
    bool initialize();
    /// True once the chain has completed.
    bool isInitialized() const { return initialized_; }

    /// Signs on when there is no account number yet, else downloads the player's data when needed.
    void registerUserWithServer();
    /// Downloads the player's data unless it is current or a download is in flight.
    void updateUserInfoWithServer();

    /// The sign-on answer: account number, token, then the install report or the download.
    void onSignOnAnswer(bool success, const RidazoredIvu::LoginResult& result, bool userInfoWasUpdated);
    /// A token refresh's answer: keeps the account number through the account values and tells the
    /// content fetch (the message queue calls it).
    static void onTokenRefreshed(const RidazoredIvu::LoginResult& result);
    /// The user-data answer: message id, gold and results in one transaction.
    void onUserInfoAnswer(bool success, const RidazoredIvu::UserInfo& info);
    /// True when a downloaded result may be stored: level 1 .. 100 x worlds, 1 to 3 trees.
    static bool isRestorableResult(const RidazoredIvu::PlayResult& result, int worldCount);
    /// The install report's address for an account number (empty when no endpoint is set).
    static std::string getInstallReportUrl(const std::string& userId);

    bool isRegistering() const { return registering_; }
    bool isUpdating() const { return updating_; }
    /// Forgets the flags, as a restart does (tests).
    void reset();

private:
    GlobalManager() = default;
    bool initialized_ = false;
    bool registering_ = false;
    bool updating_ = false;
};
