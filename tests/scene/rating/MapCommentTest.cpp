// The rate-us entrance and its three-page dialogue: each answer leads where it should, reports its
// act, and the rating and feedback answers open the store page and the mail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigActivityManager.h"
#include "GameLeadToEvaluation.h"
#include "GameWindowOpener.h"
#include "LevelManager.h"
#include "LocaleManager.h"
#include "MapUIHUDDown.h"
#include "UIMapComment.h"
#include "engine/app/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/SettingsStore.h"
#include "engine/util/WallClock.h"
#include "support/HeadlessApp.h"
#include "support/StubHost.h"

namespace {

// The first fixture puts the entrance into a scene by itself, with a host that records events and
// calls, and its tests tap through the dialogue or close it from outside. The second fixture
// builds the map's bottom bar and asks whether the entrance has a slot there, which depends on the
// clock, stored settings and the highest level played. The settings and managers are singletons,
// so what a case stores has to be removed or reset before the next one.
class MapCommentTest : public zvtest::HeadlessTest {
protected:
    void SetUp() override {
        zvtest::HeadlessTest::SetUp();
        LocaleManager::getInstance()->initialize();
        GameLeadToEvaluation::getInstance()->setStorePageUrl("https://store.example/details");
        entrance_ = UIMapComment::create();
        ASSERT_TRUE(entrance_);
        entrance_->setPosition(engine::Vec2(600, 20));
        scene()->addChild(entrance_.get());
    }
    void TearDown() override {
        // Both references, the scene's and the fixture's, are dropped before the base class tears
        // its part down.
        entrance_->removeFromParent();
        entrance_ = nullptr;
        zvtest::HeadlessTest::TearDown();
    }
    /// Taps the entrance and lets the dialogue settle.
    void tapEntrance() {
        tapCentre(entrance_->getButton());
        advance(1.0f);
    }
    /// The acts reported so far, in order.
    std::vector<int> acts() const {
        // Built from the host's recorded events on each call, so clearing those events starts the
        // list afresh. A missing field or an act that is not a number throws and fails the test.
        std::vector<int> out;
        for (const auto& e : host_.eventsNamed("BIUiAct")) {
            EXPECT_EQ(e.values.at("Id"), "6");
            out.push_back(std::stoi(e.values.at("Act")));
        }
        return out;
    }
    MapCommentWindow* window() const { return entrance_->getWindow(); }

    zvtest::StubHost host_;
    engine::RefPtr<UIMapComment> entrance_;
};

// For "RR" the tap on the entrance reports 10 and shows the first page, the right button reports
// 20 and leads to the rating page, and the right button there reports 21, opens the store page and
// closes the dialogue. The stage stays at rating after closing. A refusal on the second page, as
// in "RL", closes without an act of its own.
TEST_F(MapCommentTest, EachAnswerLeadsToItsPageOrClosesAndReportsItsAct) {
    struct Case {
        const char* answers;  // R = right button, L = left button, in turn
        std::vector<int> acts;
        std::vector<std::string> calls;
        bool openAfter;
        int stageAfter;
    } cases[] = {
        {"", {10}, {}, true, MapCommentWindow::STAGE_ENJOY},
        {"R", {10, 20}, {}, true, MapCommentWindow::STAGE_RATING},
        {"L", {10, 30}, {}, true, MapCommentWindow::STAGE_FEEDBACK},
        {"RR", {10, 20, 21}, {"open https://store.example/details"}, false, MapCommentWindow::STAGE_RATING},
        {"RL", {10, 20}, {}, false, MapCommentWindow::STAGE_RATING},
        {"LR", {10, 30, 31}, {"mail"}, false, MapCommentWindow::STAGE_FEEDBACK},
        {"LL", {10, 30}, {}, false, MapCommentWindow::STAGE_FEEDBACK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("answers ") + c.answers);
        // The cases share one host and one entrance, so each begins with empty records and relies
        // on the case before it having left the entrance closed.
        host_.events.clear();
        host_.calls.clear();
        tapEntrance();
        ASSERT_TRUE(window());
        ASSERT_TRUE(entrance_->isOpen());
        for (const char* a = c.answers; *a; ++a) {
            // Read again before every tap, because the buttons belong to a page and the previous
            // answer may have changed the page.
            const int stage = window()->getStage();
            tapCentre(*a == 'R' ? window()->getRightButton(stage) : window()->getLeftButton(stage));
            advance(1.0f);
        }
        EXPECT_EQ(acts(), c.acts);
        ASSERT_EQ(host_.calls.size(), c.calls.size());
        // rfind from position 0 matches only at the start of the call, so "mail" passes whatever
        // address and text follow it.
        for (size_t i = 0; i < c.calls.size(); ++i) EXPECT_EQ(host_.calls[i].rfind(c.calls[i], 0), 0u);
        EXPECT_EQ(entrance_->isOpen(), c.openAfter);
        EXPECT_EQ(window()->isOpen(), c.openAfter);
        EXPECT_EQ(window()->getStage(), c.stageAfter);
        // Only the page of the stage shows once the strip has come to rest.
        for (int s : {1, 2, 3}) EXPECT_EQ(window()->getPage(s)->isVisible(), s == c.stageAfter);
        // Marked as rated only by the store answer.
        EXPECT_EQ(GameLeadToEvaluation::getInstance()->getIsEvaluation(), std::string(c.answers) == "RR");
        // The rated mark is kept in the settings and would otherwise last from "RR" into the
        // following cases, which expect it to be unset.
        engine::SettingsStore::getInstance()->deleteValueForKey(GameLeadToEvaluation::KEY_GOTO_EVALUATION);
        // Cases that end with the dialogue open are closed here; otherwise the next case's first
        // tap would close the entrance instead of opening it.
        if (entrance_->isOpen()) tapEntrance();
        EXPECT_FALSE(entrance_->isOpen()) << "a tap on the open entrance closes it";
    }
}

TEST_F(MapCommentTest, ClosingShrinksTheEntranceAndHidesTheDialogueAndTheBackKeyCloses) {
    tapEntrance();
    ASSERT_TRUE(entrance_->isOpen());
    EXPECT_FLOAT_EQ(entrance_->getButton()->getParent()->getScale(), 1.0f);
    EXPECT_EQ(window()->getDialogue()->getOpacity(), 255);
    // Calls the back key's handler directly; true means that the entrance used the key.
    EXPECT_TRUE(entrance_->go2Parent());
    advance(1.0f);
    EXPECT_FALSE(entrance_->isOpen());
    EXPECT_FLOAT_EQ(entrance_->getButton()->getParent()->getScale(), UIMapComment::FOLDED_SCALE);
    EXPECT_FALSE(window()->isVisible());
    EXPECT_FALSE(entrance_->go2Parent()) << "closed, the back key passes on";
}

TEST_F(MapCommentTest, TheCloseEventFoldsTheDialogue) {
    tapEntrance();
    // The event carries no reference to this entrance, so both the entrance and its window have to
    // be listening for it or be told by the one that is.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(MapCommentWindow::EVENT_CLOSE);
    advance(1.0f);
    EXPECT_FALSE(entrance_->isOpen());
    EXPECT_FALSE(window()->isOpen());
}

}  // namespace

namespace {

// The activity settings are reset before and after each test, so thresholds loaded elsewhere
// cannot decide whether the slot appears.
class RatingSlotTest : public zvtest::HeadlessTest {
protected:
    void SetUp() override {
        zvtest::HeadlessTest::SetUp();
        LocaleManager::getInstance()->initialize();
        GameWindowOpener::install();
        ConfigActivityManager::getInstance()->reset();  // the packaged thresholds: 2 days, 6 openings, 15
    }
    void TearDown() override {
        ConfigActivityManager::getInstance()->reset();
        zvtest::HeadlessTest::TearDown();
    }
};

TEST_F(RatingSlotTest, TheMapsBottomBarShowsTheEntranceOnceThePlayerHasPlayedEnough) {
    // The clock is fixed in milliseconds while the first play is stored in seconds: 1,800,000,000
    // less 172,800 makes it exactly two days old.
    engine::WallClock::setMilliseconds(1'800'000'000'000);
    auto* settings = engine::SettingsStore::getInstance();
    settings->setStringForKey(GameLeadToEvaluation::KEY_FIRST_PLAYING,
                              std::to_string(1'800'000'000 - 2 * 86400));
    // Days and openings both sit exactly on their thresholds, which leaves the level as the only
    // condition still unmet: 14 hides the entrance and 15 shows it.
    settings->setIntegerForKey(GameLeadToEvaluation::KEY_OPEN_COUNT, 6);
    LevelManager::getInstance()->setPlayedMaxLevel(14);
    auto early = MapUIHUDDown::create();
    ASSERT_TRUE(early);
    EXPECT_FALSE(early->getButton(MapUIHUDDown::KEY_RATING)) << "one level short";
    LevelManager::getInstance()->setPlayedMaxLevel(15);
    // A new bar is built after the level changes, so the slot is decided from the new value.
    auto due = MapUIHUDDown::create();
    ASSERT_TRUE(due);
    // The cast gives null for an empty slot and for any other kind of button, so this checks both
    // presence and type.
    EXPECT_TRUE(dynamic_cast<UIMapComment*>(due->getButton(MapUIHUDDown::KEY_RATING)));
}

}  // namespace
