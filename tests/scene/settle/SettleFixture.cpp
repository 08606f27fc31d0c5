/*
 * Puts the settlement tests on one fixed world of 100 levels in four deserts, so that pool counts
 * and locks can be worked out by hand. SetUp readies the harness first, then the player's data,
 * the world catalogue and the level files. Results stored before buildPlayScene are part of the
 * map's opening state; a result stored after it stands for a win whose water the map has not
 * poured yet. openSettlement then shows that win over the running scene.
 */
#include "SettleFixture.h"

#include "UserInfoManager.h"
#include "WorldManager.h"

namespace settletest {

void SettleTest::SetUp() {
    CardTableHarness::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so the failure has to be
    // checked before going on.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(UserInfoManager::getInstance()->initialize());
    // The shipped catalogue cut to its first world, with the water of kDesertWater.
    WorldManager::getInstance()->parse(
        zvtest::shippedWorldsJson({{kDesertWater[0], kDesertWater[1], kDesertWater[2], kDesertWater[3]}}));
    ASSERT_EQ(WorldManager::getInstance()->getWorldCount(), 1);
    // Every level of the world: the four suits in rank order.
    std::vector<int> numbers;
    for (int level = 1; level <= 100; ++level) numbers.push_back(level);
    zvtest::LevelFileOptions levels;
    levels.optimalMoves = kOptimalMoves;
    writeLevels(numbers, orderedDeck(), levels);
}

// freshStart calls this in the middle of a test, so the HUD pointer is cleared before the scene it
// belongs to is taken down.
void SettleTest::TearDown() {
    hud_ = nullptr;
    CardTableHarness::TearDown();
}

void SettleTest::buildPlayScene() {
    zvtest::PlaySceneOptions start;
    start.startSeconds = 0.5f;
    CardTableHarness::buildPlayScene(start);
    hud_ = findHudLayer();
    ASSERT_TRUE(map_) << "the play scene has the real map";
    ASSERT_TRUE(hud_);
}

void SettleTest::storeWin(int level, int stars) {
    LevelManager::getInstance()->setLevelResult(LevelResult{level, 90, 100, stars, true});
}

// A desert has 25 levels: desert 2 with a count of 3 fills levels 26, 27 and 28. A count above 25
// would run on into the next desert.
void SettleTest::storeThrees(int desert, int count) {
    for (int i = 0; i < count; ++i) storeWin(25 * (desert - 1) + 1 + i, 3);
}

SettlementWindow* SettleTest::openSettlement(int level, int stars, int water, int score) {
    auto window = SettlementWindow::create(LevelResult{level, 90, score, stars, true}, water);
    EXPECT_TRUE(window);
    if (!window) return nullptr;
    scene()->addChild(window.get());
    advance(kWindowReady);
    return window.get();
}

// Deserts count from 1 here but pools from 0. A missing map, world or pool gives -1, which keeps
// "no pool" apart from an empty pool at 0.
int SettleTest::poolStars(int desert) const {
    BaseWorld* world = map_ ? map_->getWorld(1) : nullptr;
    const BaseWorld::PoolInfo* pool = world ? world->getPoolInfo(desert - 1) : nullptr;
    return pool ? pool->stars : -1;
}

}  // namespace settletest
