// Game settings: first-run defaults, the scoring rule at start, the cumulative Vegas total,
// the card-table layout and the content-server addresses.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "BuildSettings.h"
#include "CDNUrls.h"
#include "DBUtils.h"
#include "GameConfigManager.h"
#include "SecureMapStorageUtils.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "support/HeadlessApp.h"

namespace {

using engine::Vec2;

// The store instance and the content host outlive a single test, so both are reset before and
// after each one. A test may then change the host or leave odd settings behind without affecting
// the next.
class GameConfigTest : public zvtest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        SecureMapStorageUtils::destroyInstance();
        GameConfigManager::setContentHost(build_settings::kContentHost);
    }
    void TearDown() override {
        SecureMapStorageUtils::destroyInstance();
        GameConfigManager::setContentHost(build_settings::kContentHost);
        HeadlessTest::TearDown();
    }
    GameConfigManager* config() { return GameConfigManager::getInstance(); }
    SecureMapStorageUtils* store() { return SecureMapStorageUtils::getInstance(); }
    // With a fixed width the design stays 720 wide and its height follows the frame's shape: 1080
    // by 1920 gives 1280, 720 by 960 gives 960. The frame size is set first because the policy
    // works from it.
    void setFrame(float w, float h) {
        auto* d = engine::Director::getInstance();
        d->setFrameSize(engine::Size(w, h));
        d->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FIXED_WIDTH);
    }
    // Runs fn and returns how many transactions SQLite committed on the game's connection
    // meanwhile. This shows whether writes were grouped, which the stored values alone cannot.
    int countCommits(const std::function<void()>& fn) {
        store();  // the table exists before counting
        sqlite3* db = DBUtils::getInstance()->getDB();
        int commits = 0;
        sqlite3_commit_hook(
            db,
            [](void* n) {
                ++*static_cast<int*>(n);
                // Zero lets the commit go ahead; any other value would make SQLite roll it back.
                return 0;
            },
            &commits);
        fn();
        // The hook holds the address of a local counter, so it has to be removed before this
        // function returns.
        sqlite3_commit_hook(db, nullptr, nullptr);
        return commits;
    }
};

TEST_F(GameConfigTest, FirstRunWritesTheDefaultsInOneTransaction) {
    int habitEvents = 0;
    // The listener is added before initialize(), because the event it counts is sent during that
    // call.
    engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "event_hand_habit_changed", [&](engine::EventCustom*) { ++habitEvents; });
    const int commits = countCommits([&] { EXPECT_TRUE(config()->initialize()); });
    const std::pair<const char*, const char*> defaults[] = {
        {"game_config_hand_habit", "right"},
        {"game_config_draw_cards_cnt", "1"},
        {"game_config_locale", "en_US"},
        {"game_config_card_back_skin_no", "1"},
        {"game_config_card_character_skin_no", "1"},
        {"game_config_card_flower_skin_no", "1"},
        {"game_config_card_number_skin_no", "1"},
        {"game_config_toggle_background_music", "background_music_on"},
        {"game_config_toggle_audio_effect", "audio_effect_on"},
        {"game_config_scoring_rule", "0"},
    };
    for (const auto& [key, value] : defaults) EXPECT_EQ(store()->getItem(key), value) << key;
    // The cumulative total is not among the defaults; it is first written when that rule is
    // entered.
    EXPECT_EQ(store()->getItem("game_config_vegas_accumulate_score"), "");
    // The defaults are one commit; the scoring rule written afterwards is the other.
    EXPECT_EQ(commits, 2);
    EXPECT_EQ(habitEvents, 1);
    EXPECT_EQ(config()->getHandHabit(), "right");
}

TEST_F(GameConfigTest, ALaterStartKeepsSettingsAndResetsOnlyTheRule) {
    config()->initialize();
    store()->setItem("game_config_hand_habit", "left");
    store()->setItem("game_config_toggle_audio_effect", "audio_effect_off");
    store()->setItem("game_config_scoring_rule", "3");
    store()->setItem("game_config_vegas_accumulate_score", "-120");
    // Dropping the instance makes the next access open the store again, as a new start of the game
    // would.
    SecureMapStorageUtils::destroyInstance();

    const int commits = countCommits([&] { config()->initialize(); });
    // With the defaults already present only the scoring rule is written, hence one commit. The
    // rule goes from 3 back to 0 while the total of -120 stays.
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(store()->getItem("game_config_scoring_rule"), "0");
    EXPECT_EQ(store()->getItem("game_config_vegas_accumulate_score"), "-120");
    EXPECT_EQ(store()->getItem("game_config_hand_habit"), "left");
    EXPECT_EQ(store()->getItem("game_config_toggle_audio_effect"), "audio_effect_off");
}

// The total is zeroed only on a change from another rule into the cumulative one. Choosing the
// cumulative rule again, or leaving it, keeps the -75.
TEST_F(GameConfigTest, EnteringCumulativeVegasStartsItsTotalAtZero) {
    using R = GameConfigManager::ScoringRule;
    struct Case {
        R from, to;
        const char* totalAfter;
    } cases[] = {
        {R::SCORING_RULE_VEGAS, R::SCORING_RULE_VEGAS_CUMULATIVE, "0"},
        {R::SCORING_RULE_STANDARD, R::SCORING_RULE_VEGAS_CUMULATIVE, "0"},
        {R::SCORING_RULE_VEGAS_CUMULATIVE, R::SCORING_RULE_VEGAS_CUMULATIVE, "-75"},
        {R::SCORING_RULE_VEGAS_CUMULATIVE, R::SCORING_RULE_VEGAS, "-75"},
        {R::SCORING_RULE_VEGAS_CUMULATIVE, R::SCORING_RULE_STANDARD_TIMED, "-75"},
    };
    for (const auto& c : cases) {
        config()->setScoringRule(c.from);
        // The total is written after the starting rule is set, because setting that rule may
        // itself zero it. Written earlier, the -75 would be lost in the rows that start from the
        // cumulative rule.
        store()->setItem("game_config_vegas_accumulate_score", "-75");
        config()->setScoringRule(c.to);
        EXPECT_EQ(config()->getScoringRule(), c.to);
        EXPECT_EQ(store()->getItem("game_config_vegas_accumulate_score"), c.totalAfter)
            << c.from << "->" << c.to;
    }
}

// A leading number is enough, so "3x" reads as 3 and " 1" as 1. Numbers outside 0 to 3, text
// without a number and a value too large for an integer all read as 0.
TEST_F(GameConfigTest, UnreadableRulesReadAsStandard) {
    const std::pair<const char*, int> cases[] = {
        {"", 0},   {"abc", 0}, {"2", 2},  {"3x", 3},
        {" 1", 1}, {"4", 0},   {"-1", 0}, {"99999999999999999999", 0}};
    for (const auto& [text, rule] : cases) {
        store()->setItem("game_config_scoring_rule", text);
        EXPECT_EQ(config()->getScoringRule(), rule) << text;
    }
}

// One screen size with the heights expected for the top row and for the columns. The horizontal
// places are the same on every screen, so they are not part of the case.
struct LayoutCase {
    float frameW, frameH;
    float topY, tableauY;
};

// Deriving from the fixture as well gives each screen case the same store and host reset.
class LayoutTest : public GameConfigTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, PlacesEveryPileForBothHands) {
    const LayoutCase c = GetParam();
    // The frame is set before initialize(), so that the piles are laid out for this screen.
    setFrame(c.frameW, c.frameH);
    config()->initialize();
    EXPECT_EQ(config()->getCardSize().width, 98);
    EXPECT_EQ(config()->getCardSize().height, 136);
    // Columns are 102 apart and cards 98 wide, which leaves gaps of 4. The seventh stands at 54 +
    // 6 * 102 = 666, as far from the right edge as the first is from the left.
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(config()->getPilePosition(4 + k), Vec2(54.f + 102.f * k, c.tableauY));
    const float rightFoundations[] = {54, 156, 258, 360}, leftFoundations[] = {360, 462, 564, 666};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(config()->getPilePosition(11 + i), Vec2(rightFoundations[i], c.topY));
    EXPECT_EQ(config()->getPilePosition(2), Vec2(518, c.topY));
    EXPECT_EQ(config()->getPilePosition(3), Vec2(666, c.topY));
    // The deal pile lies exactly on the stock and has to follow it when the hand changes.
    EXPECT_EQ(config()->getPilePosition(1), Vec2(666, c.topY));

    config()->setHandHabit("left");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(config()->getPilePosition(11 + i), Vec2(leftFoundations[i], c.topY));
    // The left-handed row mirrors the right-handed one across the width of 720: 720 - 518 = 202
    // for the waste and 720 - 666 = 54 for the stock. The foundations move to the other side but
    // still run from left to right.
    EXPECT_EQ(config()->getPilePosition(2), Vec2(202, c.topY));
    EXPECT_EQ(config()->getPilePosition(3), Vec2(54, c.topY));
    EXPECT_EQ(config()->getPilePosition(1), Vec2(54, c.topY));
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(config()->getPilePosition(4 + k), Vec2(54.f + 102.f * k, c.tableauY));
}

// 16:9 at two pixel densities (the same layout) and 4:3.
INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest,
                         ::testing::Values(LayoutCase{720, 1280, 1102, 936},
                                           LayoutCase{1080, 1920, 1102, 936},
                                           LayoutCase{720, 960, 842, 694}));

TEST_F(GameConfigTest, HabitChangesMoveTheTopRowAndAnnounceIt) {
    config()->initialize();
    // initialize() sends this event once itself, so the listener is added after it and counts only
    // the two changes below.
    int events = 0;
    engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "event_hand_habit_changed", [&](engine::EventCustom*) {
            ++events;
            // Listeners already see the new places.
            EXPECT_EQ(config()->getPilePosition(3).x, config()->getHandHabit() == "left" ? 54 : 666);
        });
    config()->setHandHabit("left");
    config()->setHandHabit("right");
    EXPECT_EQ(events, 2);
    EXPECT_EQ(config()->getPilePosition(3), Vec2(666, 1102));
    EXPECT_EQ(config()->getPilePosition(2), Vec2(518, 1102));

    // A habit that is neither leaves the top row where it was; the deal pile stays on the stock.
    config()->setHandHabit("upside-down");
    EXPECT_EQ(config()->getPilePosition(3), Vec2(666, 1102));
    EXPECT_EQ(config()->getPilePosition(1), Vec2(666, 1102));
}

TEST_F(GameConfigTest, UnknownPilesStandAtTheOrigin) {
    config()->initialize();
    // 0 and 15 lie just outside the range of pile ids. A lookup with an unknown id gives the
    // origin and does not fail.
    for (int id : {0, 15, -1, 100}) EXPECT_EQ(config()->getPilePosition(id), Vec2(0, 0)) << id;
}

TEST_F(GameConfigTest, EmptyKeysAndValuesAreReportedButStillStored) {
    // The capture has to exist before the calls it is meant to record. The ordinary write of "NO"
    // adds nothing, so the single record belongs to the empty value.
    engine::AssertionCapture capture;
    config()->setItem("tutorialStep", "NO");
    config()->setItem("tutorialStep", "");
    ASSERT_EQ(capture.records().size(), 1u);
    EXPECT_EQ(capture.records()[0].file, "Classes/GameConfigManager.cpp");
    EXPECT_EQ(capture.records()[0].operation, "setItem");
    // The empty value replaced "NO", so the report does not stop the write.
    EXPECT_EQ(config()->getItem("tutorialStep"), "");
    capture.clear();
    config()->getItem("");
    config()->removeItem("");
    EXPECT_TRUE(capture.has("getItem"));
    EXPECT_TRUE(capture.has("removeItem"));
}

TEST_F(GameConfigTest, ContentAddressesFollowTheAccountNumber) {
    // The host is given with a trailing slash, yet the expected addresses have only one slash at
    // the join.
    GameConfigManager::setContentHost("http://127.0.0.1:8123/");
    // Parity picks the group. -3 must count as odd although -3 % 2 is -1 in C++. 9007199254740993
    // is 2^53 + 1, which a double would round to an even number, so the id has to be read as an
    // integer. Zero and a missing id give no address.
    const std::pair<const char*, const char*> cases[] = {
        {"7", "http://127.0.0.1:8123/tovik/md5CDN/f_gp_odd/"},
        {"12", "http://127.0.0.1:8123/tovik/md5CDN/f_gp_even/"},
        {"-3", "http://127.0.0.1:8123/tovik/md5CDN/f_gp_odd/"},
        {"9007199254740993", "http://127.0.0.1:8123/tovik/md5CDN/f_gp_odd/"},
        {"0", ""},
        {"", ""},
    };
    for (const auto& [userId, url] : cases) {
        if (*userId)
            store()->setItem("user_id", userId);
        else
            store()->removeItem("user_id");
        EXPECT_EQ(__getCDNDownloadFilterUrl(), url) << userId;
        // The config address is the filter address with a fixed tail, so without a usable id only
        // "json/json" remains.
        EXPECT_EQ(__getCDNDownloadConfigUrl(), std::string(url) + "json/json") << userId;
    }
}

TEST_F(GameConfigTest, BuildFactsAndTheDefaultHost) {
    EXPECT_EQ(__getCurrentPlatform(), 1);
    EXPECT_EQ(__getCurrentVersion(), "V1.0.7");
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // check.
    EXPECT_EQ(GameConfigManager::getContentHost().rfind("https://", 0), 0u);
    store()->setItem("user_id", "8");
    EXPECT_EQ(__getCDNDownloadFilterUrl(), GameConfigManager::getContentHost() + "/tovik/md5CDN/f_gp_even/");
}

}  // namespace
