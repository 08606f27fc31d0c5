// The account values: first-start account, the settings-store copy of the account number, gold
// changes with their announcement and sound, lives clamping and the formats read back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LivesFixture.h"
#include "engine/core/Log.h"
#include "engine/io/SettingsStore.h"

using zvtest::LivesTest;

namespace {

// Checks the account values by writing them through the account object or as raw stored text, then
// reading back the stored text, the parsed value, the notifications recorded by the fixture and
// the coin sounds. Values live in storage as text, so the tests pin both the format written and
// how odd text is read. A successful gold or lives change stores first and announces afterwards,
// while a refused one leaves storage and listeners untouched. Time comes from the pinned wall
// clock, which makes stored seconds exact.
class UserInfoManagerTest : public LivesTest {};

TEST_F(UserInfoManagerTest, FirstStartWritesDefaultAccountAndCopiesAccountNumber) {
    ASSERT_TRUE(user()->initialize());
    EXPECT_EQ(stored(UserInfoManager::KEY_USER_ID), "0");
    EXPECT_EQ(stored(UserInfoManager::KEY_HARD_CURRENCY), "0");
    EXPECT_EQ(stored(UserInfoManager::KEY_ENERGY), "10");
    // The first start also stamps the lives time with the current second.
    EXPECT_EQ(user()->getSystemTime(), kStartSeconds);
    EXPECT_EQ(postsOf(UserInfoManager::EVENT_ENERGY_COUNT_CHANGED), 1u);
    // The copy is flushed at once: it is still there after the settings store is read again.
    engine::SettingsStore::reload();
    EXPECT_EQ(engine::SettingsStore::getInstance()->getStringForKey("user_id", "absent"), "0");
}

TEST_F(UserInfoManagerTest, LaterStartsKeepTheAccount) {
    ASSERT_TRUE(user()->initialize());
    user()->setItem(UserInfoManager::KEY_USER_ID, "80417");
    storeGold("5");
    storeLives("3.5", 100);
    // The second call finds an account already stored and must not write the defaults over it.
    ASSERT_TRUE(user()->initialize());
    EXPECT_EQ(stored(UserInfoManager::KEY_USER_ID), "80417");
    EXPECT_EQ(user()->getUserGold(), 5);
    EXPECT_FLOAT_EQ(user()->getEnergyValue(), 3.5f);
    // The lives time stays 100 seconds in the past. Stamping it again on each start would lose the
    // time that had already elapsed.
    EXPECT_EQ(user()->getSystemTime(), kStartSeconds - 100);
    engine::SettingsStore::reload();
    EXPECT_EQ(engine::SettingsStore::getInstance()->getStringForKey("user_id"), "80417");
}

// The number is held in two places, so removal has to clear both; otherwise the settings store
// would keep an account number that the account no longer has.
TEST_F(UserInfoManagerTest, RemovingTheAccountNumberRemovesItsCopy) {
    user()->setItem(UserInfoManager::KEY_USER_ID, "7");
    user()->removeItem(UserInfoManager::KEY_USER_ID);
    EXPECT_EQ(stored(UserInfoManager::KEY_USER_ID), "");
    EXPECT_FALSE(engine::SettingsStore::getInstance()->hasKey("user_id"));
}

TEST_F(UserInfoManagerTest, EmptyKeyIsReportedAndIgnored) {
    engine::AssertionCapture capture;
    user()->setItem("", "1");
    EXPECT_EQ(user()->getItem("", "fallback"), "fallback");
    user()->removeItem("");
    // One record for each of the three calls: an empty key is reported by the setter, the getter
    // and the removal alike, and the getter still returns the caller's default.
    ASSERT_EQ(capture.records().size(), 3u);
    for (const auto& r : capture.records()) EXPECT_EQ(r.file, "Classes/UserInfoManager.cpp");
    EXPECT_TRUE(capture.has("UserInfoManager::setItem"));
    EXPECT_TRUE(capture.has("UserInfoManager::getItem"));
    EXPECT_TRUE(capture.has("UserInfoManager::removeItem"));
}

// An empty stored value counts as absent, so the default is returned just as for a key that was
// never written.
TEST_F(UserInfoManagerTest, GetItemGivesTheDefaultForAnEmptyValue) {
    user()->setItem("user_hard_currency", "");
    EXPECT_EQ(user()->getItem("user_hard_currency", "0"), "0");
    EXPECT_EQ(user()->getItem("never_stored", "d"), "d");
}

TEST_F(UserInfoManagerTest, AddGoldStoresAnnouncesAndSounds) {
    storeGold("5");
    user()->addUserGold(110);
    EXPECT_EQ(stored(UserInfoManager::KEY_HARD_CURRENCY), "115");
    EXPECT_EQ(user()->getUserGold(), 115);
    EXPECT_EQ(postsOf(UserInfoManager::EVENT_GOLD_NUMBER_CHANGED), 1u);
    EXPECT_EQ(coinSounds(), 1u);
}

TEST_F(UserInfoManagerTest, ListenersOfTheGoldAnnouncementReadTheNewBalance) {
    storeGold("30");
    int seen = -1;
    // The listener reads the balance while the notification is being delivered, so the new value
    // must be stored before the post. Here it sees 30 - 19 = 11; posting first would show it 30.
    engine::NotificationCenter::getInstance()->addObserver(
        &seen, [&seen](engine::Ref*) { seen = UserInfoManager::getInstance()->getUserGold(); },
        UserInfoManager::EVENT_GOLD_NUMBER_CHANGED);
    user()->subtractGold(19);
    EXPECT_EQ(seen, 11);
    // The listener holds a reference to a local variable, so it has to be removed before the test
    // returns.
    engine::NotificationCenter::getInstance()->removeAllObservers(&seen);
}

// The boundary of the refusal check: an amount equal to the balance is allowed, while one more
// than the balance is refused, as the next test shows.
TEST_F(UserInfoManagerTest, SubtractingTheWholeBalanceLeavesZero) {
    storeGold("19");
    user()->subtractGold(19);
    EXPECT_EQ(stored(UserInfoManager::KEY_HARD_CURRENCY), "0");
    EXPECT_EQ(postsOf(UserInfoManager::EVENT_GOLD_NUMBER_CHANGED), 1u);
    EXPECT_EQ(coinSounds(), 1u);
}

TEST_F(UserInfoManagerTest, SubtractingMoreThanTheBalanceIsRefused) {
    storeGold("18");
    engine::AssertionCapture capture;
    user()->subtractGold(19);
    EXPECT_TRUE(capture.has("UserInfoManager::subtractGold"));
    EXPECT_EQ(stored(UserInfoManager::KEY_HARD_CURRENCY), "18");
    EXPECT_EQ(postsOf(UserInfoManager::EVENT_GOLD_NUMBER_CHANGED), 0u);
    EXPECT_EQ(coinSounds(), 0u);
}

// 4294967000 + 1000 is 4294968000, above the unsigned 32-bit maximum of 4294967295. Plain 32-bit
// addition would wrap round to 704, so the sum is reported and held at the maximum instead.
TEST_F(UserInfoManagerTest, AddingPastTheLargestBalanceStopsThere) {
    storeGold("4294967000");
    engine::AssertionCapture capture;
    user()->addUserGold(1000);
    EXPECT_TRUE(capture.has("UserInfoManager::addUserGold"));
    EXPECT_EQ(stored(UserInfoManager::KEY_HARD_CURRENCY), "4294967295");
}

// The balance is replaced, not added to: 5 becomes 40, not 45. Displays still need the
// announcement, but no coin sound is played.
TEST_F(UserInfoManagerTest, RestoringTheServerBalanceAnnouncesWithoutSound) {
    storeGold("5");
    user()->restoreCurUserGold(40);
    EXPECT_EQ(stored(UserInfoManager::KEY_HARD_CURRENCY), "40");
    EXPECT_EQ(postsOf(UserInfoManager::EVENT_GOLD_NUMBER_CHANGED), 1u);
    EXPECT_EQ(coinSounds(), 0u);
}

TEST_F(UserInfoManagerTest, StoredGoldIsReadAsUnsignedDecimal) {
    // Reading skips leading spaces and stops at the first character that is not a digit, so
    // "12xyz" gives 12. A minus sign or a number too large for 32 bits gives 0 rather than a
    // wrapped or capped value.
    const struct {
        const char* text;
        int gold;
    } cases[] = {
        {"", 0},
        {"abc", 0},
        {"12xyz", 12},
        {" 7", 7},
        {"-5", 0},
        {"5000000000", 0},
        {"2147483647", 2147483647},
    };
    for (const auto& c : cases) {
        storeGold(c.text);
        EXPECT_EQ(user()->getUserGold(), c.gold) << '"' << c.text << '"';
    }
}

TEST_F(UserInfoManagerTest, LivesAreStoredAsAStreamPrintsAFloatAndCappedAtTen) {
    // Six significant digits are kept, so 1/3 is stored as "0.333333". The whole count is cut
    // down, not rounded: 9.9999 counts as 9 lives. Values above the cap, such as 12.5, are stored
    // as "10".
    const struct {
        float value;
        const char* text;
        int whole;
    } cases[] = {
        {12.5f, "10", 10},        {10.f, "10", 10},       {7.25f, "7.25", 7}, {4.5f, "4.5", 4},
        {1.f / 3, "0.333333", 0}, {9.9999f, "9.9999", 9}, {0.f, "0", 0},
    };
    for (const auto& c : cases) {
        // Cleared on each pass so that the count below covers a single call.
        posted_.clear();
        user()->setEnergyValue(c.value);
        EXPECT_EQ(stored(UserInfoManager::KEY_ENERGY), c.text) << c.value;
        EXPECT_EQ(user()->getCurrEnergyCount(), c.whole) << c.value;
        EXPECT_EQ(postsOf(UserInfoManager::EVENT_ENERGY_COUNT_CHANGED), 1u) << c.value;
    }
}

TEST_F(UserInfoManagerTest, NegativeOrNotANumberLivesChangeAndAnnounceNothing) {
    user()->setEnergyValue(6);
    posted_.clear();
    // -0.001 shows that a tiny negative is refused rather than rounded to zero. NaN needs its own
    // care, because every ordered comparison with it is false and a plain "less than zero" check
    // would let it through.
    for (float v : {-1.f, -0.001f, std::numeric_limits<float>::quiet_NaN()}) {
        user()->setEnergyValue(v);
        EXPECT_EQ(stored(UserInfoManager::KEY_ENERGY), "6") << v;
    }
    EXPECT_EQ(postsOf(UserInfoManager::EVENT_ENERGY_COUNT_CHANGED), 0u);
}

TEST_F(UserInfoManagerTest, UnreadableStoredLivesAndTimeReadAsZero) {
    const struct {
        const char* text;
        float lives;
    } cases[] = {{"", 0}, {"x", 0}, {"3.5abc", 3.5f}, {"nan", 0}};
    // A numeric prefix is used, so "3.5abc" reads as 3.5. The text "nan" is something the standard
    // float parsers accept, yet it must still read as 0.
    for (const auto& c : cases) {
        user()->setItem(UserInfoManager::KEY_ENERGY, c.text);
        EXPECT_FLOAT_EQ(user()->getEnergyValue(), c.lives) << '"' << c.text << '"';
    }
    user()->setItem(UserInfoManager::KEY_ENERGY_TIME, "soon");
    EXPECT_EQ(user()->getSystemTime(), 0);
}

TEST_F(UserInfoManagerTest, LivesTimeIsTheWallClockSecond) {
    // The extra 999 milliseconds are dropped, not rounded up to the next second.
    engine::WallClock::setMilliseconds(kStartSeconds * 1000 + 999);
    user()->saveSystemTime();
    EXPECT_EQ(stored(UserInfoManager::KEY_ENERGY_TIME), std::to_string(kStartSeconds));
}

}  // namespace
