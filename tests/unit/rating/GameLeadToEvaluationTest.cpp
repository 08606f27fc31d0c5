// The rating prompt's bookkeeping: first launch, openings, the went-to-rate mark, and the decision
// against the configured thresholds.
#include <gtest/gtest.h>

#include <string>

#include "ConfigActivityManager.h"
#include "GameLeadToEvaluation.h"
#include "LevelManager.h"
#include "LocaleManager.h"
#include "UserInfoManager.h"
#include "engine/io/SettingsStore.h"
#include "engine/util/WallClock.h"
#include "support/HeadlessApp.h"
#include "support/StubHost.h"

namespace {

using engine::SettingsStore;
using engine::WallClock;

// Drives the rating prompt through the state it keeps. Each test sets the first launch, the
// opening count and the highest level, or reaches them by calling the prompt and moving the clock,
// then asks whether the entrance is due under the thresholds fed in as a config download. The
// clock is pinned to kStart, so day counts are exact. Calls that leave the app come back from the
// stub host as plain strings.
constexpr int64_t kStart = 1'800'000'000;  // epoch seconds
constexpr int64_t kDay = GameLeadToEvaluation::SECONDS_PER_DAY;

class RatingPromptTest : public zvtest::HeadlessTest {
protected:
    void SetUp() override {
        zvtest::HeadlessTest::SetUp();
        // The clock takes milliseconds while kStart is in seconds. It is set before any mark, so a
        // first launch is stored as exactly kStart.
        WallClock::setMilliseconds(kStart * 1000);
        LocaleManager::getInstance()->initialize();
        configure(R"({"rating_guide":{"minDays":2,"minAct":6,"minLevels":15}})");
        prompt()->setStorePageUrl("https://store.example/store/apps/details?id=com.qel.solitaire");
    }
    void TearDown() override {
        // The guide lives in a shared manager, so it is dropped here rather than left for whatever
        // runs next.
        ConfigActivityManager::getInstance()->reset();
        zvtest::HeadlessTest::TearDown();
    }
    static GameLeadToEvaluation* prompt() { return GameLeadToEvaluation::getInstance(); }
    static void configure(const std::string& json) {
        // Goes in through the callback of a finished download, so the JSON is parsed as a real
        // config would be.
        ConfigActivityManager::getInstance()->onCDNDownloadSuccess(
            "config/activityconfig.json", reinterpret_cast<const unsigned char*>(json.data()),
            static_cast<uint32_t>(json.size()));
    }
    /// Stores a usage history directly: first launch `days` ago, `openings` openings, `level` played.
    static void played(int64_t days, int openings, int level) {
        auto* s = SettingsStore::getInstance();
        // The stamp is epoch seconds as decimal text, the same form markPlaying writes, while the
        // opening count is stored as an integer.
        s->setStringForKey(GameLeadToEvaluation::KEY_FIRST_PLAYING, std::to_string(kStart - days * kDay));
        s->setIntegerForKey(GameLeadToEvaluation::KEY_OPEN_COUNT, openings);
        LevelManager::getInstance()->setPlayedMaxLevel(level);
    }
    static std::string firstPlaying() {
        return SettingsStore::getInstance()->getStringForKey(GameLeadToEvaluation::KEY_FIRST_PLAYING);
    }
    zvtest::StubHost host;
};

TEST_F(RatingPromptTest, FirstLaunchIsRecordedOnceAndEveryOpeningCounts) {
    EXPECT_EQ(prompt()->getPlayingDayCount(), 0) << "no first launch yet";
    EXPECT_EQ(prompt()->getOpenGameCount(), 0);
    prompt()->markPlaying();
    EXPECT_EQ(firstPlaying(), std::to_string(kStart));
    EXPECT_EQ(prompt()->getOpenGameCount(), 1);
    // One second short of two days: (2 * kDay - 1) / kDay truncates to 1, and the 1000 ms added
    // further down tip it to 2.
    WallClock::advanceMilliseconds((2 * kDay - 1) * 1000);
    prompt()->markOpenGame();
    prompt()->markPlaying();
    EXPECT_EQ(firstPlaying(), std::to_string(kStart)) << "a later launch keeps the first";
    // markPlaying counts an opening as well as recording the launch, so two of those and one
    // markOpenGame make 3.
    EXPECT_EQ(prompt()->getOpenGameCount(), 3);
    EXPECT_EQ(prompt()->getPlayingDayCount(), 1) << "days are whole days, truncated";
    WallClock::advanceMilliseconds(1000);
    EXPECT_EQ(prompt()->getPlayingDayCount(), 2);
}

TEST_F(RatingPromptTest, AClockSetBackOrADamagedFirstLaunchStartsTheCountAgain) {
    // A stamp in the future, a word, a negative number and more digits than 64 bits hold: each
    // reads as zero days, and markPlaying replaces it with the present time.
    for (const std::string& stored : {std::to_string(kStart + 5 * kDay), std::string("soon"),
                                      std::string("-7"), std::string("99999999999999999999999")}) {
        SettingsStore::getInstance()->setStringForKey(GameLeadToEvaluation::KEY_FIRST_PLAYING, stored);
        EXPECT_EQ(prompt()->getPlayingDayCount(), 0) << stored << ": never negative";
        prompt()->markPlaying();
        EXPECT_EQ(firstPlaying(), std::to_string(kStart)) << stored;
    }
    // The clock set back after the launch: the count stays at zero rather than going negative.
    WallClock::advanceMilliseconds(-3 * kDay * 1000);
    EXPECT_EQ(prompt()->getPlayingDayCount(), 0);
}

TEST_F(RatingPromptTest, TheEntranceIsDueOnlyWhenEveryThresholdIsReached) {
    struct Case {
        int64_t days;
        int openings;
        int level;
        bool due;
    } cases[] = {
        // The highest level played only rises, so the cases go up in level.
        {2, 6, 14, false}, {1, 6, 15, false}, {2, 5, 15, false}, {2, 6, 15, true}, {30, 100, 60, true},
    };
    // The first three cases miss one threshold each (level 14, 1 day, 5 openings). The fourth
    // meets all three exactly, so reaching a threshold is enough.
    for (const Case& c : cases) {
        played(c.days, c.openings, c.level);
        // A case listed out of order would keep the earlier, higher level and test something else,
        // so this stops the loop first.
        ASSERT_EQ(LevelManager::getInstance()->getPlayedMaxLevel(), c.level);
        EXPECT_EQ(prompt()->isShowLeadToEvaluationWindow(), c.due)
            << c.days << " days, " << c.openings << " openings, level " << c.level;
    }
}

TEST_F(RatingPromptTest, AMissingOrPartialGuideNeverShowsTheEntrance) {
    // The history is far beyond each threshold, so only the guide can hold the entrance back.
    played(30, 100, 60);
    for (const char* json :
         {"{}", R"({"rating_guide":{}})", R"({"rating_guide":{"minDays":2,"minAct":6}})",
          R"({"rating_guide":{"minDays":2,"minLevels":15}})",
          R"({"rating_guide":{"minAct":6,"minLevels":15}})",
          R"({"rating_guide":{"minDays":"two","minAct":6,"minLevels":15}})", R"({"rating_guide":7})"}) {
        configure(json);
        EXPECT_FALSE(prompt()->isShowLeadToEvaluationWindow()) << json;
    }
    configure(R"({"rating_guide":{"minDays":2,"minAct":6,"minLevels":15}})");
    EXPECT_TRUE(prompt()->isShowLeadToEvaluationWindow()) << "the complete guide, as a control";
}

TEST_F(RatingPromptTest, AfterGoingToRateTheEntranceNeverShowsAgain) {
    played(30, 100, 60);
    ASSERT_TRUE(prompt()->isShowLeadToEvaluationWindow());
    prompt()->openEvaluationWindow();
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0], "open https://store.example/store/apps/details?id=com.qel.solitaire");
    EXPECT_TRUE(prompt()->getIsEvaluation());
    // Even a longer history and another launch do not bring the entrance back, because the mark
    // outweighs the thresholds.
    played(300, 1000, 100);
    prompt()->markPlaying();
    EXPECT_FALSE(prompt()->isShowLeadToEvaluationWindow());
}

TEST_F(RatingPromptTest, WithoutAStoreAddressNothingOpensAndNothingIsMarked) {
    // Replaces the address given in SetUp. The mark goes with an opened page, so a player who was
    // never sent there can still be asked.
    prompt()->setStorePageUrl("");
    prompt()->openEvaluationWindow();
    EXPECT_TRUE(host.calls.empty());
    EXPECT_FALSE(prompt()->getIsEvaluation());
}

TEST_F(RatingPromptTest, TheFeedbackMailGoesToSupportWithTheAccountVersionAndDevice) {
    UserInfoManager::getInstance()->setItem("user_id", "4711");
    GameLeadToEvaluation::sendFeedbackEmail();
    ASSERT_EQ(host.calls.size(), 1u);
    // The host records address, subject and body as one string, so a changed space or line break
    // fails here too.
    EXPECT_EQ(host.calls[0],
              "mail support@zovavezad.example Zovavezad feedback \n\n--------DO NOT DELETE!--------\n"
              "Tell us what we can do better. Please keep the lines below: they help us find your game.\n"
              "uid=4711 version=V1.0.7 TestPhone\n------------------------------\n");
}

}  // namespace
