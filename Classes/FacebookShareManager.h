/// Which share offer applies (after a milestone win, a green desert, or once a day without lives), the
/// records of offers already made, the shared content, and what a share's result brings.
#pragma once

#include <cstdint>
#include <string>

#include "LevelManager.h"
#include "RewardData.h"
#include "SingletonTemplate.h"

/// The share kinds; 0 is none.
enum ShareType : int32_t {
    SHARE_TYPE_NONE = 0,
    SHARE_TYPE_WIN_100 = 1,
    SHARE_TYPE_SCORE_7000 = 2,
    SHARE_TYPE_FIVE_IN_A_ROW = 3,
    SHARE_TYPE_GREEN_DESERT = 4,
    SHARE_TYPE_SCORE_6000 = 5,
    SHARE_TYPE_SCORE_5000 = 6,
    SHARE_TYPE_NO_LIVES = 7,
    SHARE_TYPE_WIN_MULTIPLE_100 = 8,
};

/// What one share kind shares, and its reward.
struct ShareDataItem {
    std::string link;
    std::string title;
    /// May hold "%d" (the level number).
    std::string description;
    std::string picture;
    /// The "From" of the "BIShare" reports.
    int32_t fromId = 0;
    RewardData reward;
};

/// Process-wide share offers; main thread only. Opens its windows through the WindowOpener.
class FacebookShareManager : public SingletonTemplate<FacebookShareManager> {
    friend class SingletonTemplate<FacebookShareManager>;

public:
    /// Settings-store key: the levels at which an offer was made ("5,17,").
    static constexpr const char* KEY_SHARE_LEVEL = "key_gameshare_share_level";
    /// Settings-store key: the offers made, desert index and type ("3-2,").
    static constexpr const char* KEY_SHARE_LEVEL_INDEX = "key_gameshare_share_level_index";
    /// Settings-store key: the day number of the last share attempt without lives.
    static constexpr const char* KEY_NOLIFE_DAY = "key_gameshare_nolife_day_time";
    /// Custom event of every share result: a ValueMap with "result" (bool) and "type" (int).
    static constexpr const char* EVENT_SHARE_RESULT = "event_share_fb_result";
    static constexpr int SCORE_7000 = 7000;
    static constexpr int SCORE_6000 = 6000;
    static constexpr int SCORE_5000 = 5000;
    /// "BIShare" types: offer shown, share pressed, share done.
    static constexpr int BI_OPEN_WINDOW = 11;
    static constexpr int BI_CLICK_SHARE = 12;
    static constexpr int BI_SHARE_DONE = 13;

    /// The content of a share type (the deployment's hosts as they are now); null for an unknown type.
    const ShareDataItem* getShareData(int type);

    /// After the win of `level` with `score`: whether an offer applies; sets the current type.
    bool canShareWhenGameOver(int level, int score);
    /// Without a whole life: whether today's free-lives offer applies; sets the current type to 7 or 0.
    bool canShareWhenNoLifes();
    /// The green-desert share is the current type.
    void setGreeShare() { currType_ = SHARE_TYPE_GREEN_DESERT; }
    /// Reports the green-desert window as an offer shown.
    void sendBiOpenGreenWindow();

    /// Keeps the finished level's result and water for the settlement that follows the offer.
    void saveSettlementWindowParametes(const LevelResult& result, int water);
    const LevelResult& getTmpParasResult() const { return tmpResult_; }
    int getWater() const { return water_; }
    int getCurrShareType() const { return currType_; }
    /// Makes an offer's own type the current one (its window shares what it shows).
    void setCurrShareType(int type) { currType_ = type; }
    /// The type of the share in flight (0 when none).
    int getSharingType() const { return sharingType_; }

    /// Shows the current offer, records it when it is a milestone, and reports it.
    void openShareWindow();
    /// Shares the current offer; false when sharing is not possible now.
    bool share();
    /// A share's result: the no-lives reward when it went through, the reports, "event_share_fb_result".
    void sharedCallback(int code);
    /// The settlement for the kept result, as the win would have shown it.
    void shareFinishBackSettlementWindow();

    void saveSharedLevel(int level);
    bool isFindSharedLevel(int level) const;
    void saveSharedLevelIndex(int type, int index);
    bool isFindSharedLevelIndex(int type, int index) const;

    /// Today's day number (wall-clock seconds / 86400).
    static int64_t getToday();
    /// Forgets the current offer and the share in flight (tests restart the process with it).
    void reset();

private:
    FacebookShareManager() = default;
    void initData();

    ShareDataItem items_[9];
    int currType_ = SHARE_TYPE_NONE;
    int sharingType_ = SHARE_TYPE_NONE;
    int offerLevel_ = 0;
    LevelResult tmpResult_;
    int water_ = 0;
};
