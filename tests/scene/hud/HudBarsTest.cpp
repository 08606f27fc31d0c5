// The HUD layer's bars: their sizes and places on different screens, parking and sliding, what
// entering the scene does, and the tutorial moments of a new game.
#include <gtest/gtest.h>

#include "AudioCues.h"
#include "AudioManager.h"
#include "GameConfigManager.h"
#include "HudFixture.h"
#include "LevelManager.h"
#include "engine/app/Director.h"
#include "engine/event/EventDispatcher.h"

using engine::Vec2;

namespace hudtest {
namespace {

class HudBarsTest : public HudTest {};

// One screen and the layout expected on it. The element places run level, moves, clock if there is
// one, score, so a row has three of them without a clock and four with one.
struct Screen {
    float frameWidth, frameHeight;
    int rule;
    float topHeight, elementScale;
    std::vector<float> elementXs;
    float bottomHeight, buttonScale;
    std::vector<float> buttonXs;  // right hand: settings, quit, hint, undo
    float hiddenX;
};

TEST_F(HudBarsTest, BarsAndTheirContentFollowTheScreenShapeAndRule) {
    const Screen screens[] = {
        // "Level" and "Moves" stand caption to caption: at (18r - 2) / 30 = 1 they would nearly touch.
        {1080, 1920, 0, 110, 0, {100, 370, 620}, 98, 1.0f, {106.8f, 275.6f, 444.4f, 613.2f}, 780},
        // Four displays 140 apart would overlap at their full size: they shrink until they do not.
        {1080, 1920, 1, 110, 0, {80, 290, 430, 640}, 98, 1.0f, {106.8f, 275.6f, 444.4f, 613.2f}, 780},
        // Taller screens grow the displays by (18r - 2) / 30 only as far as the row has room.
        {1000,
         2000,
         0,
         140,
         0,
         {100, 370, 620},
         117,
         117.f / 98,
         {105.171f, 275.057f, 444.943f, 614.829f},
         791.633f},
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(testing::Message() << s.frameWidth << "x" << s.frameHeight << " rule " << s.rule);
        setFrame(s.frameWidth, s.frameHeight);
        GameConfigManager::getInstance()->setScoringRule(static_cast<GameConfigManager::ScoringRule>(s.rule));
        auto top = GameUIHUDUp::create();
        auto bottom = GameUIHUDDown::create();
        ASSERT_TRUE(top && bottom);

        EXPECT_FLOAT_EQ(top->getContentSize().width, 720);
        EXPECT_NEAR(top->getContentSize().height, s.topHeight, 1e-3);
        EXPECT_EQ(top->getTimingElement() != nullptr, s.rule != 0);
        std::vector<engine::Node*> elements{top->getLevelElement(), top->getMoveElement()};
        if (top->getTimingElement()) elements.push_back(top->getTimingElement());
        elements.push_back(top->getScoreElement());
        ASSERT_EQ(elements.size(), s.elementXs.size());
        float previousRight = -1e9f;
        for (size_t i = 0; i < elements.size(); ++i) {
            EXPECT_NEAR(elements[i]->getPositionX(), s.elementXs[i], 1e-3) << "element " << i;
            EXPECT_NEAR(elements[i]->getPositionY(), s.topHeight / 2, 1e-3);
            // A crowded row (0 in the table) shrinks below 1 until its texts no longer touch.
            if (s.elementScale > 0)
                EXPECT_NEAR(elements[i]->getScale(), s.elementScale, 1e-5);
            else
                EXPECT_LT(elements[i]->getScale(), 1.0f);
            auto* e = static_cast<HUDElement*>(elements[i]);
            const float left = e->getPositionX() - e->getExtent().left * e->getScale();
            EXPECT_GE(left - previousRight, 29.f) << "element " << i << " crowds the one before";
            previousRight = e->getPositionX() + e->getExtent().right * e->getScale();
        }

        EXPECT_NEAR(bottom->getContentSize().height, s.bottomHeight, 1e-3);
        const std::vector<std::string> order{"button_setting", "button_quit", "button_hint", "button_undo"};
        EXPECT_EQ(bottom->getLaidOutButtons(), order);
        for (size_t i = 0; i < order.size(); ++i) {
            engine::Node* button = bottom->getButton(order[i]);
            EXPECT_NEAR(button->getPositionX(), s.buttonXs[i], 1e-2) << order[i];
            EXPECT_NEAR(button->getPositionY(), s.bottomHeight / 2, 1e-3);
            EXPECT_NEAR(button->getScale(), s.buttonScale, 1e-5);
        }
        EXPECT_NEAR(bottom->getButton("button_complete")->getPositionX(), s.hiddenX, 1e-2);
        EXPECT_FALSE(bottom->isButtonActive("button_complete"));
    }
}

TEST_F(HudBarsTest, EnteringShowsTheMapBarsAndAnnouncesTheUserInfo) {
    int announced = 0;
    engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "event_user_info_updated", [&](engine::EventCustom*) { ++announced; });
    buildPlayScene();
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(hud()->getName(), "UILayer");
    advance(1.0f);

    // Map bars in, game bars out of sight, each by its own height (top 104, bottom 98, game top 110).
    EXPECT_NEAR(hud()->getMapUIHUDUp()->getPositionY(), 1280 - 52, 1e-3);
    EXPECT_NEAR(hud()->getMapUIHUDDown()->getPositionY(), 49, 1e-3);
    EXPECT_NEAR(up()->getPositionY(), 1280 + 110, 1e-3);
    EXPECT_NEAR(down()->getPositionY(), -98, 1e-3);
    EXPECT_EQ(hud()->getMapUIRight()->getOverview()->getPanelState(), OverviewLayer::PANEL_DOCKED);
    EXPECT_EQ(hud()->getMapUIRight()->getPosition(), Vec2(360, 640));

    // The tutorial base point is the move counter's place once the game bar is down.
    const Vec2 base = hud()->getTutorialBasePoint();
    hud()->showGameUI();
    advance(1.0f);
    const Vec2 counter = up()->getMoveElement()->getMoveLabWorldPos();
    EXPECT_NEAR(base.x, counter.x, 1e-3);
    EXPECT_NEAR(base.y, counter.y, 1e-3);
}

TEST_F(HudBarsTest, TheGameBarsArriveOnceTheMapBarsHaveLeft) {
    buildPlayScene();
    advance(1.0f);
    hud()->showGameUI();
    EXPECT_EQ(hud()->getMapUIRight()->getOverview()->getPanelState(), OverviewLayer::PANEL_HIDDEN);
    // The map bars travel 1.5 of their heights: 0.375 s; the game bars wait that long.
    advance(0.35f);
    EXPECT_NEAR(up()->getPositionY(), 1390, 1e-3);
    EXPECT_NEAR(down()->getPositionY(), -98, 1e-3);
    EXPECT_GT(hud()->getMapUIHUDUp()->getPositionY(), 1228 + 52);
    advance(0.05f);
    EXPECT_NEAR(hud()->getMapUIHUDUp()->getPositionY(), 1280 + 104, 1e-3);
    EXPECT_NEAR(hud()->getMapUIHUDDown()->getPositionY(), -98, 1e-3);
    EXPECT_LT(up()->getPositionY(), 1390);
    // They too take 0.375 s, with a bounce at the end.
    advance(0.4f);
    EXPECT_NEAR(up()->getPositionY(), 1280 - 55, 1e-3);
    EXPECT_NEAR(down()->getPositionY(), 49, 1e-3);

    hud()->showMapUI();
    EXPECT_EQ(hud()->getMapUIRight()->getOverview()->getPanelState(), OverviewLayer::PANEL_DOCKED);
    advance(0.85f);
    EXPECT_NEAR(hud()->getMapUIHUDUp()->getPositionY(), 1228, 1e-3);
    EXPECT_NEAR(hud()->getMapUIHUDDown()->getPositionY(), 49, 1e-3);
    EXPECT_NEAR(up()->getPositionY(), 1390, 1e-3);
    EXPECT_NEAR(down()->getPositionY(), -98, 1e-3);
}

TEST_F(HudBarsTest, ASwapBackBeforeTheBarsArriveLeavesOnlyTheMapBars) {
    buildPlayScene();
    advance(1.0f);
    hud()->showGameUI();
    advance(0.1f);  // the game bars are still waiting for their turn
    // Going back must also cancel the game bars' delayed arrival. If that were left pending, they
    // would slide in later and both sets would be on screen after the two seconds.
    hud()->showMapUI();
    advance(2.0f);
    EXPECT_NEAR(hud()->getMapUIHUDUp()->getPositionY(), 1228, 1e-3);
    EXPECT_NEAR(hud()->getMapUIHUDDown()->getPositionY(), 49, 1e-3);
    EXPECT_NEAR(up()->getPositionY(), 1390, 1e-3);
    EXPECT_NEAR(down()->getPositionY(), -98, 1e-3);
}

TEST_F(HudBarsTest, TheFirstGameAsksForHowToPlayAndNoLaterOne) {
    buildPlayScene();
    int asked = 0;
    engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "tutorialHowToPlay", [&](engine::EventCustom*) { ++asked; });
    for (const auto& [count, expected] :
         std::vector<std::pair<const char*, int>>{{"1", 1}, {"2", 0}, {"3", 0}}) {
        // The listener stays registered for the whole loop, so the count starts over with each
        // pass.
        asked = 0;
        GameConfigManager::getInstance()->setItem("enterGameCount", count);
        hud()->showGameUI();
        // Checked without advancing time: the request has to go out inside the call that shows the
        // game bars.
        EXPECT_EQ(asked, expected) << "game " << count;
        // Returns to the map so that the next pass enters a game again.
        hud()->showMapUI();
    }
}

TEST_F(HudBarsTest, TheMapMusicStartsWithTheLayerOnceALevelWasPlayed) {
    clearSounds();
    // Creating the layer is enough here; it is not added to a scene. With no level played yet, no
    // map music may start.
    ASSERT_TRUE(UILayer::create());
    EXPECT_EQ(playsOf(AudioCues::MAP_MUSIC), 0u);

    LevelManager::getInstance()->setPlayedMaxLevel(3);
    ASSERT_TRUE(UILayer::create());
    EXPECT_EQ(playsOf(AudioCues::MAP_MUSIC), 1u);
    // The track is also checked in the audio manager, because a recorded play call alone does not
    // tell whether the music is still wanted or how loud it is.
    const AudioManager::MusicTrack* track = AudioManager::getInstance()->getMusicTrack(AudioCues::MAP_MUSIC);
    ASSERT_TRUE(track);
    EXPECT_TRUE(track->wanted);
    EXPECT_FLOAT_EQ(track->volume, 1.0f);
}

}  // namespace
}  // namespace hudtest
