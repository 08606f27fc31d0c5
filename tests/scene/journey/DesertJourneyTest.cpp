// The first desert played through from a fresh data directory by touches only: each of its 25 shipped
// levels opened by its map button and won with its shipped solution, the water of every win poured
// into the desert's pool, the oasis window after the last missing level, desert 2 open, level 26's
// button opening level 26, and the overview's rows for both deserts.
#include <gtest/gtest.h>

#include "BaseWorld.h"
#include "DesertChangeOasisWindow.h"
#include "HUDComponents.h"
#include "LevelManager.h"
#include "LocaleManager.h"
#include "MapLayer.h"
#include "MapLevelButton.h"
#include "MapLevelWindow.h"
#include "OverviewLayer.h"
#include "SettlementWindow.h"
#include "UILayer.h"
#include "UserInfoManager.h"
#include "WithoutGreenTable.h"
#include "WorldManager.h"
#include "engine/io/FileUtils.h"
#include "support/CardTableHarness.h"

namespace {

using engine::Vec2;

class DesertJourneyTest : public zvtest::CardTableHarness {
protected:
    void SetUp() override {
        CardTableHarness::SetUp();
        if (HasFatalFailure()) return;
        // The tutorials are marked shown (the first-run journey answers them); the store is otherwise
        // fresh, and the shipped level pack is read from the resources.
        ASSERT_TRUE(UserInfoManager::getInstance()->initialize());
        WorldManager::getInstance()->parse(
            engine::FileUtils::getInstance()->getStringFromFile("res/map/worlds/worlds.json"));
        ASSERT_GT(WorldManager::getInstance()->getWorldCount(), 0);
        desert1Water_ = WorldManager::getInstance()->getWater(1);
        ASSERT_GT(desert1Water_, 0);
        ASSERT_LE(desert1Water_, 3 * LevelManager::LEVELS_PER_DESERT) << "three trees a level fill the pool";
    }

    static Vec2 centreOf(engine::Node* node) {
        const engine::Size s = node->getContentSize();
        return node->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
    }
    MapLevelButton* levelButton(int level) const {
        return dynamic_cast<MapLevelButton*>(
            map_->getWorld(1)->getTileMap()->getChildByName("level_" + std::to_string(level)));
    }
    /// The trees poured into desert 1's pool, or -1 once the pool is gone.
    int poolStars() const {
        const BaseWorld::PoolInfo* pool = map_->getWorld(1)->getPoolInfo(0);
        return pool ? pool->stars : -1;
    }
    /// Steps frames until `done` holds, at most `limit` seconds; true when it held.
    template <class F>
    bool waitFor(F done, float limit) {
        for (float t = 0; t < limit && !done(); t += 1.f / 60) step();
        return done();
    }
    /// Taps the level's map button and waits for its level window, ready to answer.
    MapLevelWindow* openLevelWindow(int level) {
        MapLevelButton* button = levelButton(level);
        EXPECT_TRUE(button);
        if (!button) return nullptr;
        tap(centreOf(button));
        MapLevelWindow* window = nullptr;
        waitFor([&] { return (window = findOpenWindow<MapLevelWindow>()) != nullptr; }, 2.0f);
        if (window) advance(kWindowReadySeconds);
        return window;
    }
    /// Trees desert 1's pool needs before desert 2 opens.
    int desert1Water_ = 0;
};

TEST_F(DesertJourneyTest, TheFirstDesertPlayedThroughOpensTheSecond) {
    zvtest::PlaySceneOptions start;
    start.gameTimeClock = true;  // a card ignores a second touch within 200 ms of wall-clock time
    buildPlayScene(start);
    ASSERT_TRUE(map_);
    advance(1.0f);
    ASSERT_TRUE(LevelManager::getInstance()->isLock(2));
    const float lives = UserInfoManager::getInstance()->getEnergyValue();
    ASSERT_GT(lives, 0);
    int pool = poolStars();
    EXPECT_EQ(pool, 0);
    int filledAt = 0;

    for (int level = 1; level <= LevelManager::LEVELS_PER_DESERT; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        zvtest::ShippedLevel shipped;
        ASSERT_TRUE(zvtest::readShippedLevel(level, shipped));
        std::vector<zvtest::SolutionStep> steps;
        ASSERT_TRUE(zvtest::parseSolution(shipped.solution, steps));

        const bool locked = LevelManager::getInstance()->isLock(2);
        // The map's button, then start in the level window.
        MapLevelWindow* window = openLevelWindow(level);
        ASSERT_TRUE(window);
        ASSERT_EQ(window->getLevel(), static_cast<unsigned>(level));
        tapCentre(window->getStartButton());
        ASSERT_TRUE(waitFor([this] { return state() == FSM_STATE_STABLE; }, 5.0f)) << "the deal ends";

        playSolution(steps);
        ASSERT_EQ(state(), FSM_STATE_GAME_WIN);

        // The settlement: a minimal game earns every tree, and every tree is water for the pool until
        // the pool is full and desert 2 open.
        // (The window of the win that grew the magic tree may still wait hidden in the scene.)
        auto settlementOf = [this](int won) -> SettlementWindow* {
            for (SettlementWindow* w : childrenOf<SettlementWindow>())
                if (w->getLevel() == won && !w->isHidden() && !w->isClosing()) return w;
            return nullptr;
        };
        SettlementWindow* settlement = nullptr;
        ASSERT_TRUE(waitFor([&] { return (settlement = settlementOf(level)) != nullptr; }, 10));
        advance(kWindowReadySeconds);
        EXPECT_EQ(settlement->getStars(), 3);
        LevelResult stored;
        stored.level = level;
        ASSERT_TRUE(LevelManager::getInstance()->getLevelResult(stored));
        EXPECT_TRUE(stored.win);
        EXPECT_EQ(UserInfoManager::getInstance()->getEnergyValue(), lives) << "the win gave the life back";
        const int water = settlement->getWater();
        EXPECT_EQ(water, locked ? 3 : 0);
        engine::RefPtr<SettlementWindow> keep(settlement);
        tapCentre(settlement->getBackButton());
        if (level == LevelManager::LEVELS_PER_DESERT) {
            // The desert's last missing level: the oasis window follows the drop.
            ASSERT_TRUE(waitFor([this] { return findOpenWindow<DesertChangeOasisWindow>() != nullptr; }, 10));
            EXPECT_FALSE(map_->getIsWaterDrop());
            continue;
        }
        // The window removes itself after the drop; the water that grows the magic tree leaves it hidden
        // for the tree's tip.
        ASSERT_TRUE(waitFor(
            [&] { return (!inScene(settlement) || settlement->isHidden()) && !map_->getIsWaterDrop(); }, 10));
        advance(4.0f);
        EXPECT_FALSE(findOpenWindow<DesertChangeOasisWindow>()) << "levels of the desert are missing";
        if (locked && pool + water < desert1Water_) {
            EXPECT_EQ(poolStars(), pool + water) << "the pool rises by the win's water";
            EXPECT_TRUE(LevelManager::getInstance()->isLock(2)) << "the pool is not full yet";
            pool = poolStars();
        } else {
            EXPECT_EQ(poolStars(), -1) << "a full pool is gone";
            EXPECT_FALSE(LevelManager::getInstance()->isLock(2)) << "the full pool opened desert 2";
            if (locked) {
                EXPECT_EQ(level, (desert1Water_ + 2) / 3) << "the win that filled it";
                filledAt = level;
            }
        }
        EXPECT_FALSE(findOpenWindow<MapLevelWindow>()) << "back opens no level by itself";
    }

    // The pool filled on the way; after the desert's last missing level the oasis window shows.
    EXPECT_GT(filledAt, 0);
    EXPECT_FALSE(LevelManager::getInstance()->isLock(2));
    auto* oasis = findOpenWindow<DesertChangeOasisWindow>();
    ASSERT_TRUE(oasis);
    EXPECT_EQ(oasis->getTextLabel()->getString(),
              LocaleManager::getInstance()->getText("label_congratulation"));
    BaseWorld* world = map_->getWorld(1);
    EXPECT_FALSE(world->getGreenswardState(1));
    advance(kWindowReadySeconds);
    tapCentre(oasis->getButton(DesertChangeOasisWindow::BACK));
    advance(6.0f);
    EXPECT_TRUE(world->getGreenswardState(1)) << "the desert turned green";
    EXPECT_FALSE(findOpenWindow<DesertChangeOasisWindow>());
    EXPECT_FALSE(findOpenWindow<MapLevelWindow>()) << "back opens no level by itself";
    EXPECT_EQ(map_->getCurProgress(), 1u) << "desert 2 waits for the player to unlock it";

    // A tap on the big tree of the full pool unlocks desert 2 and turns the map to its page; level 26's
    // button opens level 26.
    tap(map_->convertToWorldSpace(Vec2(585, map_->getMapBottom() + 550)));
    advance(4.0f);
    EXPECT_EQ(map_->getCurProgress(), 2u) << "the map's progress reaches desert 2";
    EXPECT_EQ(map_->getCurPage(), 2u);
    MapLevelWindow* next = openLevelWindow(LevelManager::LEVELS_PER_DESERT + 1);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->getLevel(), 26u);

    // The overview: desert 2 to play first, desert 1 saved with three trees on all its levels.
    UILayer* hud = findHudLayer();
    ASSERT_TRUE(hud && hud->getMapUIRight() && hud->getMapUIRight()->getOverview());
    OverviewLayer* overview = hud->getMapUIRight()->getOverview();
    const auto& rows = overview->getTable()->getRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].desert, 2);
    EXPECT_EQ(rows[0].title, "26-50");
    EXPECT_EQ(rows[0].unplayed, 25);
    EXPECT_EQ(rows[0].threeStars + rows[0].twoStars + rows[0].oneStar, 0);
    EXPECT_EQ(rows[1].desert, 1);
    EXPECT_EQ(rows[1].title, "1-25");
    EXPECT_EQ(rows[1].unplayed, 0);
    EXPECT_EQ(rows[1].threeStars, 25);
    EXPECT_EQ(rows[1].twoStars + rows[1].oneStar, 0);
    EXPECT_EQ(overview->getTable()->getGreenLandNum(), 1);
    EXPECT_EQ(overview->getSavedLabel()->getString(),
              LocaleManager::getInstance()->getTextWithArgs("have_saved_desert_num_1", 1, 2));
}

}  // namespace
