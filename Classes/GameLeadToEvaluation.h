/// The rating prompt's bookkeeping: when the game was first launched, how often it was opened and
/// whether the player already went to rate it; from these and the activity configuration's
/// "rating_guide" thresholds it decides whether the map offers the rate-us entrance. It also builds
/// the feedback mail that the rating dialogue and the profile window send.
#pragma once

#include <cstdint>
#include <string>

#include "SingletonTemplate.h"

/// Process-wide; main thread only.
class GameLeadToEvaluation : public SingletonTemplate<GameLeadToEvaluation> {
    friend class SingletonTemplate<GameLeadToEvaluation>;

public:
    /// Stored values: first launch in epoch seconds (as text), launch count, went-to-rate mark.
    static constexpr const char* KEY_FIRST_PLAYING = "leadtoevaluation_mark_first_playing_game";
    static constexpr const char* KEY_OPEN_COUNT = "leadtoevaluation_mark_opengame_count";
    static constexpr const char* KEY_GOTO_EVALUATION = "leadtoevaluation_mark_goto_evaluation";
    static constexpr int SECONDS_PER_DAY = 86400;

    /// At launch: records the first launch (again when the stored one is missing, damaged or later
    /// than now), then counts this opening.
    void markPlaying();
    /// Counts one opening (launch or return to the foreground).
    void markOpenGame();
    /// Whole days since the first launch; 0 before it and while the clock reads earlier than it.
    int getPlayingDayCount() const;
    int getOpenGameCount() const;
    /// The player went to the store to rate.
    bool getIsEvaluation() const;
    /// The rate-us entrance is due: not rated yet, and days, openings and the highest level played
    /// each reach the configured "rating_guide" thresholds (none configured: never).
    bool isShowLeadToEvaluationWindow() const;
    /// Marks the player as gone to rate and opens the store page; nothing without an address.
    void openEvaluationWindow();

    /// The store page opened for rating (the update check's page by default).
    const std::string& getStorePageUrl() const { return storePageUrl_; }
    void setStorePageUrl(std::string url) { storePageUrl_ = std::move(url); }

    /// The feedback mail's body: the player's words above, then the account number, build version and
    /// device model that let support find the game.
    static std::string getFeedbackEmailBody();
    /// Opens the feedback mail to support through the host.
    static void sendFeedbackEmail();

private:
    GameLeadToEvaluation();
    /// The stored first launch; 0 when absent or not a whole number.
    static int64_t getFirstPlayingTime();

    std::string storePageUrl_;
};
