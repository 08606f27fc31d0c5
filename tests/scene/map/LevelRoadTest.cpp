// The road of one level in the play scene, by touches only: the map, the level window, start, the deal,
// the game played by taps until it is won, the settlement, and back on the map with the water in the
// pool and the level's button showing its tree.
#include <gtest/gtest.h>

#include "AudioCues.h"
#include "AutoCompleteWindow.h"
#include "CardsLayer.h"
#include "LevelManager.h"
#include "MapLayer.h"
#include "MapLevelButton.h"
#include "MapLevelWindow.h"
#include "SettlementWindow.h"
#include "UserInfoManager.h"
#include "WorldManager.h"
#include "support/CardTableHarness.h"

namespace {

class LevelRoadTest : public zvtest::CardTableHarness {
protected:
    void SetUp() override {
        CardTableHarness::SetUp();
        if (HasFatalFailure()) return;
        WorldManager::getInstance()->parse(zvtest::shippedWorldsJson({{20, 20, 20, 20}, {20, 20, 20, 20}}));
        zvtest::LevelFileOptions levels;
        levels.gidBase = 0;
        writeLevels({{1, tapDeal()}}, levels);
        UserInfoManager::getInstance()->setEnergyValue(10);
        zvtest::PlaySceneOptions start;
        start.gameTimeClock = true;
        buildPlayScene(start);
        ASSERT_TRUE(map_);
    }
    static engine::Vec2 centreOf(engine::Node* node) {
        const engine::Size s = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    }
    MapLevelWindow* window() const { return findOpenWindow<MapLevelWindow>(); }
    MapLevelButton* button(int level) const {
        return dynamic_cast<MapLevelButton*>(
            map_->getWorld(1)->getTileMap()->getChildByName("level_" + std::to_string(level)));
    }
    /// True when the card can go onto a foundation now.
    bool fitsAFoundation(const Card* c) const {
        const int suit = c->getCode() / 100, rank = c->getCode() % 100;
        for (int id = PILE_ID_FOUNDATION_1; id <= PILE_ID_FOUNDATION_4; ++id) {
            const Card* top = table_->getPile(id)->getTopCard();
            if (!top ? rank == 1 : (top->getCode() / 100 == suit && top->getCode() % 100 == rank - 1))
                return true;
        }
        return false;
    }
    /// One player's turn by touch: a top card that fits a foundation, else a draw from the stock.
    void playOneTurn() {
        std::vector<int> sources = {PILE_ID_WASTE};
        for (int id = PILE_ID_TABLEAU_1; id <= PILE_ID_TABLEAU_7; ++id) sources.push_back(id);
        for (int id : sources) {
            Card* top = table_->getPile(id)->getTopCard();
            if (top && top->isFaceUp() && fitsAFoundation(top)) {
                tapCard(top->getCode());
                return;
            }
        }
        tapStock();
    }
};

TEST_F(LevelRoadTest, FromTheMapThroughAWonGameBackToTheMap) {
    ASSERT_TRUE(map_->getOpenMap());
    ASSERT_FALSE(table_->isVisible());
    MapLevelButton* level1 = button(1);
    ASSERT_TRUE(level1);
    ASSERT_FALSE(level1->isWon());

    // The map: a swipe that stays on page 1, then a tap on level 1.
    const engine::Vec2 onMap(360, map_->getMapBottom() + 100);
    drag(onMap, onMap + engine::Vec2(200, 0), 0.3f);
    advance(1.0f);
    EXPECT_EQ(map_->getCurPage(), 1u);
    tap(centreOf(level1));
    advance(1.0f);
    MapLevelWindow* w = window();
    ASSERT_TRUE(w);
    EXPECT_FALSE(map_->getOpenMap());

    // Start: a life is spent, the window closes and the level is dealt under the lowered map.
    tap(centreOf(w->getStartButton()));
    EXPECT_FLOAT_EQ(UserInfoManager::getInstance()->getEnergyValue(), 9);
    advance(3.0f);
    EXPECT_FALSE(window());
    EXPECT_TRUE(table_->isVisible());
    ASSERT_EQ(state(), FSM_STATE_STABLE);
    EXPECT_EQ(table_->getCurrentLevelConfig().level, 1);
    EXPECT_TRUE(map_->getWorld(1)->getMapFall());
    EXPECT_FALSE(map_->getWorld(1)->getTileMap()->isVisible());

    // The game, by taps only; the completion offer that comes up near the end is accepted by a tap.
    bool offered = false;
    for (int turn = 0; turn < 200 && state() != FSM_STATE_GAME_WIN; ++turn) {
        if (findOpenWindow<AutoCompleteWindow>()) {
            ASSERT_TRUE(acceptAutoComplete());
            offered = true;
            continue;
        }
        if (state() == FSM_STATE_STABLE) {
            playOneTurn();
        } else {
            advance(0.5f);
        }
    }
    EXPECT_TRUE(offered);
    advance(2.0f);
    ASSERT_EQ(state(), FSM_STATE_GAME_WIN);
    LevelResult result;
    result.level = 1;
    ASSERT_TRUE(LevelManager::getInstance()->getLevelResult(result));
    EXPECT_TRUE(result.win);
    ASSERT_GE(result.stars, 1);

    // The settlement: its back button sends the water to the pool and returns to the map.
    advance(2.0f);
    SettlementWindow* settlement = nullptr;
    for (const auto& child : scene()->getChildren())
        if (auto* s = dynamic_cast<SettlementWindow*>(child.get())) settlement = s;
    ASSERT_TRUE(settlement);
    EXPECT_EQ(settlement->getLevel(), 1);
    EXPECT_EQ(settlement->getWater(), result.stars)
        << "a first win brings its stars to the locked next desert";
    EXPECT_FLOAT_EQ(UserInfoManager::getInstance()->getEnergyValue(), 10)
        << "the life comes back with the win";
    tap(centreOf(settlement->getBackButton()));
    advance(6.0f);
    EXPECT_TRUE(level1->isWon());
    EXPECT_TRUE(level1->getBelt()->isVisible());
    ASSERT_TRUE(map_->getWorld(1)->getPoolInfo(0));
    EXPECT_EQ(map_->getWorld(1)->getPoolInfo(0)->stars, result.stars) << "the drop poured the stars";
    EXPECT_FALSE(map_->getIsWaterDrop());
    EXPECT_TRUE(map_->getOpenMap());
    EXPECT_FALSE(map_->getWorld(1)->getMapFall());
    EXPECT_TRUE(map_->getWorld(1)->getTileMap()->isVisible());
    EXPECT_FALSE(table_->isVisible());

    // And the map answers touches again: level 2's window opens, and the back key brings the map back.
    advance(1.0f);
    tap(centreOf(button(2)));
    advance(1.0f);
    ASSERT_TRUE(window());
    EXPECT_EQ(window()->getLevel(), 2u);
    key(6);
    advance(0.5f);
    EXPECT_FALSE(window());
    EXPECT_TRUE(map_->getOpenMap());
}

}  // namespace
