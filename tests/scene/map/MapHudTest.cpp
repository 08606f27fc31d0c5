// The map's HUD in the play scene: the top bar's lives and gold, the lives windows' show and hide
// notices, the bottom bar's places for the player's hand, and the buttons' taps.
#include <gtest/gtest.h>

#include "EnergySystemManager.h"
#include "GameConfigManager.h"
#include "LifeFullWindow.h"
#include "LifeNotFullWindow.h"
#include "MapLayer.h"
#include "MapUIHUDDown.h"
#include "MapUIHUDUp.h"
#include "UILayer.h"
#include "UserInfoManager.h"
#include "engine/app/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/NotificationCenter.h"
#include "support/CardTableHarness.h"

namespace {

using engine::Vec2;

// Runs the play scene with one level and drives its HUD through stored values, posted notices,
// custom events and taps. A test sets its lives and hooks first, then calls build(); only after
// that may up() and down() be used, as both read hud_.
class MapHudTest : public zvtest::CardTableHarness {
protected:
    void SetUp() override {
        CardTableHarness::SetUp();
        // A fatal assertion in the base class only ends the base's SetUp(), so without this check
        // the levels would be written for a harness that is not ready.
        if (HasFatalFailure()) return;
        writeLevels({{1, tapDeal()}});
    }
    void build() {
        buildPlayScene();
        hud_ = findHudLayer();
        ASSERT_TRUE(hud_);
        advance(1.0f);
    }
    MapUIHUDUp* up() const { return hud_->getMapUIHUDUp(); }
    MapUIHUDDown* down() const { return hud_->getMapUIHUDDown(); }
    static void post(const char* name, engine::Ref* object = nullptr) {
        engine::NotificationCenter::getInstance()->postNotification(name, object);
    }
    static std::string text(engine::Label* label) { return label ? label->getString() : "<none>"; }

    UILayer* hud_ = nullptr;
};

TEST_F(MapHudTest, LivesShowTheirCountAndTheTimeToTheNextLifeAndGoldItsBalance) {
    UserInfoManager::getInstance()->setEnergyValue(10);
    build();
    MapUIHUDUpButton* lives = up()->getLivesButton();
    EXPECT_EQ(text(lives->getContentLabel()), "Full");
    EXPECT_EQ(text(lives->getCountLabel()), "10");
    EXPECT_EQ(up()->getGoldButton()->getCountLabel(), nullptr);

    UserInfoManager::getInstance()->setEnergyValue(4);
    post(UserInfoManager::EVENT_ENERGY_COUNT_CHANGED);
    EXPECT_EQ(text(lives->getCountLabel()), "4");
    // The notice carries whole seconds: 754 = 12 * 60 + 34, shown as 12:34 in the label that read
    // Full before.
    post(EnergySystemManager::EVENT_ENERGY_REST_TIME_UPDATED, NotificationInt::create(754).get());
    EXPECT_EQ(text(lives->getContentLabel()), "12:34");
    // A notice without its seconds keeps the time shown.
    post(EnergySystemManager::EVENT_ENERGY_REST_TIME_UPDATED);
    EXPECT_EQ(text(lives->getContentLabel()), "12:34");

    // The test posts no notice and steps no frame here, so the gold label has to follow the
    // balance by the end of this call.
    UserInfoManager::getInstance()->restoreCurUserGold(250);
    EXPECT_EQ(text(up()->getGoldButton()->getContentLabel()), "250");
}

TEST_F(MapHudTest, TheLivesWindowsNoticesHideAndRestoreTheBarOnTheMapOnly) {
    build();
    MapUIHUDUpButton* lives = up()->getLivesButton();
    MapUIHUDUpButton* gold = up()->getGoldButton();
    const float k = up()->getScaleK();
    EXPECT_NEAR(k, 1.0f, 1e-4);  // 9:16
    EXPECT_EQ(lives->getPosition(), Vec2(120, 104 - 60));
    EXPECT_EQ(gold->getPosition(), Vec2(350, 104 - 60));

    // With the flag false the lives button goes and the gold button slides from x 350 into its
    // place at 120, losing its plus icon. The 0.3 s wait covers the slide.
    post(EnergySystemManager::EVENT_MAPUIHUDUP_SHOWSEED, NotificationBool::create(false).get());
    advance(0.3f);
    EXPECT_FALSE(lives->isVisible());
    EXPECT_EQ(gold->getPosition(), Vec2(120, 44));
    EXPECT_FALSE(gold->getPlusIcon()->isVisible());
    EXPECT_FALSE(up()->isVisible());

    post(EnergySystemManager::EVENT_MAPUIHUDUP_SHOWSEED, NotificationBool::create(true).get());
    // 0.1 s falls inside the return: the lives button is visible again but still has almost no
    // size. By 0.4 s the gold is back at 350 and the lives have grown to the scale k.
    advance(0.1f);
    EXPECT_TRUE(lives->isVisible());
    EXPECT_LT(lives->getScale(), 0.01f);  // grows once the gold button has made room
    advance(0.3f);
    EXPECT_EQ(gold->getPosition(), Vec2(350, 44));
    EXPECT_TRUE(gold->getPlusIcon()->isVisible());
    EXPECT_FLOAT_EQ(lives->getScale(), k);
    EXPECT_TRUE(up()->isVisible());

    post(EnergySystemManager::EVENT_MAPUIHUDUP_SHOWSEEDANDGOLD, NotificationBool::create(false).get());
    EXPECT_FALSE(lives->isVisible());
    EXPECT_FALSE(gold->isVisible());
    EXPECT_FALSE(up()->isVisible());
    post(EnergySystemManager::EVENT_MAPUIHUDUP_SHOWSEEDANDGOLD, NotificationBool::create(true).get());
    EXPECT_TRUE(lives->isVisible() && gold->isVisible() && up()->isVisible());

    // Not a flag, or during a level: nothing changes.
    post(EnergySystemManager::EVENT_MAPUIHUDUP_SHOWSEED, NotificationInt::create(0).get());
    EXPECT_TRUE(lives->isVisible());
    // With the map marked as not open, both hide notices must be ignored. The wait below is as
    // long as the slide tested above, so a hide that did start would show.
    map_->setOpenMap(false);
    post(EnergySystemManager::EVENT_MAPUIHUDUP_SHOWSEED, NotificationBool::create(false).get());
    post(EnergySystemManager::EVENT_MAPUIHUDUP_SHOWSEEDANDGOLD, NotificationBool::create(false).get());
    advance(0.3f);
    EXPECT_TRUE(lives->isVisible() && gold->isVisible() && up()->isVisible());
}

TEST_F(MapHudTest, TheGoldOnlyBarHasNoLivesAndAnswersNoTouch) {
    build();
    auto bar = MapUIHUDUp::create(false);
    ASSERT_TRUE(bar);
    bar->uiDisplayOnlyGold();
    EXPECT_FALSE(bar->getLivesButton()->isVisible());
    EXPECT_EQ(bar->getGoldButton()->getPosition(), Vec2(bar->getLivesX(), bar->getRowY()));
    EXPECT_FALSE(bar->getGoldButton()->isEnabled());
    // It follows the gold but not the lives windows' notices.
    post(EnergySystemManager::EVENT_MAPUIHUDUP_SHOWSEED, NotificationBool::create(true).get());
    EXPECT_FALSE(bar->getLivesButton()->isVisible());
}

TEST_F(MapHudTest, TappingTheLivesButtonOpensTheLivesWindowOfTheLivesNow) {
    // 10 lives count as full and 6 do not, so each pass expects one window and the absence of the
    // other. The button is fetched after build(), which sets hud_ anew in each pass.
    for (const auto& [lives, full] : std::vector<std::pair<float, bool>>{{10, true}, {6, false}}) {
        SCOPED_TRACE(lives);
        UserInfoManager::getInstance()->setEnergyValue(lives);
        build();
        tapCentre(up()->getLivesButton());
        step();
        EXPECT_EQ(findOpenWindow<LifeFullWindow>() != nullptr, full);
        EXPECT_EQ(findOpenWindow<LifeNotFullWindow>() != nullptr, !full);
    }
}

TEST_F(MapHudTest, TheBottomBarSpreadsFromTheSideOfTheHand) {
    build();
    ASSERT_TRUE(down()->getButton(MapUIHUDDown::KEY_SETTING));
    engine::Node* spacer = down()->getButton(MapUIHUDDown::KEY_SPACER);
    ASSERT_TRUE(spacer);  // the gear alone would have no second place
    EXPECT_FALSE(spacer->isVisible());
    // On 9:16 this is 1280 / 720 * 85.5 = 152, less 54 is 98, times 60 / 98 is 60. With margins of
    // 60 the gear is then centred at x 630 and the spacer at 90.
    const float s = (1280.f / 720 * 85.5f - 54) / 98 * 60;  // 60 on 9:16
    const float y = down()->getContentSize().height / 2;
    engine::Node* gear = down()->getButton(MapUIHUDDown::KEY_SETTING);
    EXPECT_EQ(gear->getPosition(), Vec2(720 - 60 - s / 2, y));
    EXPECT_EQ(spacer->getPosition(), Vec2(60 + s / 2, y));

    // The habit is stored before the event is sent, so a listener that reads it finds the new
    // side. At 0.15 s the gear must be strictly between 90 and 630, which a jump would fail.
    GameConfigManager::getInstance()->setHandHabit("left");
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("event_hand_habit_changed");
    advance(0.15f);
    EXPECT_GT(gear->getPositionX(), 60 + s / 2);
    EXPECT_LT(gear->getPositionX(), 720 - 60 - s / 2);
    advance(0.2f);
    EXPECT_EQ(gear->getPosition(), Vec2(60 + s / 2, y));
}

TEST_F(MapHudTest, TheUpdateAndRatingSlotsFillWhenTheirOwnersAskAndGoWhenTheyNoLongerDo) {
    bool update = true, rating = false;
    auto& hooks = MapUIHUDDown::getHooks();
    // The hooks are shared and capture this test's locals by reference. They are set before
    // build() so that the new bar can ask them, and emptied at the end, before update and rating
    // go out of scope.
    hooks.needShowUpdateButton = [&] { return update; };
    hooks.isShowLeadToEvaluationWindow = [&] { return rating; };
    hooks.createRatingButton = [] { return engine::Node::create(); };
    build();
    EXPECT_TRUE(down()->getButton(MapUIHUDDown::KEY_UPDATE));
    EXPECT_FALSE(down()->getButton(MapUIHUDDown::KEY_SPACER));
    rating = true;
    // Coming to the foreground makes the bar ask its hooks again: gear, update and rating make
    // three buttons, and two remain once rating is false.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        "applicationWillEnterForeground");
    EXPECT_EQ(down()->getButtons().size(), 3u);
    rating = false;
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        "applicationWillEnterForeground");
    EXPECT_FALSE(down()->getButton(MapUIHUDDown::KEY_RATING));
    EXPECT_EQ(down()->getButtons().size(), 2u);
    hooks = {};
}

}  // namespace
