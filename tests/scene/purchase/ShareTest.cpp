// The share offers: which one a win brings, the once-only records, the daily offer without lives with
// the clock moved forward and back, the rewards paid once, and the share buttons of the windows, against
// the desktop host's simulated share service.
#include "DesertChangeOasisWindow.h"
#include "FbShareGameOverWindow.h"
#include "FbShareNoMoeLifes.h"
#include "PurchaseFixture.h"
#include "RewardWindow.h"
#include "SettlementWindow.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/SettingsStore.h"
#include "engine/util/WallClock.h"

namespace purchasetest {
namespace {

using Outcome = HostInterface::Outcome;

// Checks which share offer a player gets, how often, and what a share brings. The clock is set by
// hand and the offers already made are kept in the settings, so a test can place itself on a given
// day with a given history. Asking whether an offer applies also picks the current share type,
// which the share windows and share() then use. Outcomes arrive as an event that the fixture
// records, and as reports on the server, so answerShare has to run before either is compared.
class ShareTest : public PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        // Noon keeps the few seconds a test runs well inside one day. kDay is 64 bits wide, which
        // keeps the milliseconds from overflowing an int.
        engine::WallClock::setMilliseconds(kDay * 86400 * 1000 + 12 * 3600 * 1000);
        result_ = engine::EventListenerCustom::create(
            FacebookShareManager::EVENT_SHARE_RESULT, [this](engine::EventCustom* e) {
                const auto* data = static_cast<const engine::ValueMap*>(e->getUserData());
                // Records the share type followed by + or -, so "2+" is a share of type 2 that
                // went through.
                results_.push_back(std::to_string(data->at("type").asInt()) +
                                   (data->at("result").asBool() ? "+" : "-"));
            });
        // A listener with a fixed priority belongs to no node, so nothing removes it when the
        // scene goes.
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
            result_.get(), 1);
    }
    void TearDown() override {
        // Removed before the base class tears down, because the callback writes into this fixture.
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(result_.get());
        PurchaseTest::TearDown();
    }
    static constexpr int64_t kDay = 20000;
    static FacebookShareManager* shares() { return FacebookShareManager::getInstance(); }
    static engine::SettingsStore* settings() { return engine::SettingsStore::getInstance(); }
    // The lives are stamped with the test clock's current time, so setLives belongs after setDay.
    static void setLives(const char* value) {
        SecureMapStorageUtils::getInstance()->setItem(UserInfoManager::KEY_ENERGY, value);
        SecureMapStorageUtils::getInstance()->setItem(UserInfoManager::KEY_ENERGY_TIME,
                                                      std::to_string(engine::WallClock::nowSeconds()));
    }
    static float lives() { return UserInfoManager::getInstance()->getEnergyValue(); }
    static void setDay(int64_t day) {
        engine::WallClock::setMilliseconds(day * 86400 * 1000 + 12 * 3600 * 1000);
    }
    /// The "BIShare" reports the server got, as "from:type".
    static std::vector<std::string> shareReports() {
        std::vector<std::string> out;
        auto from = logged("BIShare", "From");
        auto type = logged("BIShare", "Type");
        // Both lists come from the same messages, and logged() puts "?" for a missing field, so
        // equal indexes belong to one report.
        for (size_t i = 0; i < from.size(); ++i) out.push_back(from[i] + ":" + type[i]);
        return out;
    }
    /// Lets the simulated service answer and the reports arrive.
    void answerShare() {
        // Game time passes first so that the simulated service answers. Only then are there
        // reports to wait for.
        advance(0.6f);
        settle();
    }

    engine::RefPtr<engine::EventListenerCustom> result_;
    std::vector<std::string> results_;
};

TEST_F(ShareTest, AWinOffersTheFirstKindThatApplies) {
    const struct {
        const char* name;
        int level, score, streak;
        const char* levels;  // offers recorded at levels
        const char* offers;  // offers recorded per desert and kind
        int type;
    } cases[] = {
        {"level 100 with a low score", 100, 10, 0, "", "", SHARE_TYPE_WIN_100},
        {"level 300", 300, 7500, 0, "", "", SHARE_TYPE_WIN_MULTIPLE_100},
        {"level 250 with 7000", 250, 7000, 5, "", "", SHARE_TYPE_SCORE_7000},
        {"7000 after a 7000 offer in the desert", 240, 7000, 5, "", "10-2,", SHARE_TYPE_FIVE_IN_A_ROW},
        {"then 6000", 240, 7000, 4, "", "10-2,10-3,", SHARE_TYPE_SCORE_6000},
        {"then 5000", 240, 7000, 4, "", "10-2,10-3,10-5,", SHARE_TYPE_SCORE_5000},
        {"every kind offered in the desert", 240, 7000, 5, "", "10-2,10-3,10-5,10-6,", SHARE_TYPE_NONE},
        {"five first wins in a row", 7, 0, 5, "", "", SHARE_TYPE_FIVE_IN_A_ROW},
        {"no streak and 4999", 7, 4999, 0, "", "", SHARE_TYPE_NONE},
        {"level 5 offered", 5, 5000, 0, "5,", "", SHARE_TYPE_NONE},
        {"only level 15 offered", 5, 5000, 0, "15,", "", SHARE_TYPE_SCORE_5000},
    };
    // Milestone levels win over scores, so level 300 with 7500 is still a multiple of 100. Then
    // come 7000, five in a row, 6000 and 5000, skipping kinds recorded for the desert: level 240
    // lies in desert 10, where "10-2," rules out the 7000 offer. A recorded level blocks every
    // kind, but must match as a whole entry, so "15," does not block level 5.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings()->setStringForKey(FacebookShareManager::KEY_SHARE_LEVEL, c.levels);
        settings()->setStringForKey(FacebookShareManager::KEY_SHARE_LEVEL_INDEX, c.offers);
        settings()->setIntegerForKey("key_level_continus_win_count", c.streak);
        EXPECT_EQ(shares()->canShareWhenGameOver(c.level, c.score), c.type != SHARE_TYPE_NONE);
        // The type must also fall back to none, or the previous case's offer would remain current.
        EXPECT_EQ(shares()->getCurrShareType(), c.type);
    }
}

TEST_F(ShareTest, WithoutNetworkNothingIsOffered) {
    hostOptions_.networkStatus = "0";
    restart();
    // No lives and a score of 9000 at level 100 would each bring an offer with a network.
    setLives("0");
    EXPECT_FALSE(shares()->canShareWhenGameOver(100, 9000));
    EXPECT_FALSE(shares()->canShareWhenNoLifes());
}

TEST_F(ShareTest, AMilestoneOfferIsMadeOnceAndItsShareLeadsOnToTheSettlement) {
    LevelResult won{250, 90, 7100, 3, true};
    // This call picks the kind of offer, so it has to come before openShareWindow.
    ASSERT_TRUE(shares()->canShareWhenGameOver(250, 7100));
    // Kept for later: the settlement opens from these values once the offer is left.
    shares()->saveSettlementWindowParametes(won, 2);
    shares()->openShareWindow();
    auto* offer = findOpenWindow<FbShareExtraordinaryAbility>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getScoreLabel()->getString(),
              LocaleManager::getInstance()->getText("label_score2") + " 7100");
    // Already recorded before share is pressed, so an offer that is turned down counts as made.
    // Level 250 is the last of desert 10, hence "10-2,".
    EXPECT_EQ(settings()->getStringForKey(FacebookShareManager::KEY_SHARE_LEVEL), "250,");
    EXPECT_EQ(settings()->getStringForKey(FacebookShareManager::KEY_SHARE_LEVEL_INDEX), "10-2,");
    EXPECT_FALSE(shares()->canShareWhenGameOver(250, 7100)) << "not twice at one level";

    advance(kWindowReadySeconds);
    tapCentre(offer->getShareButton());
    // The settlement is there right after the tap, before the share has been answered.
    auto* settlement = findOpenWindow<SettlementWindow>();
    ASSERT_NE(settlement, nullptr) << "the share button goes on as the back button does";
    EXPECT_EQ(settlement->getLevel(), 250);
    EXPECT_EQ(settlement->getWater(), 2);
    answerShare();
    EXPECT_EQ(results_, std::vector<std::string>{"2+"});
    EXPECT_EQ(gold(), 5) << "a level share brings nothing";
    EXPECT_EQ(shareReports(), (std::vector<std::string>{"12:11", "12:12", "12:13"}));
}

TEST_F(ShareTest, TheOutOfLivesOfferComesOncePerDayWhateverTheClockSays) {
    const struct {
        const char* name;
        int64_t day;
        bool share;  // press share when offered
        bool offered;
        int64_t stamp;
    } steps[] = {
        {"first time", kDay, false, true, 0},
        {"not shared yet: offered again", kDay, true, true, kDay},
        {"same day after a share", kDay, false, false, kDay},
        {"clock set back a week", kDay - 7, true, false, kDay},
        {"the next day", kDay + 1, true, true, kDay + 1},
        {"back to the day before", kDay, false, false, kDay + 1},
        {"two days on", kDay + 3, false, true, kDay + 1},
    };
    // An offer needs a day later than the stamp, and the stamp moves only forward and only with a
    // share. With kDay stamped, kDay - 7 brings no offer and the share made there leaves the stamp
    // alone, while kDay + 1 is offered again.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        setDay(s.day);
        setLives("0.5");  // a share that went through brought lives
        EXPECT_EQ(shares()->canShareWhenNoLifes(), s.offered);
        if (s.share) {
            // Set by hand so that a share can also be made in the step without an offer.
            shares()->setCurrShareType(SHARE_TYPE_NO_LIVES);
            shares()->share();
            answerShare();
        }
        EXPECT_EQ(settings()->getInt64ForKey(FacebookShareManager::KEY_NOLIFE_DAY), s.stamp);
    }
}

TEST_F(ShareTest, AnOutOfLivesShareBringsFiveLivesOnce) {
    setLives("0");
    // With no lives the call refuses play and opens the window by itself.
    EXPECT_FALSE(EnergySystemManager::getInstance()->judgeEnergyStatus());
    auto* offer = findOpenWindow<FbShareNoMoeLifes>();
    ASSERT_NE(offer, nullptr) << "the day's offer comes instead of the plain no-lives window";
    advance(kWindowReadySeconds);
    tapCentre(offer->getShareButton());
    answerShare();
    EXPECT_FLOAT_EQ(lives(), 5.f);
    auto* reward = findOpenWindow<RewardWindow>();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->getAmountLabel()->getString(), "+5");
    EXPECT_EQ(reward->getTitleLabel()->getString(),
              LocaleManager::getInstance()->getText("window_reward_share_title"));
    EXPECT_TRUE(offer->isClosing());

    // A second answer from the service pays nothing more; nor does the answer to a share of another kind
    // while the out-of-lives offer became the current one.
    HostInterface::deliverShare(100);
    // A new day would allow another paid share, so the lives staying at 0 cannot be put down to
    // the daily limit.
    setDay(kDay + 1);
    setLives("0");
    shares()->setGreeShare();
    ASSERT_TRUE(shares()->share());
    // Switches the type while the greeting share is still unanswered. The reward must follow the
    // type that was sent, not the one current when the answer arrives.
    shares()->setCurrShareType(SHARE_TYPE_NO_LIVES);
    EXPECT_FALSE(shares()->share()) << "one share at a time";
    answerShare();
    EXPECT_FLOAT_EQ(lives(), 0.f);
    EXPECT_EQ(countWindows<RewardWindow>(), 1u);
    // Two entries only: neither the stray answer nor the refused second share raised an event.
    EXPECT_EQ(results_, (std::vector<std::string>{"7+", "4+"}));
    EXPECT_EQ(shareReports(), (std::vector<std::string>{"17:11", "17:12", "17:13", "14:12", "14:13"}));
}

TEST_F(ShareTest, AFailedShareKeepsTheOfferOpenAndPaysNothing) {
    for (Outcome outcome : {Outcome::FAILED, Outcome::CANCELLED}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        hostOptions_.shareAnswer = outcome;
        restart();
        // The list belongs to the fixture and outlives restart, so the first round's entry has to
        // go.
        results_.clear();
        // Without a stamp the offer is due in both rounds.
        settings()->setInt64ForKey(FacebookShareManager::KEY_NOLIFE_DAY, 0);
        setLives("0");
        EnergySystemManager::getInstance()->judgeEnergyStatus();
        auto* offer = findOpenWindow<FbShareNoMoeLifes>();
        ASSERT_NE(offer, nullptr);
        advance(kWindowReadySeconds);
        tapCentre(offer->getShareButton());
        answerShare();
        EXPECT_FLOAT_EQ(lives(), 0.f);
        // The window stays so that the player can try again.
        EXPECT_FALSE(offer->isClosing());
        EXPECT_EQ(results_, std::vector<std::string>{"7-"});
        EXPECT_EQ(countWindows<RewardWindow>(), 0u);
    }
}

TEST_F(ShareTest, TheOasisWindowSharesTheGreenDesertAndClosesOnceShared) {
    // Level 25 is the last of desert 1, the point at which that desert turns green.
    auto oasis = DesertChangeOasisWindow::create(25, false);
    ASSERT_TRUE(oasis);
    scene()->addChild(oasis.get());
    advance(kWindowReadySeconds);
    tapCentre(oasis->getButton(DesertChangeOasisWindow::SHARE));
    // The milestone offer moves on with the tap, but this window closes only after a successful
    // answer.
    EXPECT_FALSE(oasis->isClosing()) << "it waits for the share's answer";
    answerShare();
    EXPECT_TRUE(oasis->isClosing());
    EXPECT_EQ(results_, std::vector<std::string>{"4+"});
    EXPECT_EQ(shareReports(), (std::vector<std::string>{"14:11", "14:12", "14:13"}));
    EXPECT_EQ(gold(), 5);
}

}  // namespace
}  // namespace purchasetest
