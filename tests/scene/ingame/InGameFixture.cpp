/*
 * Takes the in-game window tests from stored data to a dealt game. Set-up writes the levels and
 * lives before a scene exists, buildPlayScene() then finds the HUD layer, and startLevel() needs
 * the map that comes with that scene. The input helpers send a tap or key and run frames so that
 * its effect can be checked.
 */
#include "InGameFixture.h"

#include "UserInfoManager.h"
#include "engine/util/WallClock.h"

namespace ingametest {

void InGameTest::SetUp() {
    CardTableHarness::SetUp();
    if (HasFatalFailure()) return;
    // The four suits in rank order, dealt as they come.
    writeLevels({1, 25, 26, 100}, orderedDeck());
    storeLives(5);
}

void InGameTest::TearDown() {
    hud_ = nullptr;
    CardTableHarness::TearDown();
}

void InGameTest::buildPlayScene() {
    zvtest::PlaySceneOptions start;
    start.gameTimeClock = true;
    CardTableHarness::buildPlayScene(start);
    hud_ = findHudLayer();
    ASSERT_TRUE(hud_);
    ASSERT_TRUE(map_);
}

void InGameTest::startLevel(int level, int rule) {
    setScoringRule(rule);
    // Only an open map is lowered, so a test can start another level while the map is already
    // down.
    if (map_->getOpenMap()) map_->closeTileMap();
    dealLevel(level, 3.0f);
}

void InGameTest::drawFromStock() {
    ASSERT_TRUE(pile(PILE_ID_STOCK)->getTopCard());
    tapStock();
}

void InGameTest::storeLives(int lives) {
    auto* user = UserInfoManager::getInstance();
    user->setItem(UserInfoManager::KEY_ENERGY, std::to_string(lives));
    user->setItem(UserInfoManager::KEY_ENERGY_TIME, std::to_string(engine::WallClock::nowSeconds()));
}

int InGameTest::getLives() { return UserInfoManager::getInstance()->getCurrEnergyCount(); }

void InGameTest::press(UIComponentButton* button, float seconds) {
    // A null button fails the test but returns only from this helper; the calling test runs on.
    ASSERT_TRUE(button);
    tapCentre(button);
    advance(seconds);
}

void InGameTest::backKey(float seconds) {
    key(6);
    advance(seconds);
}

}  // namespace ingametest
