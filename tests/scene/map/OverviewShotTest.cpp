// The desert overview and the oasis window as a player sees them, drawn on an offscreen GL device in the
// play scene: the panel opened by its tab over a map of five deserts reached, then the window after a
// desert's last level. The pictures go to $ZOVAVEZAD_SHOT_DIR when it is set.
#include <gtest/gtest.h>

#include <cstdlib>

#include "DesertChangeOasisWindow.h"
#include "LevelManager.h"
#include "OffscreenShotFixture.h"
#include "OverviewLayer.h"
#include "QuestionWindow.h"
#include "UILayer.h"
#include "WorldManager.h"
#include "engine/app/Director.h"

namespace {

class OverviewShotTest : public zvtest::OffscreenShotFixture {
protected:
    void SetUp() override { setUpOffscreen(720, 1280); }
};

TEST_F(OverviewShotTest, TheOpenOverviewAndTheOasisWindow) {
    // Deserts 1 and 3 saved, desert 2 half won, desert 4 won to its last level, desert 5 open.
    auto* levels = LevelManager::getInstance();
    for (int level = 1; level <= 99; ++level)
        if (level <= 25 || (level > 50 && level <= 75) || (level > 75 && level < 100) || level % 2 == 0)
            levels->setLevelResult(LevelResult{level, 90, 100, level % 3 + 1, true});
    levels->setPlayedMaxLevel(99);
    buildPlayScene();
    advance(3.0f);
    auto* hud = static_cast<UILayer*>(scene()->getChildByName("UILayer"));
    ASSERT_TRUE(hud);
    OverviewLayer* overview = hud->getMapUIRight()->getOverview();
    tapCentre(overview->getTab());
    advance(1.0f);
    ASSERT_EQ(overview->getPanelState(), OverviewLayer::PANEL_OPEN);
    EXPECT_EQ(overview->getTable()->getRows().size(), 5u);
    shot("overview_open");
    tapCentre(overview->getTab());
    advance(1.0f);

    levels->setLevelResult(LevelResult{100, 90, 100, 3, true});
    ASSERT_TRUE(InGameWindows::addToRunningScene(DesertChangeOasisWindow::create(100, true)));
    advance(1.0f);
    shot("oasis_window");
}

}  // namespace
