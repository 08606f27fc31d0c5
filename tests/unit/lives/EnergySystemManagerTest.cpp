// The lives rules with a pinned wall clock: the regeneration step, taking and giving back lives, the
// refill for gold and the window the lives button opens.
#include <gtest/gtest.h>

#include "InAppPurchaseWindow.h"
#include "LifeFullWindow.h"
#include "LifeInsufficientWindow.h"
#include "LifeNotFullWindow.h"
#include "LivesFixture.h"
#include "UIBaseWindow.h"
#include "engine/core/Log.h"

using zvtest::LivesTest;

namespace {

class EnergySystemManagerTest : public LivesTest {
protected:
    std::vector<int> restTimes() const {
        // Collects the announced rest times in posting order. A post without a number becomes -1,
        // which no expected list contains, so it fails the comparison instead of being skipped.
        std::vector<int> out;
        for (const auto& p : postsNamed(EnergySystemManager::EVENT_ENERGY_REST_TIME_UPDATED))
            out.push_back(p.number.value_or(-1));
        return out;
    }
};

TEST_F(EnergySystemManagerTest, RegenerationStep) {
    // A life takes 1800 seconds, and once that time has passed the fraction is paid too: 2700 /
    // 1800 = 1.5 turns 3 into 4.5, and 7200 / 1800 = 4 on top of 9.8 stops at 10. Below 1800
    // seconds nothing is added and the remainder is announced, 1800 - 600 = 1200. The last row
    // goes back to a stored time of 0, which fills the lives.
    const struct {
        const char* name;
        const char* lives;
        int64_t secondsAgo;
        float livesAfter;
        bool clockRestarts;
        std::vector<int> announced;
    } cases[] = {
        {"45 minutes add a life and a half", "3", 2700, 4.5f, true, {0}},
        {"two hours cap at ten", "9.8", 7200, 10.f, true, {0}},
        {"exactly 30 minutes add one life", "2.5", 1800, 3.5f, true, {0}},
        {"10 minutes only count down", "5", 600, 5.f, false, {1200}},
        {"one second counts down from 29:59", "5", 1, 5.f, false, {1799}},
        {"no time passed does nothing", "5", 0, 5.f, false, {}},
        {"a clock set back does nothing", "5", -3600, 5.f, false, {}},
        {"no stored time means a long absence", "0", kStartSeconds, 10.f, true, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storeLives(c.lives, c.secondsAgo);
        // Read after storeLives, so it is the stored time that must survive when no life is added.
        const int64_t before = user()->getSystemTime();
        // Clears posts made while the row was being set up, so that the counts below belong to
        // this one call.
        posted_.clear();
        lives()->calTimeWhenEnterGame();
        EXPECT_FLOAT_EQ(user()->getEnergyValue(), c.livesAfter);
        EXPECT_EQ(user()->getSystemTime(), c.clockRestarts ? now() : before);
        EXPECT_EQ(restTimes(), c.announced);
        // The change of lives is posted once when a step is paid out and not at all while the time
        // only counts down.
        EXPECT_EQ(postsOf(UserInfoManager::EVENT_ENERGY_COUNT_CHANGED), c.clockRestarts ? 1u : 0u);
    }
}

TEST_F(EnergySystemManagerTest, FractionCarriedDoesNotShortenTheCountdown) {
    storeLives("3", 2700);
    lives()->calTimeWhenEnterGame();
    EXPECT_EQ(stored(UserInfoManager::KEY_ENERGY), "4.5");
    // The whole count rounds down, so the half life shows in the stored value but cannot be spent.
    EXPECT_EQ(user()->getCurrEnergyCount(), 4);
    posted_.clear();
    passSeconds(1);
    lives()->calTimeWhenEnterGame();
    EXPECT_EQ(restTimes(), std::vector<int>{1799});
    EXPECT_EQ(EnergySystemManager::formatRestTime(1799), "29:59");
    // The next step comes a full 30 minutes later, not when the half life has grown.
    passSeconds(1798);
    // 1 + 1798 = 1799 seconds since the clock restarted, one short of a step. The call must not
    // move the stored time, or the single second that follows would not complete the 1800.
    lives()->calTimeWhenEnterGame();
    EXPECT_FLOAT_EQ(user()->getEnergyValue(), 4.5f);
    passSeconds(1);
    lives()->calTimeWhenEnterGame();
    EXPECT_FLOAT_EQ(user()->getEnergyValue(), 5.5f);
}

TEST_F(EnergySystemManagerTest, ClockSetBackChangesNothingUntilItPassesTheStoredTime) {
    storeLives("4", 0);
    passSeconds(-7200);
    lives()->calTimeWhenEnterGame();
    EXPECT_FLOAT_EQ(user()->getEnergyValue(), 4.f);
    // The stored time stays ahead of the clock. Moving it back to the earlier time would pay out
    // lives as soon as the clock was set right again.
    EXPECT_EQ(user()->getSystemTime(), kStartSeconds);
    EXPECT_TRUE(restTimes().empty());
    // The first 7200 seconds only bring the clock back to the stored time; the 1800 after it earn
    // one life.
    passSeconds(7200 + 1800);
    lives()->calTimeWhenEnterGame();
    EXPECT_FLOAT_EQ(user()->getEnergyValue(), 5.f);
}

TEST_F(EnergySystemManagerTest, AStoredTimeNoClockCanShowRestartsTheCountdownWithoutOverflow) {
    // Subtracting the smallest 64-bit value from the present time would overflow. The largest one,
    // if treated as a clock set back, would hold off new lives practically for good. So these
    // values are replaced by the present time, while a plausible later time is left alone as in
    // the test above.
    for (const char* damaged : {"-9223372036854775808", "9223372036854775807", "-1", "253402300800"}) {
        storeLives("4", 0);
        // Overwrites only the time, as raw text, after storeLives has written a sound pair.
        user()->setItem(UserInfoManager::KEY_ENERGY_TIME, damaged);
        lives()->calTimeWhenEnterGame();
        EXPECT_FLOAT_EQ(user()->getEnergyValue(), 4.f) << damaged;
        EXPECT_EQ(user()->getSystemTime(), now()) << damaged;
        // From there on the clock runs as usual.
        passSeconds(1800);
        lives()->calTimeWhenEnterGame();
        EXPECT_FLOAT_EQ(user()->getEnergyValue(), 5.f) << damaged;
    }
}

TEST_F(EnergySystemManagerTest, Predicates) {
    // Taking needs one whole life, so 0.6 is refused. Adding is possible from 0 up to just under
    // 10, and only 10 is full. A negative value answers no to all three.
    const struct {
        const char* lives;
        bool canSubtract, canAdd, full;
    } cases[] = {
        {"0", false, true, false},   {"0.6", false, true, false}, {"1", true, true, false},
        {"9.99", true, true, false}, {"10", true, false, true},   {"-2", false, false, false},
    };
    for (const auto& c : cases) {
        storeLives(c.lives, 0);
        EXPECT_EQ(lives()->canSubtractEnergy(), c.canSubtract) << c.lives;
        EXPECT_EQ(lives()->canAddEnergy(), c.canAdd) << c.lives;
        EXPECT_EQ(lives()->isFullEnergy(), c.full) << c.lives;
    }
}

TEST_F(EnergySystemManagerTest, StartingFromFullLivesStartsTheClockThatGivesTheLifeBack) {
    storeLives("10", 7200);
    ASSERT_TRUE(lives()->judgeEnergyStatus());
    ASSERT_TRUE(lives()->subtractEnergyCount(1));
    EXPECT_FLOAT_EQ(user()->getEnergyValue(), 9.f);
    // The stored time was two hours old. Had it been kept, the next step would have given 7200 /
    // 1800 = 4 lives at once.
    EXPECT_EQ(user()->getSystemTime(), now());
    passSeconds(1800);
    lives()->calTimeWhenEnterGame();
    EXPECT_FLOAT_EQ(user()->getEnergyValue(), 10.f);
}

TEST_F(EnergySystemManagerTest, TakingALifeWhileNotFullKeepsTheClockRunning) {
    storeLives("6.5", 900);
    ASSERT_TRUE(lives()->subtractEnergyCount(1));
    EXPECT_FLOAT_EQ(user()->getEnergyValue(), 5.5f);
    // Below full lives the countdown is already running, so its 900 elapsed seconds are kept and
    // the next life comes 900 seconds later.
    EXPECT_EQ(user()->getSystemTime(), now() - 900);
    // Taking 9 from 5.5 succeeds and stops at 0: the call refuses for less than one whole life,
    // not for less than the amount asked.
    ASSERT_TRUE(lives()->subtractEnergyCount(9));
    EXPECT_FLOAT_EQ(user()->getEnergyValue(), 0.f);
}

TEST_F(EnergySystemManagerTest, LessThanOneWholeLifeRefusesTheStart) {
    storeLives("0.6", 100);
    EXPECT_FALSE(lives()->judgeEnergyStatus());
    // judgeEnergyStatus opens this window itself when it refuses, so a caller only has to stop.
    EXPECT_EQ(childrenOf<LifeInsufficientWindow>().size(), 1u);
    EXPECT_FALSE(lives()->subtractEnergyCount(1));
    EXPECT_EQ(stored(UserInfoManager::KEY_ENERGY), "0.6");
    EXPECT_EQ(user()->getSystemTime(), now() - 100);
}

TEST_F(EnergySystemManagerTest, GivingALifeBackRestartsTheCountdown) {
    storeLives("9", 1500);
    lives()->addEnergyCount(1);
    EXPECT_FLOAT_EQ(user()->getEnergyValue(), 10.f);
    // The 1500 seconds already waited are given up: the countdown starts again from the present
    // time.
    EXPECT_EQ(user()->getSystemTime(), now());
    storeLives("9.5", 1500);
    lives()->addEnergyCount(5);
    EXPECT_FLOAT_EQ(user()->getEnergyValue(), 10.f);
    storeLives("3", 1500);
    lives()->addEnergyCount(1);
    EXPECT_FLOAT_EQ(user()->getEnergyValue(), 4.f);
    posted_.clear();
    passSeconds(1);
    lives()->calTimeWhenEnterGame();
    // 1799 shows the restart. With the old time kept, 1501 seconds would have passed and 299 would
    // be announced.
    EXPECT_EQ(restTimes(), std::vector<int>{1799});
}

TEST_F(EnergySystemManagerTest, NegativeLivesGivenAreReportedAndAppliedAllTheSame) {
    storeLives("3", 0);
    // Collects the assertion so that the test can go on and look at the lives: 3 - 2 = 1, and then
    // 1 - 5 stops at 0.
    engine::AssertionCapture capture;
    lives()->addEnergyCount(-2);
    EXPECT_TRUE(capture.has("EnergySystemManager::addEnergyCount"));
    EXPECT_EQ(capture.records().front().file, "Classes/EnergySystemManager.cpp");
    EXPECT_FLOAT_EQ(user()->getEnergyValue(), 1.f);
    lives()->addEnergyCount(-5);
    EXPECT_FLOAT_EQ(user()->getEnergyValue(), 0.f);
}

TEST_F(EnergySystemManagerTest, RefillWithExactlyThePriceFillsLivesAndConfirms) {
    // The refill costs 19, and holding exactly that is enough.
    storeGold("19");
    storeLives("0.4", 600);
    lives()->consumeGoldForFullSeed();
    EXPECT_EQ(user()->getUserGold(), 0);
    // A refill sets the lives to 10 and drops the 0.4 that was left; the stored text has no
    // decimals.
    EXPECT_EQ(stored(UserInfoManager::KEY_ENERGY), "10");
    EXPECT_EQ(coinSounds(), 1u);
    EXPECT_EQ(childrenOf<UIBaseWindow>().size(), 1u);
}

TEST_F(EnergySystemManagerTest, RefillShortOfGoldSpendsNothingAndOpensTheShop) {
    // One gold short of the price. Gold, lives and the coin sound must all stay untouched, because
    // the check comes before anything is spent.
    storeGold("18");
    storeLives("0.4", 600);
    lives()->consumeGoldForFullSeed();
    EXPECT_EQ(user()->getUserGold(), 18);
    EXPECT_EQ(stored(UserInfoManager::KEY_ENERGY), "0.4");
    EXPECT_EQ(coinSounds(), 0u);
    ASSERT_EQ(childrenOf<InAppPurchaseWindow>().size(), 1u);
    // Opened from the lives refill, not from the map bar: the map bar's lives stay as they are.
    EXPECT_FALSE(childrenOf<InAppPurchaseWindow>()[0]->isFromMapHud());
}

TEST_F(EnergySystemManagerTest, LivesButtonOpensTheWindowOfTheLivesNow) {
    const struct {
        const char* lives;
        int insufficient, notFull, full;
    } cases[] = {{"0.99", 1, 0, 0}, {"1", 0, 1, 0}, {"9.99", 0, 1, 0}, {"10", 0, 0, 1}};
    for (const auto& c : cases) {
        // Windows from the previous row are still children of the scene and would be counted
        // again.
        scene()->removeAllChildren();
        storeLives(c.lives, 0);
        // The choice uses the exact value and not a rounded one: below 1 is insufficient, 1 to
        // just under 10 is not full, and 10 is full.
        lives()->openPurchaseSeedWindow();
        EXPECT_EQ(childrenOf<LifeInsufficientWindow>().size(), size_t(c.insufficient)) << c.lives;
        EXPECT_EQ(childrenOf<LifeNotFullWindow>().size(), size_t(c.notFull)) << c.lives;
        EXPECT_EQ(childrenOf<LifeFullWindow>().size(), size_t(c.full)) << c.lives;
    }
}

TEST_F(EnergySystemManagerTest, RestTimeFormat) {
    const struct {
        int seconds;
        const char* text;
    } cases[] = {{1799, "29:59"}, {1800, "30:00"}, {61, "01:01"}, {0, "00:00"}, {-5, "00:00"}};
    // Minutes and seconds are padded to two digits, so 61 gives "01:01", and a negative rest reads
    // as zero.
    for (const auto& c : cases) EXPECT_EQ(EnergySystemManager::formatRestTime(c.seconds), c.text);
}

}  // namespace
