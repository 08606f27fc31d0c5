// The road of one level in the play scene, by touches only: the map, the level window, start, the deal,
// the game played by taps until it is won, the settlement, and back on the map with the water in the
// pool and the level's button showing its tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../../unit/map/MapTestSupport.h"
#include "AudioCues.h"
#include "AutoCompleteWindow.h"
#include "CardsLayer.h"
#include "CustomShadersManager.h"
#include "GamePlayScene.h"
#include "LocaleManager.h"
#include "MapLayer.h"
#include "MapLevelButton.h"
#include "MapLevelWindow.h"
#include "SettlementWindow.h"
#include "UserInfoManager.h"
#include "engine/app/Director.h"
#include "engine/util/WallClock.h"
#include "engine/render/Renderer.h"

namespace {

using maptest::MapTestBase;

/// A deal won by taps and draws: the columns hold low cards in the order the foundations want them,
/// and the stock, drawn one by one, brings the rest in order.
std::vector<int> getTapDeal() {
    std::vector<int> deal = {206, 108, 107, 10,  9,   8,   304, 303, 302, 301, 205, 204, 203, 202,
                             201, 106, 105, 104, 103, 102, 101, 7,   6,   5,   4,   3,   2,   1};
    std::vector<int> draws;
    for (int r = 5; r <= 13; ++r) draws.push_back(300 + r);
    for (int r = 7; r <= 13; ++r) draws.push_back(200 + r);
    for (int r = 9; r <= 13; ++r) draws.push_back(100 + r);
    for (int r = 11; r <= 13; ++r) draws.push_back(r);
    deal.insert(deal.end(), draws.rbegin(), draws.rend());
    return deal;
}

class LevelRoadTest : public MapTestBase {
protected:
    void SetUp() override {
        MapTestBase::SetUp();
        renderer_ = engine::Renderer::createNull();
        renderer_->attachToDirector();
        engine::WallClock::setMilliseconds(1'700'000'000'000);
        CustomShadersManager::getInstance()->initialize();
        LocaleManager::getInstance()->initialize();
        setWorlds({{20, 20, 20, 20}, {20, 20, 20, 20}});
        writeLevel(1, getTapDeal());
        UserInfoManager::getInstance()->setEnergyValue(10);
        auto scene = GamePlayScene::create();
        ASSERT_TRUE(scene);
        // The wall clock follows the simulated frames, so the card table's millisecond rules run on game
        // time.
        auto clock = engine::Node::create();
        clock->schedule(
            [carry = 0.0](float dt) mutable {
                carry += dt * 1000.0;
                const auto whole = static_cast<int64_t>(carry);
                carry -= static_cast<double>(whole);
                engine::WallClock::advanceMilliseconds(whole);
            },
            "wall_clock");
        scene->addChild(clock.get());
        engine::Director::getInstance()->replaceScene(scene.get());
        step();
        map_ = dynamic_cast<MapLayer*>(this->scene()->getChildByName("MapLayer"));
        table_ = dynamic_cast<CardsLayer*>(this->scene()->getChildByName("CardsLayer"));
        ASSERT_TRUE(map_);
        ASSERT_TRUE(table_);
    }
    void TearDown() override {
        map_ = nullptr;
        table_ = nullptr;
        MapTestBase::TearDown();
        renderer_->detachFromDirector();
        renderer_.reset();
    }
    void writeLevel(int level, const std::vector<int>& deal) {
        std::ostringstream json;
        json << "{\"levelConfigs\":{\"level" << level << "\":{\"gid\":1,\"rev\":1,\"optimalMoves\":80,"
             << "\"stars\":[1.2,1.5],\"cards\":[";
        for (size_t i = 0; i < deal.size(); ++i) json << (i ? "," : "") << "\"" << deal[i] << "\"";
        json << "]}}}";
        std::filesystem::create_directories(dataDir() + "level");
        std::ofstream(dataDir() + "level/level1.json") << json.str();
    }
    static engine::Vec2 centreOf(engine::Node* node) {
        const engine::Size s = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    }
    MapLevelWindow* window() const {
        for (const auto& child : scene()->getChildren())
            if (auto* w = dynamic_cast<MapLevelWindow*>(child.get()); w && !w->isClosing()) return w;
        return nullptr;
    }
    MapLevelButton* button(int level) const {
        return dynamic_cast<MapLevelButton*>(
            map_->getWorld(1)->getTileMap()->getChildByName("level_" + std::to_string(level)));
    }
    int state() const { return table_->getFSM()->getCurrentState(); }
    /// The visible part of a card: its centre when it is on top, its uncovered strip otherwise.
    engine::Vec2 touchPoint(Card* c) const {
        engine::Vec2 at = c->getParent()->convertToWorldSpace(c->getPosition());
        Pile* p = table_->getPile(c->getPileID());
        if (Pile::PileID2PileType(c->getPileID()) == PILE_TYPE_TABLEAU && p->getTopCard() != c) at.y += 45;
        return at;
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
                tap(touchPoint(top));
                advance(0.8f);
                return;
            }
        }
        Pile* stock = table_->getPile(PILE_ID_STOCK);
        tap(stock->getTopCard() ? touchPoint(stock->getTopCard()) : stock->getCardsProperWorldPosition());
        advance(0.8f);
    }

    std::unique_ptr<engine::Renderer> renderer_;
    MapLayer* map_ = nullptr;
    CardsLayer* table_ = nullptr;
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
