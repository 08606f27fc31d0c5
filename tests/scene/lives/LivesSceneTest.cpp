// The lives clock node, the three lives windows, the refill button and the refill's confirmation in a
// headless scene: simulated frames, a pinned wall clock, injected taps and the back key.
#include <gtest/gtest.h>

#include <functional>

#include "EnergySystemTimerNode.h"
#include "GamePlayScene.h"
#include "InAppPurchaseWindow.h"
#include "LifeFullWindow.h"
#include "LifeInsufficientWindow.h"
#include "LifeNotFullWindow.h"
#include "MonitorKeyBackLayer.h"
#include "RefillLivesButton.h"
#include "UIComponentButton.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "unit/lives/LivesFixture.h"

using engine::Vec2;

namespace {

// Seconds from a window's arrival until its buttons answer: the stage delay and the pop-in.
constexpr float kWindowReady = 0.8f;
// Seconds a closing window takes to leave the scene.
constexpr float kWindowGone = 0.3f;

// Nodes go straight into the scene, so a test decides for itself whether a lives clock runs. Two
// kinds of time are kept apart: passSeconds moves the pinned wall clock, while advance runs
// frames. A change of the clock therefore shows only after enough frames have run for the timer to
// tick.
class LivesSceneTest : public zvtest::LivesTest {
protected:
    // The base comes first because it provides the scene. The back key layer is added for the
    // tests that close a window with key(6).
    void SetUp() override {
        LivesTest::SetUp();
        scene()->addChild(MonitorKeyBackLayer::create().get());
    }
    // The scene keeps the window alive after the local reference ends, so the returned pointer may
    // be used only while the window is open. After closing, pass it to inScene and do not
    // dereference it.
    template <class W>
    W* open() {
        auto window = W::create();
        EXPECT_TRUE(window);
        scene()->addChild(window.get());
        return window.get();
    }
    // Returns a counted reference, so a test can still ask isTicking() whatever happens to the
    // node in the scene.
    engine::RefPtr<EnergySystemTimerNode> addTimer() {
        auto timer = EnergySystemTimerNode::create();
        EXPECT_TRUE(timer);
        scene()->addChild(timer.get());
        return timer;
    }
    void tapCentre(const engine::Node* node) {
        const auto& s = node->getContentSize();
        tap(node->convertToWorldSpace(Vec2(s.width / 2, s.height / 2)));
    }
    // Looks at direct children only and compares addresses without touching the node, which makes
    // it usable for a window that has already been removed.
    bool inScene(const engine::Node* node) const {
        for (const auto& child : scene()->getChildren())
            if (child.get() == node) return true;
        return false;
    }
    /// The first button on a window's panel.
    static UIComponentButton* buttonOf(UIBaseWindow* window) {
        // Follows the order of the panel's children and does not search deeper; null when the
        // panel has no such button.
        for (const auto& child : window->getContent()->getChildren())
            if (auto* b = dynamic_cast<UIComponentButton*>(child.get())) return b;
        return nullptr;
    }
    // Keeps the posts in their order. A post without a flag reads as false, so the result cannot
    // tell it from an explicit false.
    std::vector<bool> flagsOf(const char* name) const {
        std::vector<bool> out;
        for (const auto& p : postsNamed(name)) out.push_back(p.flag.value_or(false));
        return out;
    }
};

TEST_F(LivesSceneTest, TimerAppliesTheAbsenceThenCountsDownEveryHalfSecond) {
    // A life takes 1800 seconds, so 2700 seconds away give 1.5 lives: 3 becomes 4.5, and the label
    // shows the whole lives, 4.
    storeLives("3", 2700);
    auto timer = addTimer();
    EXPECT_EQ(stored(UserInfoManager::KEY_ENERGY), "4.5");
    EXPECT_EQ(user()->getSystemTime(), now());
    EXPECT_TRUE(timer->isTicking());
    auto* window = open<LifeNotFullWindow>();
    EXPECT_EQ(window->getCountLabel()->getString(), "4");
    EXPECT_EQ(window->getCountdownLabel()->getString(), "00:00");
    // The countdown runs from the saved time: one second leaves 1799, shown as 29:59, and 60 more
    // leave 1739, shown as 28:59. The half second of frames lets the timer tick once.
    passSeconds(1);
    advance(0.5f);
    EXPECT_EQ(window->getCountdownLabel()->getString(), "29:59");
    passSeconds(60);
    advance(0.5f);
    EXPECT_EQ(window->getCountdownLabel()->getString(), "28:59");
}

TEST_F(LivesSceneTest, TimerStopsAtFullLivesAndRestartsAtTheFirstLifeTaken) {
    // 7200 seconds are worth 4 lives, but 9.8 + 4 is cut to the limit of 10, and at the limit the
    // timer stops.
    storeLives("9.8", 7200);
    auto timer = addTimer();
    EXPECT_EQ(stored(UserInfoManager::KEY_ENERGY), "10");
    EXPECT_FALSE(timer->isTicking());

    // An hour passes at full lives. Taking a life must move the saved time to now, or that hour
    // would count as 2 lives and refill the one just taken.
    passSeconds(3600);
    ASSERT_TRUE(lives()->judgeEnergyStatus());
    ASSERT_TRUE(lives()->subtractEnergyCount(1));
    EXPECT_EQ(user()->getSystemTime(), now());
    EXPECT_TRUE(timer->isTicking());

    auto* window = open<LifeNotFullWindow>();
    // 1800 seconds bring back exactly the one life taken, 9 to 10, so the timer stops again.
    passSeconds(1800);
    advance(0.5f);
    EXPECT_EQ(stored(UserInfoManager::KEY_ENERGY), "10");
    EXPECT_FALSE(timer->isTicking());
    // The window shows "full" in place of the countdown row once the row has slid out.
    advance(LifeNotFullWindow::SLIDE_DURATION * 2 + 0.05f);
    EXPECT_EQ(window->getCountLabel()->getString(), "10");
    EXPECT_FALSE(window->getCountdownRow()->isVisible());
    EXPECT_TRUE(window->getFullLabel()->isVisible());
    EXPECT_EQ(window->getFullLabel()->getOpacity(), 255);
}

// The saved time must stay where it was. If it followed the clock back by 600 seconds, the clock's
// return would credit those seconds, a third of a life, for nothing.
TEST_F(LivesSceneTest, TimerIgnoresAClockSetBack) {
    storeLives("2", 0);
    auto timer = addTimer();
    passSeconds(-600);
    // Drops the posts made while the timer was added, so the count below covers only the 3 seconds
    // of frames that follow.
    posted_.clear();
    advance(3);
    EXPECT_EQ(stored(UserInfoManager::KEY_ENERGY), "2");
    EXPECT_EQ(user()->getSystemTime(), kStartSeconds);
    EXPECT_EQ(postsOf(EnergySystemManager::EVENT_ENERGY_REST_TIME_UPDATED), 0u);
    EXPECT_TRUE(timer->isTicking());
}

TEST_F(LivesSceneTest, PlaySceneRunsTheLivesClock) {
    // 3600 seconds give 2 lives, 1 to 3. The scene is only created and never run here, so the
    // credit has to come from its creation.
    storeLives("1", 3600);
    auto play = GamePlayScene::create();
    ASSERT_TRUE(play);
    int timers = 0;
    for (const auto& child : play->getChildren())
        timers += dynamic_cast<EnergySystemTimerNode*>(child.get()) != nullptr;
    EXPECT_EQ(timers, 1);
    EXPECT_EQ(stored(UserInfoManager::KEY_ENERGY), "3");
}

TEST_F(LivesSceneTest, NoLivesWindowRefillsAndClosesWithItsConfirmation) {
    // Exactly the price of a refill, so the purchase must leave 0 gold.
    storeGold("19");
    storeLives("0", 60);
    addTimer();
    auto* window = open<LifeInsufficientWindow>();
    EXPECT_EQ(flagsOf(EnergySystemManager::EVENT_MAPUIHUDUP_SHOWSEED), std::vector<bool>{false});
    EXPECT_EQ(window->getCountLabel()->getString(), "0");
    advance(kWindowReady);
    // 60 of the 1800 seconds were gone at the start, leaving 1740, which is 29:00. The frames run
    // since do not move the pinned clock.
    EXPECT_EQ(window->getCountdownLabel()->getString(), "29:00");
    // Its own top bar at the top centre shows only the gold, in the lives button's place, and takes no tap.
    MapUIHUDUp* bar = window->getGoldBar();
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->isInteractive());
    EXPECT_FALSE(bar->getLivesButton()->isVisible());
    EXPECT_FALSE(bar->getGoldButton()->isEnabled());
    EXPECT_EQ(bar->getGoldButton()->getPosition(), engine::Vec2(bar->getLivesX(), bar->getRowY()));
    EXPECT_EQ(bar->getPosition(), engine::Vec2(360, 1280 - bar->getContentSize().height / 2));
    EXPECT_EQ(bar->getGoldButton()->getContentLabel()->getString(), "19");

    tapCentre(window->getRefillButton());
    EXPECT_EQ(bar->getGoldButton()->getContentLabel()->getString(), "0");
    EXPECT_EQ(user()->getUserGold(), 0);
    EXPECT_EQ(stored(UserInfoManager::KEY_ENERGY), "10");
    std::vector<UIBaseWindow*> confirmations;
    // The confirmation is found as the one window that is not the lives window, which stays open
    // beneath it until the confirmation is answered.
    for (auto* w : childrenOf<UIBaseWindow>())
        if (w != window) confirmations.push_back(w);
    ASSERT_EQ(confirmations.size(), 1u);
    EXPECT_TRUE(inScene(window));

    advance(kWindowReady);
    auto* ok = buttonOf(confirmations[0]);
    ASSERT_NE(ok, nullptr);
    tapCentre(ok);
    advance(kWindowGone);
    EXPECT_TRUE(childrenOf<UIBaseWindow>().empty());
    // One false at opening and one true at closing: the confirmation adds no post of its own to
    // the pair. The extra parentheses keep the macro from splitting its arguments at the comma
    // inside the braces.
    EXPECT_EQ(flagsOf(EnergySystemManager::EVENT_MAPUIHUDUP_SHOWSEED), (std::vector<bool>{false, true}));
}

// 3 gold is below the price of 19, so nothing is spent and the shop comes up while the lives
// window stays.
TEST_F(LivesSceneTest, RefillWithoutEnoughGoldOpensTheShopOverTheWindow) {
    storeGold("3");
    storeLives("0.5", 0);
    auto* window = open<LifeInsufficientWindow>();
    advance(kWindowReady);
    tapCentre(window->getRefillButton());
    EXPECT_EQ(user()->getUserGold(), 3);
    ASSERT_EQ(childrenOf<InAppPurchaseWindow>().size(), 1u);
    EXPECT_TRUE(inScene(window));
}

// Each case opens a new window, performs one act and checks whether the window left. Closing must
// also post the true flag that brings the hidden bar part back; a window that stays has posted
// only its false.
TEST_F(LivesSceneTest, NoLivesWindowCloses) {
    const struct {
        const char* name;
        std::function<void(LifeInsufficientWindow*)> act;
        bool closes;
    } cases[] = {
        {"back button", [this](LifeInsufficientWindow* w) { tapCentre(w->getBackButton()); }, true},
        {"back key", [this](LifeInsufficientWindow*) { key(6); }, true},
        {"no network",
         [](LifeInsufficientWindow*) {
             engine::NotificationCenter::getInstance()->postNotification("event_no_network");
         },
         true},
        {"gold purchase failed",
         [](LifeInsufficientWindow*) {
             engine::NotificationCenter::getInstance()->postNotification(
                 EnergySystemManager::EVENT_PURCHASE_GOLD_FINISH, NotificationBool::create(false).get());
         },
         true},
        {"gold purchase granted",
         [](LifeInsufficientWindow*) {
             // The same event as in the case before, so the flag alone decides: granted gold
             // leaves the window open, since no lives have been refilled yet.
             engine::NotificationCenter::getInstance()->postNotification(
                 EnergySystemManager::EVENT_PURCHASE_GOLD_FINISH, NotificationBool::create(true).get());
         },
         false},
        {"refill confirmed",
         [](LifeInsufficientWindow*) {
             engine::NotificationCenter::getInstance()->postNotification(
                 EnergySystemManager::EVENT_PURCHASE_SEED_SUC_FINISH);
         },
         true},
    };
    storeLives("0", 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the posts of the case before, otherwise its flags would be counted in this one.
        posted_.clear();
        auto* window = open<LifeInsufficientWindow>();
        advance(kWindowReady);
        c.act(window);
        advance(kWindowGone);
        EXPECT_EQ(inScene(window), !c.closes);
        EXPECT_EQ(flagsOf(EnergySystemManager::EVENT_MAPUIHUDUP_SHOWSEED),
                  (c.closes ? std::vector<bool>{false, true} : std::vector<bool>{false}));
        // The window that stayed is closed by hand, so the next case starts without it and its
        // back key or event reaches only the new window.
        if (!c.closes) window->backButtonCallback();
        advance(kWindowGone);
    }
}

TEST_F(LivesSceneTest, LivesNotFullAndFullWindowsHideTheBarButtonsWhileOpen) {
    const struct {
        const char* name;
        const char* lives;
        bool backKey;
    } cases[] = {
        {"not full, continue", "4", false},
        {"not full, back key", "4", true},
        {"full, continue", "10", false},
        {"full, back key", "10", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storeLives(c.lives, 0);
        posted_.clear();
        // The manager picks the window from the stored lives, so 4 and 10 lead through the same
        // call to different windows.
        lives()->openPurchaseSeedWindow();
        auto windows = childrenOf<UIBaseWindow>();
        ASSERT_EQ(windows.size(), 1u);
        EXPECT_EQ(flagsOf(EnergySystemManager::EVENT_MAPUIHUDUP_SHOWSEEDANDGOLD), std::vector<bool>{false});
        EXPECT_FALSE(dynamic_cast<LifeWindow*>(windows[0])->getGoldBar()) << "the map bar hides whole here";
        advance(kWindowReady);
        if (c.backKey)
            key(6);
        else
            tapCentre(buttonOf(windows[0]));
        advance(kWindowGone);
        EXPECT_TRUE(childrenOf<UIBaseWindow>().empty());
        EXPECT_EQ(flagsOf(EnergySystemManager::EVENT_MAPUIHUDUP_SHOWSEEDANDGOLD),
                  (std::vector<bool>{false, true}));
    }
}

TEST_F(LivesSceneTest, FullWindowShowsTheLivesCount) {
    storeLives("10", 0);
    auto* window = open<LifeFullWindow>();
    EXPECT_EQ(window->getCountLabel()->getString(), "10");
    EXPECT_EQ(window->getFullLabel()->getString(), LocaleManager::getInstance()->getText("tip_energy_full"));
}

// The layout is measured from the badge's width. With a badge 100 wide its centre is at 400 - 70 =
// 330 and its left edge at 280, so the caption is centred at 140, the middle of the space left
// over.
TEST_F(LivesSceneTest, RefillButtonPutsThePriceBadgeRightAndTheCaptionLeftOfIt) {
    engine::TTFConfig font;
    font.fontFilePath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    font.fontSize = 40;
    auto button =
        RefillLivesButton::create(font, "Refill", engine::Color4F(engine::Color3B(87, 145, 36)), 400, 80);
    ASSERT_TRUE(button);
    auto* badge = button->getBadge();
    ASSERT_NE(badge, nullptr);
    const auto& b = badge->getContentSize();
    // A badge without width would make the position checks below meaningless.
    ASSERT_GT(b.width, 0);
    EXPECT_FLOAT_EQ(badge->getPositionX(), 400 - 0.7f * b.width);
    EXPECT_FLOAT_EQ(badge->getPositionY(), 80 * 0.47f);
    EXPECT_EQ(badge->getParent(), button->getBody());
    EXPECT_EQ(button->getPriceLabel()->getString(), "19");
    EXPECT_EQ(button->getPriceLabel()->getTTFConfig().fontSize, 56);
    EXPECT_EQ(button->getPriceLabel()->getPosition(), Vec2(0.3f * b.width, b.height / 2));
    EXPECT_FLOAT_EQ(button->getTextLabel()->getPositionX(), (badge->getPositionX() - b.width / 2) / 2);
    EXPECT_FLOAT_EQ(button->getTextLabel()->getPositionY(), 0.45f * 80);
}

}  // namespace

namespace {

// Tries the packaged caption and a much longer one, then checks in the real window that the button
// stays below the countdown strip.
TEST_F(LivesSceneTest, RefillCaptionFitsLeftOfTheBadgeAtAnyLengthAndClearsTheCountdownStrip) {
    const std::string packaged = LocaleManager::getInstance()->getText("life_insufficient_window_btn_refill");
    ASSERT_FALSE(packaged.empty());
    const std::string texts[] = {packaged, "Refill all of your lives right now"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        engine::TTFConfig font;
        font.fontFilePath = LocaleManager::getInstance()->getLocaleFontName();
        font.fontSize = 56;
        auto button =
            RefillLivesButton::create(font, text, engine::Color4F(engine::Color3B(87, 145, 36)), 400, 80);
        ASSERT_TRUE(button);
        const engine::Label* caption = button->getTextLabel();
        // The scale has to be included, because a long caption may be shrunk to fit and its
        // content size alone would be too wide.
        const float half = caption->getContentSize().width * caption->getScale() / 2;
        const float badgeLeft =
            button->getBadge()->getPositionX() - button->getBadge()->getContentSize().width / 2;
        EXPECT_GE(caption->getPositionX() - half, 0) << "the caption starts inside the button";
        EXPECT_LE(caption->getPositionX() + half, badgeLeft) << "the badge covers no letter";
    }
    storeLives("0", 0);
    auto* window = open<LifeInsufficientWindow>();
    const float buttonTop = window->getRefillButton()->getPositionY() + 40;
    // An impossible height that marks the strip as not found. The strip has no accessor, so it is
    // recognised by its type and its height of 70, and the assertion after the loop fails if none
    // matched.
    float stripBottom = 1e9f;
    for (const auto& child : window->getContent()->getChildren())
        if (auto* strip = dynamic_cast<engine::LayerColor*>(child.get());
            strip && strip->getContentSize().height == 70)
            stripBottom = strip->getPositionY();
    ASSERT_LT(stripBottom, 1e9f);
    EXPECT_GE(stripBottom - buttonTop, 4) << "the button keeps clear of the \"Next life in\" strip";
}

}  // namespace
