// What the settlement shows: the level title, the tree and glow for the stars, the score alone or beside
// the water, the buttons, the panel's scale on taller screens, and its sound.
#include "AudioCues.h"
#include "SettleFixture.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"

namespace settletest {
namespace {

using engine::Vec2;

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string pictureOf(const engine::Sprite* sprite) {
    return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : "<none>";
}

class SettlementLayoutTest : public SettleTest {};

TEST_F(SettlementLayoutTest, TreeGlowScoreAndWaterFollowTheStarsAndTheWater) {
    buildPlayScene();
    struct Case {
        int stars, water;
        const char* tree;
        bool glow;
        float scoreX;
    } cases[] = {
        {3, 3, "res/ui/Settle_L_tree.png", true, 380},
        {2, 0, "res/ui/Settle_M_tree.png", false, 480},
        {1, 1, "res/ui/Settle_S_tree.png", false, 380},
        {0, 0, "res/ui/Settle_S_tree.png", false, 480},
        // A replay below the stored stars counts a loss of trees: no water either.
        {2, -1, "res/ui/Settle_M_tree.png", false, 480},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stars << " stars, water " << c.water);
        auto w = SettlementWindow::create(LevelResult{7, 90, 4321, c.stars, true}, c.water);
        ASSERT_TRUE(w);
        EXPECT_TRUE(endsWith(pictureOf(w->getTree()), c.tree)) << pictureOf(w->getTree());
        EXPECT_EQ(w->getTree()->getPosition(), Vec2(480, 382));
        EXPECT_EQ(w->getGlow() != nullptr, c.glow);
        EXPECT_EQ(w->getScoreLabel()->getString(), "4321");
        EXPECT_EQ(w->getScoreLabel()->getPosition(), Vec2(c.scoreX, 320));
        EXPECT_EQ(w->getScoreCaption()->getPosition(), Vec2(c.scoreX, 350));
        EXPECT_EQ(w->getScoreCaption()->getString(), "Score");
        const bool water = c.water > 0;
        EXPECT_EQ(w->getWater(), water ? c.water : 0);
        ASSERT_EQ(w->getWaterCaption() != nullptr, water);
        ASSERT_EQ(w->getWaterNumLabel() != nullptr, water);
        if (water) {
            EXPECT_EQ(w->getWaterCaption()->getString(), "Water");
            EXPECT_EQ(w->getWaterCaption()->getPosition(), Vec2(580, 350));
            EXPECT_EQ(w->getWaterNumLabel()->getPosition(), Vec2(580, 320));
            EXPECT_EQ(w->getWaterNumLabel()->getString(), std::to_string(c.stars))
                << "the number shows the stars";
        }
    }
}

TEST_F(SettlementLayoutTest, ThreeStarGlowTurnsForEver) {
    buildPlayScene();
    auto* w = openSettlement(4, 3, 0);
    ASSERT_TRUE(w && w->getGlow());
    EXPECT_EQ(w->getGlow()->getPosition(), Vec2(480, 538.5f));
    const float before = w->getGlow()->getRotation();
    advance(1.75f);
    EXPECT_NEAR(w->getGlow()->getRotation() - before, -180, 2) << "a turn of -360 every 3.5 s";
    advance(7.0f);
    EXPECT_NEAR(w->getGlow()->getRotation() - before, -900, 4);
}

TEST_F(SettlementLayoutTest, TitleAndNumberShareTheTopLineAndThePanelScalesWithTheScreen) {
    struct Case {
        float frameW, frameH, k;
    } cases[] = {{1080, 1920, 1.0f}, {1080, 2340, (2340.f / 1080) / (16.f / 9)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameW << "x" << c.frameH);
        auto* director = engine::Director::getInstance();
        director->setFrameSize(engine::Size(c.frameW, c.frameH));
        director->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FIXED_WIDTH);
        auto w = SettlementWindow::create(LevelResult{123, 90, 10, 2, true}, 0);
        ASSERT_TRUE(w);
        EXPECT_NEAR(w->getContent()->getScale(), c.k, 1e-4);
        EXPECT_EQ(w->getContent()->getContentSize(), engine::Size(960, 726));
        auto* title = w->getTitleLabel();
        auto* number = w->getLevelLabel();
        EXPECT_EQ(title->getString(), "Level");
        EXPECT_EQ(number->getString(), "123");
        EXPECT_EQ(number->getTextColor(), engine::Color4B(87, 145, 36, 255));
        EXPECT_NEAR(title->getScale(), c.k, 1e-4);
        const float tw = title->getContentSize().width, nw = number->getContentSize().width;
        ASSERT_GT(tw, 0);
        EXPECT_NEAR(title->getPositionX(), (960 - tw - nw - 10) / 2, 1e-3);
        EXPECT_NEAR(number->getPositionX(), title->getPositionX() + c.k * tw + c.k * 10, 1e-3);
        EXPECT_EQ(title->getPositionY(), 702);
        EXPECT_EQ(number->getPositionY(), 702);
        EXPECT_EQ(w->getNextButton()->getPosition(), Vec2(480, 180));
        EXPECT_EQ(w->getBackButton()->getPosition(), Vec2(480, 76));
        EXPECT_EQ(w->getNextButton()->getTextLabel()->getString(), "Next");
        EXPECT_EQ(w->getBackButton()->getTextLabel()->getString(), "Back");
    }
}

TEST_F(SettlementLayoutTest, OpeningPlaysTheSettlementSoundOnceAndSwallowsTouchesUntilHidden) {
    buildPlayScene();
    auto* w = openSettlement(3, 2, 2);
    ASSERT_TRUE(w);
    EXPECT_EQ(playsOf(AudioCues::SETTLEMENT), 1u);
    engine::Touch touch;
    EXPECT_TRUE(w->onTouchBegan(&touch, nullptr)) << "the map below is out of reach";
    tapCentre(w->getBackButton());
    EXPECT_TRUE(w->isHidden());
    EXPECT_FALSE(w->onTouchBegan(&touch, nullptr)) << "hidden, the window lets touches through to the map";
}

TEST_F(SettlementLayoutTest, ALevelNumberBelowOneIsRefused) {
    engine::AssertionCapture capture;
    EXPECT_FALSE(SettlementWindow::create(LevelResult{0, 90, 10, 2, true}, 0));
    EXPECT_TRUE(capture.has("init"));
}

}  // namespace
}  // namespace settletest
