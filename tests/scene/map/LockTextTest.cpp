// The text on a locked desert: where it stands on the page it covers, and what it says.
#include <gtest/gtest.h>

#include "BaseWorld.h"
#include "MapLayer.h"
#include "OffscreenShotFixture.h"
#include "engine/app/Director.h"
#include "engine/scene/Label.h"

namespace {

// One screen size to test; the name ends up in both the test's name and the screenshot's.
struct Shape {
    const char* name;
    int width, height;
};

class LockTextTest : public zvtest::OffscreenShotFixture, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override { setUpOffscreen(GetParam().width, GetParam().height); }
};

// Moves the map one page on, then compares the lock text with the screen's top and with each of
// the 25 level buttons, all in world coordinates.
TEST_P(LockTextTest, TheTextOnALockedDesertLeavesItsLevelNumbersFreeAndNamesThePoolBefore) {
    buildPlayScene();
    advance(3.0f);
    map_->playMoveAnimation(engine::Vec2(-720, 0), true, true);
    advance(1.0f);
    shot(std::string("locked_page_") + GetParam().name);
    engine::Node* lock = map_->getLockNode(1);
    ASSERT_TRUE(lock);
    auto* label = dynamic_cast<engine::Label*>(lock->getChildByTag(3));  // rod 1, shackle 2, text 3
    ASSERT_TRUE(label);
    EXPECT_NE(label->getString().find("before"), std::string::npos) << label->getString();
    // The label's origin in world space is its lower left corner. Its content size ignores its own
    // scale, so the scale is multiplied in to get the size drawn.
    const engine::Rect text = engine::Rect(label->convertToWorldSpace(engine::Vec2::ZERO),
                                           engine::Size(label->getContentSize().width * label->getScale(),
                                                        label->getContentSize().height * label->getScale()));
    const float winHeight = engine::Director::getInstance()->getWinSize().height;
    EXPECT_LE(text.getMaxY(), winHeight) << "the text stays on the screen";
    BaseWorld* world = map_->getWorld(1);
    ASSERT_TRUE(world && world->getTileMap());
    int checked = 0;
    for (int level = 26; level <= 50; ++level) {
        engine::Node* button = world->getTileMap()->getChildByName("level_" + std::to_string(level));
        // Stops at a missing button, since the next line uses it.
        ASSERT_TRUE(button) << level;
        const engine::Vec2 corner = button->convertToWorldSpace(engine::Vec2::ZERO);
        const engine::Rect box(corner, button->getContentSize());
        EXPECT_FALSE(text.intersectsRect(box)) << "the text covers level " << level;
        ++checked;
    }
    // Levels 26 to 50 make 25, so an empty or shortened loop cannot pass unnoticed.
    EXPECT_EQ(checked, 25);
}

// The widths are 0.56, 0.75 and 0.43 of the heights, so the text is tried on a middle, a wide and
// a narrow screen. GoogleTest allows only letters, digits and underscores in these names, hence
// "9x16".
INSTANTIATE_TEST_SUITE_P(Shapes, LockTextTest,
                         ::testing::Values(Shape{"9x16", 720, 1280}, Shape{"3x4", 768, 1024},
                                           Shape{"9x21", 540, 1260}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
