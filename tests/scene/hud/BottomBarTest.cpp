// The bottom bar: hand-habit order and its slide, undo and auto-complete taking turns, and the
// buttons working the card table.
#include <gtest/gtest.h>

#include "AudioCues.h"
#include "GameConfigManager.h"
#include "HudFixture.h"

using engine::Vec2;

namespace hudtest {
namespace {

const std::vector<float> kPlaces{106.8f, 275.6f, 444.4f, 613.2f};

class BottomBarTest : public HudTest {
protected:
    // The base set-up has to run first, because the scene is built from the managers and the frame
    // it prepares.
    void SetUp() override {
        HudTest::SetUp();
        buildPlayScene();
    }
    // Reads the live position, so during a slide it returns a point between two slots.
    float xOf(const std::string& name) const { return down()->getButton(name)->getPositionX(); }
};

TEST_F(BottomBarTest, SwitchingTheHandHabitSlidesTheButtonsToTheirMirroredPlaces) {
    const std::vector<std::string> names{"button_setting", "button_quit", "button_hint", "button_undo"};
    for (size_t i = 0; i < names.size(); ++i) EXPECT_NEAR(xOf(names[i]), kPlaces[i], 1e-2) << names[i];

    GameConfigManager::getInstance()->setHandHabit("left");
    // The logical order flips within the call, before a frame has run; only the positions take
    // time to follow.
    EXPECT_EQ(down()->getLaidOutButtons(), std::vector<std::string>(names.rbegin(), names.rend()));
    // At 0.12 s the settings button must be between 156.8 and 563.2, clear of both end slots.
    // Another 0.14 s makes 0.26 s, by which time the slide has to be over.
    advance(0.12f);
    EXPECT_GT(xOf("button_setting"), kPlaces[0] + 50);  // on its way
    EXPECT_LT(xOf("button_setting"), kPlaces[3] - 50);
    advance(0.14f);
    for (size_t i = 0; i < names.size(); ++i) EXPECT_NEAR(xOf(names[i]), kPlaces[3 - i], 1e-2) << names[i];

    GameConfigManager::getInstance()->setHandHabit("right");
    advance(0.26f);
    for (size_t i = 0; i < names.size(); ++i) EXPECT_NEAR(xOf(names[i]), kPlaces[i], 1e-2) << names[i];
}

TEST_F(BottomBarTest, UndoAndAutoCompleteTakeTurnsInOnePlace) {
    EXPECT_TRUE(down()->isButtonActive("button_undo"));
    EXPECT_FALSE(down()->isButtonActive("button_complete"));

    // The second name belongs to no button. It must be ignored without keeping the valid names in
    // the same call from taking effect.
    down()->showAndHideButtons({"button_complete", "button_nothing"}, {"button_undo"});
    EXPECT_TRUE(down()->isButtonActive("button_complete"));
    EXPECT_FALSE(down()->isButtonActive("button_undo"));
    EXPECT_NEAR(xOf("button_undo"), 780, 1e-3);  // parked off the right edge at once
    advance(0.26f);
    EXPECT_NEAR(xOf("button_complete"), kPlaces[3], 1e-2);

    // Showing what is shown or hiding what is hidden changes nothing.
    down()->showAndHideButtons({"button_complete"}, {"button_undo"});
    // The complete button holds the last slot that undo had, and it is listed once although it was
    // shown twice.
    EXPECT_EQ(down()->getLaidOutButtons(),
              (std::vector<std::string>{"button_setting", "button_quit", "button_hint", "button_complete"}));

    // A button hidden while sliding stays parked.
    GameConfigManager::getInstance()->setHandHabit("left");
    // At 0.05 s the slide to the left-hand places is still running, so the hide hits a moving
    // button. If its old slide went on, the button would be pulled back from 780 into the bar.
    advance(0.05f);
    down()->showAndHideButtons({"button_undo"}, {"button_complete"});
    advance(0.5f);
    EXPECT_NEAR(xOf("button_complete"), 780, 1e-3);
    EXPECT_NEAR(xOf("button_undo"), kPlaces[0], 1e-2);
}

TEST_F(BottomBarTest, AGameShowsItsBarsAndTheUndoButtonTakesBackAMove) {
    startLevel();
    // Bars are placed by their centres: half of the 110-high top bar is 55, half of the 98-high
    // bottom bar is 49.
    EXPECT_NEAR(up()->getPositionY(), 1280 - 55, 1e-3);
    EXPECT_NEAR(down()->getPositionY(), 49, 1e-3);
    EXPECT_EQ(up()->getLevelElement()->getNumberLabel()->getString(), "1");
    EXPECT_EQ(hud()->getMoveCount(), 0);

    Pile* stock = table()->getPile(PILE_ID_STOCK);
    const size_t inStock = stock->getCardsCount();
    // Tapping the top stock card draws one card. The 0.8 s lets the move finish before undo is
    // pressed.
    tap(worldPos(stock->getTopCard()));
    advance(0.8f);
    ASSERT_EQ(stock->getCardsCount(), inStock - 1);
    EXPECT_EQ(hud()->getMoveCount(), 1);
    EXPECT_EQ(up()->getMoveElement()->getNumberLabel()->getString(), "1");

    tap(worldPos(down()->getButton("button_undo")));
    advance(0.8f);
    EXPECT_EQ(playsOf(AudioCues::UNDO), 1u);
    EXPECT_EQ(stock->getCardsCount(), inStock);
    EXPECT_EQ(hud()->getMoveCount(), 2);  // undo counts as a move

    // Auto-complete cannot finish a freshly dealt table: its button changes nothing.
    down()->showAndHideButtons({"button_complete"}, {"button_undo"});
    // The button must have slid into its slot before the tap, which aims at its current position.
    advance(0.3f);
    tap(worldPos(down()->getButton("button_complete")));
    advance(0.1f);
    EXPECT_EQ(state(), FSM_STATE_STABLE);
}

}  // namespace
}  // namespace hudtest
