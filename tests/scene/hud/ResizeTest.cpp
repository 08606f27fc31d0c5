// Resizing the window during a game: the table, its marks and both bars are laid out again for the new
// shape at once, and the game goes on as it was.
#include <gtest/gtest.h>

#include <map>

#include "BGLayer.h"
#include "GameAuxiliary.h"
#include "GameConfigManager.h"
#include "HudFixture.h"
#include "Pile.h"
#include "engine/app/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Label.h"

using engine::Vec2;

namespace hudtest {
namespace {

class ResizeTest : public HudTest {
protected:
    /// Lowest point of what a top-bar display draws, in scene coordinates.
    static float bottomOfText(const HUDElement* e) {
        float lowest = 1e9f;
        for (const engine::Label* label : {e->getCaptionLabel(), e->getNumberLabel()}) {
            const Vec2 p = label->convertToWorldSpace(Vec2(0, 0));
            lowest = std::min(lowest, p.y);
        }
        return lowest;
    }
    /// Left and right ends of a display's text, in scene coordinates.
    static std::pair<float, float> spanOfText(const HUDElement* e) {
        float left = 1e9f, right = -1e9f;
        for (const engine::Label* label : {e->getCaptionLabel(), e->getNumberLabel()}) {
            const float a = label->convertToWorldSpace(Vec2(0, 0)).x;
            const float b = label->convertToWorldSpace(Vec2(label->getContentSize().width, 0)).x;
            left = std::min(left, a);
            right = std::max(right, b);
        }
        return {left, right};
    }
};

TEST_F(ResizeTest, EveryShapeLaysTheTableAndBarsOutAgainAndKeepsTheGame) {
    buildPlayScene();
    startLevel();
    // A count on the bar and the dealt cards are the game to keep.
    hud()->addMove(3);
    std::map<int, std::vector<int>> before;
    for (int id = 1; id <= 14; ++id)
        for (const auto& c : pile(id)->getCards()) before[id].push_back(c->getCode());

    struct Shape {
        const char* name;
        float width, height;
    };
    const Shape shapes[] = {{"9:19.5", 540, 1170},
                            {"2:3", 640, 960},
                            {"9:21", 540, 1260},
                            {"3:4", 768, 1024},
                            {"9:16", 1080, 1920}};
    auto* director = engine::Director::getInstance();
    BGLayer* bg = scene()->getChildByName<BGLayer>("BGLayer");
    ASSERT_TRUE(bg);
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        director->setFrameSize(engine::Size(shape.width, shape.height));
        advance(0.5f);
        const engine::Size win = director->getWinSize();
        ASSERT_FLOAT_EQ(win.height, 720 * shape.height / shape.width);
        EXPECT_EQ(scene()->getContentSize(), win);
        EXPECT_EQ(hud()->getContentSize(), win);

        // The game's bars rest at the new edges, the map's wait beyond them.
        GameUIHUDUp* top = up();
        const float topH = top->getContentSize().height;
        EXPECT_NEAR(topH, 135 * shape.height / shape.width - 130, 1e-3);
        EXPECT_FLOAT_EQ(top->getPositionY(), win.height - topH / 2);
        EXPECT_FLOAT_EQ(down()->getPositionY(), down()->getContentSize().height / 2);
        EXPECT_NEAR(down()->getContentSize().height, GameAuxiliary::getHUDBottomHeight(), 1e-3);
        EXPECT_GE(hud()->getMapUIHUDUp()->getPositionY(), win.height);
        EXPECT_LE(hud()->getMapUIHUDDown()->getPositionY(), 0);

        // Every pile and mark stands where the layout of this shape puts it, the cards on their piles.
        auto* config = GameConfigManager::getInstance();
        for (int id = PILE_ID_STOCK; id <= PILE_ID_FOUNDATION_4; ++id) {
            SCOPED_TRACE(id);
            const Vec2 at = config->getPilePosition(id);
            ASSERT_TRUE(bg->getMark(id));
            EXPECT_EQ(bg->getMark(id)->getPosition(), at);
            if (!pile(id)->isEmpty()) {
                EXPECT_EQ(pile(id)->getCards().front()->getPosition(), at);
            }
        }
        const float topRowTop = config->getPilePosition(PILE_ID_STOCK).y + 68;

        // The displays stay inside the bar and the screen and never touch each other.
        std::vector<HUDElement*> elements{top->getLevelElement(), top->getMoveElement(),
                                          top->getScoreElement()};
        float previousRight = 0;
        for (HUDElement* e : elements) {
            const auto [left, right] = spanOfText(e);
            EXPECT_GE(left, previousRight) << e->getDescription();
            EXPECT_LE(right, win.width) << e->getDescription();
            EXPECT_GE(bottomOfText(e), topRowTop - 0.5f) << e->getDescription();
            previousRight = right;
        }

        // The same cards lie on the same piles.
        for (int id = 1; id <= 14; ++id) {
            std::vector<int> codes;
            for (const auto& c : pile(id)->getCards()) codes.push_back(c->getCode());
            EXPECT_EQ(codes, before[id]) << "pile " << id;
        }
        EXPECT_EQ(hud()->getMoveCount(), 3);
    }
}

TEST_F(ResizeTest, ASameShapeSizeSendsNoLayoutChange) {
    buildPlayScene();
    int changes = 0;
    engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        engine::Director::EVENT_LAYOUT_CHANGED, [&](engine::EventCustom*) { ++changes; });
    auto* director = engine::Director::getInstance();
    director->setFrameSize(engine::Size(540, 960));  // 9:16 again, only smaller
    EXPECT_EQ(changes, 0);
    director->setFrameSize(engine::Size(540, 1170));
    EXPECT_EQ(changes, 1);
    EXPECT_FLOAT_EQ(director->getWinSize().height, 1560);
}

}  // namespace
}  // namespace hudtest
