// The map's frame on the window shapes players have: drawn on an offscreen GL device, the map with its
// HUD, and the map lowered over a dealt game. The pictures go to $ZOVAVEZAD_SHOT_DIR when it is set.
#include <gtest/gtest.h>

#include <cstdlib>

#include "BaseWorld.h"
#include "CardsLayer.h"
#include "MapLayer.h"
#include "OffscreenShotFixture.h"
#include "Pile.h"
#include "UILayer.h"
#include "WorldManager.h"
#include "engine/app/Director.h"

namespace {

struct Shape {
    const char* name;
    int width, height;
};

class MapFrameShotTest : public zvtest::OffscreenShotFixture, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override { setUpOffscreen(GetParam().width, GetParam().height); }
    /// The picture of this shape: map_<shape>_<what>.png.
    std::string shot(const std::string& what) {
        return OffscreenShotFixture::shot(std::string("map_") + GetParam().name + "_" + what);
    }
};

TEST_P(MapFrameShotTest, TheMapAndItsBarsCoverTheTableAndTheLoweredMapLeavesTheTableFree) {
    buildPlayScene();
    advance(3.0f);
    // Open: the backdrop behind the worlds covers the whole window, the bars sit on its edges.
    engine::Node* cover = map_->getChildByName("map_cover");
    ASSERT_TRUE(cover);
    EXPECT_TRUE(cover->isVisible());
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Rect box = cover->getBoundingBox();
    EXPECT_LE(box.getMinY(), 0);
    EXPECT_GE(box.getMaxY(), win.height);
    auto* hud = static_cast<UILayer*>(scene()->getChildByName("UILayer"));
    EXPECT_NEAR(hud->getMapUIHUDUp()->getBoundingBox().getMaxY(), win.height, 1e-3);
    shot("open");
    table_->startGame(1);
    hud->showGameUI();
    map_->closeTileMap();
    advance(4.0f);
    // Lowered: the scenery stays under the deepest column a deal can make (6 down, 13 up).
    EXPECT_FALSE(cover->isVisible());
    Pile* column = table_->getPile(PILE_ID_TABLEAU_1);
    const float columnTop = column->convertToWorldSpace(engine::Vec2(0, column->getContentSize().height)).y;
    EXPECT_LE(map_->getSceneryTop() - BaseWorld::getFallDepth(), columnTop - 136 - 6 * 16 - 12 * 46 + 1e-3);
    shot("game");
    BaseWorld::setFallDepth(BaseWorld::MAP_FALL_DEPTH);
}

INSTANTIATE_TEST_SUITE_P(Shapes, MapFrameShotTest,
                         ::testing::Values(Shape{"2x3", 720, 1080}, Shape{"9x16", 720, 1280},
                                           Shape{"9x19_5", 720, 1560}, Shape{"3x4", 720, 960}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
