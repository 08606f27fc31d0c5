// The settings gear and its fold-out panel in the play scene: unfolding above everything, folding on
// any other touch, the toggles' faces and actions, the hand habit refused while dealing, and the back
// key shared with the layers below.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "AppExitConfirmWindow.h"
#include "AudioCues.h"
#include "ExitWindow.h"
#include "GameConfigManager.h"
#include "InGameFixture.h"
#include "UIGameSetting.h"
#include "UserInfoWindow.h"
#include "engine/app/Director.h"

using namespace ingametest;
using engine::Vec2;

namespace {

// Seconds the tests wait after a tap for the panel to finish folding or unfolding before scales
// and opacities are read.
constexpr float kFold = 0.25f;

// Adds a settings gear to the built play scene. The helpers work with real taps at screen
// positions, so what lies above or below the gear matters as it does for a player.
class SettingsPanelTest : public InGameTest {
protected:
    void SetUp() override {
        InGameTest::SetUp();
        // The scene has to exist before the gear is added, since the gear becomes a child of its
        // HUD.
        buildPlayScene();
        gear_ = UIGameSetting::create();
        ASSERT_TRUE(gear_);
        gear_->setbtnIdetify(UIGameSetting::IDENTITY_GAME);
        gear_->setPosition(60, 60);
        hud()->addChild(gear_.get(), 3);
        step();
    }
    static GameConfigManager* config() { return GameConfigManager::getInstance(); }
    GameSettingWindow* panel() const { return gear_->getSettingWindow(); }
    // The bar places the gear by its centre; a tap there must reach it.
    Vec2 gearCentre() const { return centreOf(gear_.get()); }
    // Half the content size is the centre in the node's own space; a node of 80 by 80 is converted
    // from (40, 40). The conversion includes the parents' scales, so it also finds toggles of a
    // folded panel.
    static Vec2 centreOf(const engine::Node* node) {
        const auto& s = node->getContentSize();
        return node->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
    }
    void openPanel() {
        tap(gearCentre());
        advance(kFold);
        ASSERT_TRUE(gear_->isOpen());
        // Drops the sound of the opening tap, so tests that count sounds afterwards start from
        // zero.
        clearSounds();
    }
    void tapToggle(DualFacesButton* toggle) {
        tap(centreOf(toggle));
        advance(kFold);
    }

    // Holds a reference of its own, so the gear stays valid for the test whatever the scene does
    // with its child.
    engine::RefPtr<UIGameSetting> gear_;
};

TEST_F(SettingsPanelTest, GearUnfoldsThePanelAboveEverythingAndAnyOtherTouchFoldsIt) {
    // Kept for the end of the test, where folding must give the gear its former place back.
    const int z = gear_->getLocalZOrder();
    EXPECT_FLOAT_EQ(panel()->getScale(), UIGameSetting::PANEL_FOLDED_SCALE);
    EXPECT_EQ(panel()->getOpacity(), 0);

    tap(gearCentre());
    EXPECT_EQ(playsOf(AudioCues::OPEN_CLOSE_TAP), 1u);
    advance(kFold);
    EXPECT_TRUE(gear_->isOpen());
    // The highest possible order puts the gear, and the panel with it, above its siblings in the
    // HUD while unfolded.
    EXPECT_EQ(gear_->getLocalZOrder(), INT_MAX);
    EXPECT_FLOAT_EQ(panel()->getScale(), 1.0f);
    EXPECT_EQ(panel()->getOpacity(), 255);
    EXPECT_FLOAT_EQ(gear_->getContainer()->getScale(), 1.0f);
    EXPECT_EQ(gear_->getGearSprite()->getColor(), UIGameSetting::OPEN_COLOR);

    // A tap far from the panel is taken by it, not by what lies below (a card on the table).
    startLevel();
    // Starting a level must not fold the panel; otherwise the tap below would reach the stock and
    // the test would show nothing.
    ASSERT_TRUE(gear_->isOpen());
    clearSounds();
    Card* top = table()->getPile(PILE_ID_STOCK)->getTopCard();
    ASSERT_TRUE(top);
    // A card's position is given in its parent's space, so it is the parent that converts it to
    // the screen.
    tap(top->getParent()->convertToWorldSpace(top->getPosition()));
    advance(kFold);
    EXPECT_FALSE(gear_->isOpen());
    EXPECT_EQ(playsOf(AudioCues::OPEN_CLOSE_TAP), 1u);
    EXPECT_EQ(hud()->getMoveCount(), 0) << "the stock was not drawn";
    EXPECT_EQ(gear_->getLocalZOrder(), z);
    // The scale has been animated there and back and may miss the constant by rounding, hence a
    // tolerance here.
    EXPECT_NEAR(panel()->getScale(), UIGameSetting::PANEL_FOLDED_SCALE, 1e-5f);
    EXPECT_EQ(panel()->getOpacity(), 0);
    EXPECT_NEAR(gear_->getContainer()->getScale(), UIGameSetting::FOLDED_SCALE, 1e-5f);
    EXPECT_EQ(gear_->getGearSprite()->getColor(), UIGameSetting::NORMAL_COLOR);
}

TEST_F(SettingsPanelTest, UnfoldedPanelHoldsTheGearAndLeavesItsCaptionClear) {
    openPanel();
    // Sorts the two converted corners, so the rectangle has a positive size even for a mirrored
    // node.
    auto screenBox = [](const engine::Node* node) {
        const auto& s = node->getContentSize();
        const Vec2 a = node->convertToWorldSpace(Vec2::ZERO),
                   b = node->convertToWorldSpace(Vec2(s.width, s.height));
        return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                            std::fabs(b.y - a.y));
    };
    ASSERT_TRUE(panel()->getBackground() && gear_->getGearSprite());
    const engine::Rect backdrop = screenBox(panel()->getBackground());
    const engine::Rect gear = screenBox(gear_->getGearSprite());
    const engine::Rect caption = screenBox(gear_->getCaption());
    // Together with the caption check, this pins the panel's lower edge to the gap between caption
    // and gear: with the caption's top at 20 and the gear's bottom at 30, it must lie from 20 to
    // 30.
    EXPECT_LE(backdrop.getMinY(), gear.getMinY()) << "the gear sits inside the panel's lower end";
    EXPECT_GE(backdrop.getMaxY(), gear.getMaxY());
    EXPECT_GE(backdrop.getMinY(), caption.getMaxY()) << "the panel covers the caption below the gear";
}

TEST_F(SettingsPanelTest, FoldedTogglesCannotBeTouched) {
    // Folded to a speck, the hand toggle lies on the gear; a tap there is the gear's.
    tap(centreOf(panel()->getHandHabitButton()));
    advance(kFold);
    EXPECT_TRUE(gear_->isOpen());
    // The habit is unchanged although the tap hit the toggle's position, so the folded toggle did
    // not take it.
    EXPECT_EQ(config()->getHandHabit(), "right");
}

TEST_F(SettingsPanelTest, PressSlidOffTheGearOpensNothingAndADisabledGearIsDeaf) {
    touchDown(gearCentre());
    advance(0.1f);
    // The gear grows while held, which proves that the press was received before it slides off.
    EXPECT_GT(gear_->getGearSprite()->getScale(), 1.0f);
    // The finger is moved 200 units up before it is lifted, so the release happens off the gear
    // and counts as cancelled.
    touchMove(gearCentre() + Vec2(0, 200));
    touchUp(gearCentre() + Vec2(0, 200));
    advance(0.1f);
    EXPECT_FALSE(gear_->isOpen());
    EXPECT_FLOAT_EQ(gear_->getGearSprite()->getScale(), 1.0f);

    gear_->setEnabled(false);
    EXPECT_EQ(gear_->getGearSprite()->getColor(), UIGameSetting::DISABLED_COLOR);
    tap(gearCentre());
    advance(kFold);
    EXPECT_FALSE(gear_->isOpen());
    // Enabling it again and tapping the same spot shows that the earlier tap was ignored because
    // of the flag and not because it missed.
    gear_->setEnabled(true);
    EXPECT_EQ(gear_->getGearSprite()->getColor(), UIGameSetting::NORMAL_COLOR);
    tap(gearCentre());
    advance(kFold);
    EXPECT_TRUE(gear_->isOpen());
}

TEST_F(SettingsPanelTest, TogglesShowTheFacesOfTheStoredSettings) {
    // Face 1 stands for the left hand, but for music and sound it stands for on. The third row
    // mixes off with on, so a toggle that reads its neighbour's setting is caught.
    struct Case {
        const char* habit;
        const char* music;
        const char* sound;
        bool handFace1, musicFace1, soundFace1;
    } cases[] = {
        {"right", "background_music_on", "audio_effect_on", false, true, true},
        {"left", "background_music_off", "audio_effect_off", true, false, false},
        {"right", "background_music_off", "audio_effect_on", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.habit << " " << c.music << " " << c.sound);
        config()->setHandHabit(c.habit);
        config()->setItem("game_config_toggle_background_music", c.music);
        config()->setItem("game_config_toggle_audio_effect", c.sound);
        // The settings were written past the panel, so it has to be told to read them again.
        gear_->refreshWindowIcon();
        EXPECT_EQ(panel()->getHandHabitButton()->isDisplayFace1(), c.handFace1);
        EXPECT_EQ(panel()->getMusicButton()->isDisplayFace1(), c.musicFace1);
        EXPECT_EQ(panel()->getSoundButton()->isDisplayFace1(), c.soundFace1);
    }
}

TEST_F(SettingsPanelTest, MusicAndSoundTogglesFlipTheirSwitchesAndKeepThePanelOpen) {
    openPanel();
    tapToggle(panel()->getMusicButton());
    EXPECT_EQ(config()->getItem("game_config_toggle_background_music"), "background_music_off");
    // The stored switch and the visible face are checked as a pair after each tap, since either
    // could change without the other.
    EXPECT_TRUE(panel()->getMusicButton()->isDisplayFace2());
    tapToggle(panel()->getSoundButton());
    EXPECT_EQ(config()->getItem("game_config_toggle_audio_effect"), "audio_effect_off");
    EXPECT_TRUE(panel()->getSoundButton()->isDisplayFace2());
    EXPECT_TRUE(gear_->isOpen());
    // A second tap on the same toggle without reopening the panel proves that it flips both ways
    // and that the panel still takes touches.
    tapToggle(panel()->getMusicButton());
    EXPECT_EQ(config()->getItem("game_config_toggle_background_music"), "background_music_on");
    EXPECT_TRUE(panel()->getMusicButton()->isDisplayFace1());
}

TEST_F(SettingsPanelTest, HandHabitSwitchesUnlessDealingAndFoldsThePanelEitherWay) {
    struct Case {
        FSM_STATES state;
        const char* habitAfter;
    } cases[] = {
        {FSM_STATE_STABLE, "left"},
        {FSM_STATE_DEAL_CARDS, "right"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state);
        // Reset in each round, because the accepted switch of the first row leaves the habit at
        // "left".
        config()->setHandHabit("right");
        openPanel();
        ASSERT_TRUE(panel()->getHandHabitButton()->isDisplayFace2());
        // Set after unfolding and just before the tap, so the toggle meets exactly the state under
        // test. With dealing in progress the habit must stay "right".
        table()->getFSM()->changeState(c.state);
        tapToggle(panel()->getHandHabitButton());
        EXPECT_EQ(config()->getHandHabit(), c.habitAfter);
        // The face must follow the stored habit in both rows: a refused switch has to leave face 2
        // showing, not flip it for show.
        EXPECT_EQ(panel()->getHandHabitButton()->isDisplayFace1(), std::string(c.habitAfter) == "left");
        EXPECT_FALSE(gear_->isOpen());
    }
}

TEST_F(SettingsPanelTest, UserInfoAndHowToPlayFoldThePanel) {
    for (DualFacesButton* toggle : {panel()->getUserInfoButton(), panel()->getHow2PlayButton()}) {
        openPanel();
        tapToggle(toggle);
        EXPECT_FALSE(gear_->isOpen());
        // Only the profile toggle is followed further, as its window must be closed before the
        // next round can tap the gear.
        if (toggle != panel()->getUserInfoButton()) continue;
        // The profile opened over everything; back closes it again.
        ASSERT_EQ(windowsOf<UserInfoWindow>().size(), 1u);
        advance(kWindowReady);
        // Answers the window directly instead of pressing a button; the second that follows lets
        // it finish closing.
        windowsOf<UserInfoWindow>().front()->answer(UserInfoWindow::BACK);
        advance(1.0f);
        EXPECT_TRUE(windowsOf<UserInfoWindow>().empty());
    }
}

TEST_F(SettingsPanelTest, BackKeyFoldsAnOpenPanelOnlyAndOtherwiseReachesTheLayerBelow) {
    // Below the gear the map answers the back key outside a game and the card table in one.
    for (bool inGame : {false, true}) {
        SCOPED_TRACE(inGame ? "in a game" : "on the map");
        if (inGame) startLevel();
        ASSERT_EQ(map()->getOpenMap(), !inGame);

        openPanel();
        // One key press may have one effect only: it folds the panel, and neither exit window may
        // open from the same press.
        backKey();
        EXPECT_FALSE(gear_->isOpen());
        EXPECT_TRUE(windowsOf<ExitWindow>().empty());
        EXPECT_TRUE(windowsOf<AppExitConfirmWindow>().empty());

        // With the panel folded, the same key now passes the gear and reaches the layer below: the
        // table opens the exit window, the map the application-exit question.
        backKey(kWindowReady);
        EXPECT_EQ(windowsOf<ExitWindow>().size(), inGame ? 1u : 0u);
        EXPECT_EQ(windowsOf<AppExitConfirmWindow>().size(), inGame ? 0u : 1u);

        // The window that opened answers the next back key itself and closes; nothing opens below it.
        backKey();
        EXPECT_TRUE(windowsOf<ExitWindow>().empty());
        EXPECT_TRUE(windowsOf<AppExitConfirmWindow>().empty());
        // On the map round this shows that back declined the question instead of confirming it.
        EXPECT_FALSE(engine::Director::getInstance()->isEnded());
        if (inGame) {
            EXPECT_EQ(state(), FSM_STATE_STABLE) << "the game goes on";
            EXPECT_TRUE(table()->isVisible());
        }
    }
}

}  // namespace
