// The map layer: where it opens, swiping and its resistance, the worlds kept alive, level buttons and
// the level window, unlocking by the big tree, the water drop, clouds and the refresh event.
#include <gtest/gtest.h>

#include "AppExitConfirmWindow.h"
#include "AudioCues.h"
#include "LifeInsufficientWindow.h"
#include "MapSceneFixture.h"
#include "PopupMessage.h"
#include "UserInfoManager.h"
#include "engine/app/AsyncTaskPool.h"
#include "engine/event/EventDispatcher.h"

namespace {

using maptest::MapSceneTest;

// Tests store levels, stars or lives first, then call createMap(), which reads them; touches,
// direct calls and custom events follow, with step() or advance() letting slides and animations
// run. A desert is one page 720 wide with 25 levels, and four deserts make a world.
class MapLayerTest : public MapSceneTest {
protected:
    /// A point on the map away from the big tree.
    engine::Vec2 onMap(float x) const { return engine::Vec2(x, map_->getMapBottom() + 120); }
    // A frame may hand new work to the pool, so waiting and stepping take turns. The 30 frames
    // also leave time for textures that are freed one frame at a time.
    void finishBackgroundWork() {
        for (int i = 0; i < 30; ++i) {
            engine::AsyncTaskPool::getInstance()->waitIdle();
            step();
        }
    }
    // Ids 0 and 4 lie just outside the three worlds of the fixture, so a world wrongly made past
    // either end would appear in the list.
    std::vector<int> loadedWorlds() const {
        std::vector<int> ids;
        for (int id = 0; id <= 4; ++id)
            if (map_->getWorld(id)) ids.push_back(id);
        return ids;
    }
};

TEST_F(MapLayerTest, OpensOnTheProgressOfTheHighestLevelPlayed) {
    struct Case {
        const char* what;
        int highest;
        bool wonDesertOne;
        unsigned progress, page, world;
    };
    // Progress counts the open deserts, page is where the map opens, and the two can differ: with
    // level 25 played and desert 1 won the map opens on page 2 while progress is still 1. Level
    // 101 is the first of desert 5, (101 - 1) / 25 + 1 = 5, and page 5 is in world (5 - 1) / 4 + 1
    // = 2.
    const Case cases[] = {
        {"nothing played", 0, false, 1, 1, 1},
        {"desert 1 won through, desert 2 still locked", 25, true, 1, 2, 1},
        {"level 30 with desert 3 locked", 30, false, 2, 2, 1},
        {"level 101", 101, false, 5, 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelManager::getInstance()->reset();
        LevelManager::getInstance()->initialize();
        // Desert 1 needs 80 stars here instead of the fixture's 20, so that winning it does not
        // also open desert 2. This comes before createMap(), since a new map works out its
        // progress from it.
        setWorlds({{80, 20, 20, 20}, {20, 20, 20, 20}, {20, 20, 20, 20}});
        if (c.wonDesertOne) winDesert(1);
        LevelManager::getInstance()->setPlayedMaxLevel(c.highest);
        MapLayer* map = createMap();
        ASSERT_TRUE(map);
        EXPECT_EQ(map->getCurProgress(), c.progress);
        EXPECT_EQ(map->getCurPage(), c.page);
        EXPECT_EQ(map->getCurWorld(), c.world);
        EXPECT_FLOAT_EQ(map->getWorldContainer()->getPositionX(), -720.f * static_cast<float>(c.page - 1));
        EXPECT_TRUE(map->getOpenMap());
        EXPECT_EQ(scene()->getChildByName("MapLayer"), map);
        // The page after the progress page is covered by the first lock, the one after by the second.
        ASSERT_TRUE(map->getLockMask(1));
        // Page p starts at 720 * (p - 1), so progress 2 puts the mask 45 units into page 3, at
        // 1485, and the second lock in the middle of page 4, at 2520.
        EXPECT_FLOAT_EQ(map->getLockMask(1)->getPositionX(), 720.f * static_cast<float>(c.progress) + 45);
        EXPECT_FLOAT_EQ(map->getLockNode(2)->getPositionX(),
                        720.f * static_cast<float>(c.progress + 1) + 360);
        map->removeFromParent();
        scene()->removeChildByName("UILayer");
    }
}

TEST_F(MapLayerTest, KeepsTheCurrentWorldAndItsNeighboursOnly) {
    LevelManager::getInstance()->setPlayedMaxLevel(101);
    ASSERT_TRUE(createMap());
    EXPECT_EQ(loadedWorlds(), (std::vector<int>{1, 2, 3}));
    for (int id : {1, 2, 3}) {
        EXPECT_FLOAT_EQ(map_->getWorld(id)->getPositionX(), 2880.f * static_cast<float>(id - 1));
        // World 1 gets 3 and world 3 gets 1, so an earlier world lies above the one after it.
        EXPECT_EQ(map_->getWorld(id)->getLocalZOrder(), 3 - id + 1);
    }
    auto* textures = engine::TextureCache::getInstance();
    ASSERT_TRUE(textures->getTextureForKey("res/map/worlds/world3/down.png"));
    // From page 5 back to page 4: world 1 becomes current, world 3 goes, and no world 0 is asked for.
    swipe(onMap(200), 400, 0);
    finishBackgroundWork();
    advance(2.0f);
    // Its pictures are freed a frame at a time once nothing shows them; pictures all worlds share stay.
    EXPECT_FALSE(textures->getTextureForKey("res/map/worlds/world3/down.png"));
    EXPECT_FALSE(textures->getTextureForKey("res/map/worlds/world3/green.png"));
    EXPECT_TRUE(textures->getTextureForKey("res/map/worlds/world2/down.png"));
    EXPECT_TRUE(textures->getTextureForKey("res/map/worlds/public/base_desert.png"));
    EXPECT_EQ(map_->getCurPage(), 4u);
    EXPECT_EQ(map_->getCurWorld(), 1u);
    EXPECT_EQ(map_->getPreWorld(), 1u);
    EXPECT_EQ(loadedWorlds(), (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(map_->getWorldContainer()->getPositionX(), -2160);
    // The world left behind rests as its own first page does.
    EXPECT_EQ(map_->getWorld(2)->getFarBand()->getParent()->getParent()->getTag(), 2);
}

TEST_F(MapLayerTest, SwipesTurnThePageByTheirLastMoveOrTheirLength) {
    // Level 30 played and desert 2's pool full: pages 1 to 3 are open, the map rests on page 2.
    LevelManager::getInstance()->setPlayedMaxLevel(30);
    giveStars(2, 20);
    ASSERT_TRUE(createMap());
    ASSERT_EQ(map_->getCurProgress(), 3u);
    struct Case {
        float from, distance, endDelta;
        unsigned page;
    };
    // When the finger rests before it lifts, 200 units are too short to turn the page and 400 are
    // enough; a last move of 3 turns it either way. For {560, -200, -3} the finger moves 197 to
    // the left in 19 steps and lifts 3 further on, which gives page 3.
    const Case cases[] = {
        {560, -200, -3, 3}, {560, -200, 0, 2}, {560, -400, 0, 3}, {560, -400, -3, 3},
        {160, 200, 3, 1},   {160, 200, 0, 2},  {160, 400, 0, 1},  {160, 10, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.distance) + " ending with " + std::to_string(c.endDelta));
        // Each case starts again from page 2; level 0 opens no level window.
        map_->skipLevel(2, 0);
        swipe(onMap(c.from), c.distance, c.endDelta);
        advance(1.0f);
        EXPECT_EQ(map_->getCurPage(), c.page);
        EXPECT_FLOAT_EQ(map_->getWorldContainer()->getPositionX(), -720.f * static_cast<float>(c.page - 1));
        EXPECT_FALSE(map_->getTouchState());
    }
}

TEST_F(MapLayerTest, EdgesResistAtAThirdOfTheFingerAndStopAt630) {
    ASSERT_TRUE(createMap());
    touchDown(onMap(100));
    for (int i = 1; i <= 30; ++i) {
        step();
        touchMove(onMap(100 + 10.f * static_cast<float>(i)));
    }
    EXPECT_NEAR(map_->getWorldContainer()->getPositionX(), 100, 1e-3) << "300 units of finger, 100 of map";
    // Another 3000 units of finger would add 1000 at a third, but the strip stops at 630. No frame
    // is stepped, so the strip follows the touches themselves.
    for (int i = 1; i <= 300; ++i) touchMove(onMap(400 + 10.f * static_cast<float>(i)));
    EXPECT_FLOAT_EQ(map_->getWorldContainer()->getPositionX(), 630);
    touchUp(onMap(3400));
    advance(1.0f);
    EXPECT_EQ(map_->getCurPage(), 1u);
    EXPECT_FLOAT_EQ(map_->getWorldContainer()->getPositionX(), 0) << "and it springs back";

    // The locked page after the progress page can be looked at, but the strip resists past it.
    swipe(onMap(600), -300, -3);
    advance(1.0f);
    ASSERT_EQ(map_->getCurPage(), 2u);
    // From page 2 at -720 the 300 units to the left count as 100 and give -820. The finger lifts 3
    // units further left, which turns an open page, but with progress 1 page 2 is the last that
    // may be looked at.
    touchDown(onMap(600));
    for (int i = 1; i <= 30; ++i) {
        step();
        touchMove(onMap(600 - 10.f * static_cast<float>(i)));
    }
    EXPECT_NEAR(map_->getWorldContainer()->getPositionX(), -720 - 100, 1e-3);
    touchUp(onMap(297));
    advance(1.0f);
    EXPECT_EQ(map_->getCurPage(), 2u);
    EXPECT_FLOAT_EQ(map_->getWorldContainer()->getPositionX(), -720);
}

TEST_F(MapLayerTest, TappingALevelOpensItsWindowAndBackRaisesTheMap) {
    UserInfoManager::getInstance()->setEnergyValue(10);  // with no lives the tap would open the lives window
    ASSERT_TRUE(createMap());
    MapLevelButton* level1 = button(1);
    ASSERT_TRUE(level1);
    const engine::Vec2 at = centreOf(level1);

    // A drag that starts on the button opens nothing.
    touchDown(at);
    step();
    touchMove(at + engine::Vec2(0, 20));
    step();
    touchUp(at + engine::Vec2(0, 20));
    step();
    EXPECT_FALSE(window());
    EXPECT_TRUE(map_->getOpenMap());

    // Cleared so that countSound() sees only the sounds of this tap.
    engine::AudioEngine::clearRecordedCalls();
    tap(at);
    step();
    MapLevelWindow* w = window();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->getLevel(), 1u);
    EXPECT_EQ(map_->getClickLev(), 1u);
    EXPECT_TRUE(map_->getOpenLevWindow());
    EXPECT_FALSE(map_->getOpenMap());
    EXPECT_EQ(countSound(AudioCues::OPEN_CLOSE_TAP), 1);
    // By 2.1 s the map has come down: the tile map of world 1 and the whole neighbouring world are
    // hidden, and both must be shown again after the return.
    advance(2.1f);
    BaseWorld* world = map_->getWorld(1);
    EXPECT_TRUE(world->getMapFall());
    EXPECT_FALSE(world->getTileMap()->isVisible());
    EXPECT_FALSE(map_->getWorld(2)->isVisible());

    // Touches on the lowered map reach nothing.
    tap(at);
    step();
    EXPECT_EQ(countInScene<MapLevelWindow>(), 1);

    tap(centreOf(w->getBackButton()));
    // After 0.5 s the map already counts as open and the HUD has been called, but the worlds are
    // still rising. After 1.6 s more, 2.1 s in all, touches are taken again.
    advance(0.5f);
    EXPECT_FALSE(window());
    EXPECT_TRUE(map_->getOpenMap());
    EXPECT_FALSE(map_->isTouchEnabled()) << "touches wait until the worlds are up";
    EXPECT_EQ(hud_->count("showMapUI"), 1);
    EXPECT_EQ(hud_->count("createLevOrderTutorial"), 1);
    ASSERT_TRUE(AudioManager::getInstance()->getMusicTrack(AudioCues::MAP_MUSIC));
    EXPECT_TRUE(AudioManager::getInstance()->getMusicTrack(AudioCues::MAP_MUSIC)->wanted);
    advance(1.6f);
    EXPECT_TRUE(map_->isTouchEnabled());
    EXPECT_FALSE(world->getMapFall());
    EXPECT_TRUE(world->getTileMap()->isVisible());
    EXPECT_TRUE(map_->getWorld(2)->isVisible());
}

TEST_F(MapLayerTest, WithoutLivesTheLevelWindowOpensUnderTheLivesWindowAndStartWaits) {
    UserInfoManager::getInstance()->setEnergyValue(0);
    ASSERT_TRUE(createMap());
    tap(centreOf(button(1)));
    advance(1.0f);
    MapLevelWindow* w = window();
    ASSERT_TRUE(w);
    EXPECT_EQ(countInScene<LifeInsufficientWindow>(), 1);
    // The lives window is newer, so it is on top.
    for (auto it = scene()->getChildren().rbegin(); it != scene()->getChildren().rend(); ++it) {
        // Children are walked from the topmost down and the walk ends at the lives window, so
        // meeting the level window first means that it lies above.
        if (dynamic_cast<LifeInsufficientWindow*>(it->get())) break;
        EXPECT_FALSE(dynamic_cast<MapLevelWindow*>(it->get()))
            << "the level window lies above the lives window";
    }
    // Called directly, since the lives window lies over the level window. With no lives it must
    // neither close the window nor take a life, only open a second lives window.
    w->startButtonCallback();
    step();
    EXPECT_EQ(window(), w) << "start waits for a life";
    EXPECT_EQ(countInScene<LifeInsufficientWindow>(), 2) << "and asks for lives again";
    EXPECT_FLOAT_EQ(UserInfoManager::getInstance()->getEnergyValue(), 0);
}

TEST_F(MapLayerTest, TheBackKeyOnTheMapAsksWhetherToLeave) {
    ASSERT_TRUE(createMap());
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        UIGo2ParentBase::EVENT_GO2PARENT);
    step();
    engine::Node* ask = scene()->getChildByName(AppExitConfirmWindow::NODE_NAME);
    ASSERT_TRUE(dynamic_cast<AppExitConfirmWindow*>(ask));
    // With a level window open, the back key belongs to that window and the map stays quiet.
    ask->removeFromParent();
    map_->startMapWindow(3);
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        UIGo2ParentBase::EVENT_GO2PARENT);
    step();
    EXPECT_FALSE(scene()->getChildByName(AppExitConfirmWindow::NODE_NAME));
    // window() passes over windows that are closing, so this holds as soon as the level window has
    // begun to close.
    EXPECT_FALSE(window());
}

TEST_F(MapLayerTest, ButtonsOfALockedDesertRefuseTaps) {
    // The map opens on page 2 because desert 1 is won, yet desert 2 stays locked, as the 80 stars
    // are not reached. Level 26 is the first of page 2, so its button is on screen but must open
    // nothing.
    setWorlds({{80, 20, 20, 20}, {20, 20, 20, 20}, {20, 20, 20, 20}});
    winDesert(1);
    ASSERT_TRUE(createMap());
    ASSERT_EQ(map_->getCurPage(), 2u);
    ASSERT_EQ(map_->getCurProgress(), 1u);
    tap(centreOf(button(26)));
    step();
    EXPECT_FALSE(window());
    EXPECT_TRUE(map_->getOpenMap());
    EXPECT_EQ(button(26)->getSelection(), MapLevelButton::SELECTION_NONE);
}

TEST_F(MapLayerTest, TappingTheFullTreeUnlocksTheNextDesert) {
    giveStars(1, 19);
    ASSERT_TRUE(createMap());
    ASSERT_EQ(map_->getCurProgress(), 1u);
    const engine::Vec2 tree(585, map_->getMapBottom() + 550);
    tap(tree);
    advance(0.5f);
    EXPECT_EQ(map_->getCurPage(), 1u) << "the pool is not full yet";

    giveStars(1, 20);  // one more star won, stored while the map stays as it was
    // Kept to show that the locks move up: after the unlock this node is lock 1, and lock 2 then
    // stands on page 4, at 2520.
    engine::Node* oldSecond = map_->getLockNode(2);
    engine::AudioEngine::clearRecordedCalls();
    tap(tree);
    // The page changes when the slide starts, the progress only after the lock has opened, so in
    // between the map shows page 2 with progress 1.
    EXPECT_EQ(map_->getCurPage(), 2u);
    EXPECT_EQ(map_->getCurProgress(), 1u);
    // The slide takes 0.4 + 0.23 s, then the lock opens; 2.1 s later the progress moves on.
    advance(2.8f);
    EXPECT_EQ(countSound(AudioCues::UNLOCK_NEW_MAP), 1);
    EXPECT_EQ(map_->getCurProgress(), 1u);
    advance(0.5f);
    EXPECT_EQ(map_->getCurProgress(), 2u);
    EXPECT_FLOAT_EQ(map_->getWorldContainer()->getPositionX(), -720);
    EXPECT_EQ(map_->getLockNode(1), oldSecond);
    ASSERT_TRUE(map_->getLockNode(2));
    EXPECT_FLOAT_EQ(map_->getLockNode(2)->getPositionX(), 720 * 3 + 360);
    EXPECT_EQ(hud_->count("updateRightData 2"), 1);
}

TEST_F(MapLayerTest, NextPageRefusesALockedDesertWithAMessage) {
    ASSERT_TRUE(createMap());
    // nextPage() writes the duration through a reference; starting from -1 shows that a refusal
    // sets it to 0 too.
    float duration = -1;
    EXPECT_FALSE(map_->nextPage(duration, true, true, false));
    EXPECT_FLOAT_EQ(duration, 0);
    EXPECT_EQ(countInScene<PopupMessage>(), 1);
    // Without the message the map may show the locked page, but no further.
    EXPECT_TRUE(map_->nextPage(duration, true, false, false));
    EXPECT_FLOAT_EQ(duration, 0.4f + 0.23f);
    EXPECT_EQ(map_->getCurPage(), 2u);
    advance(1.0f);
    // The result is true though nothing moves: page 2 is already the one locked page that may be
    // shown. Only the duration of 0 tells that there is no slide to wait for.
    EXPECT_TRUE(map_->nextPage(duration, true, false, false));
    EXPECT_FLOAT_EQ(duration, 0);
    EXPECT_EQ(map_->getCurPage(), 2u);
}

TEST_F(MapLayerTest, WaterDropCarriesStarsIntoThePool) {
    giveStars(1, 10);
    ASSERT_TRUE(createMap());
    engine::Vec2 at;
    ASSERT_TRUE(map_->getWaterDropPos(at));
    EXPECT_EQ(at, engine::Vec2(585, map_->getMapBottom() + 423.2f + 32.5f));
    EXPECT_FLOAT_EQ(map_->waterDropAnimation(0, true), 0);
    // The second argument chooses between pouring and only asking; both give the same 2.6 s for 3
    // stars, while 0 stars give 0.
    EXPECT_FLOAT_EQ(map_->waterDropAnimation(3, false), 1.4f + 1.2f);
    EXPECT_EQ(map_->getWorld(1)->getPoolInfo(0)->stars, 10) << "asking for the duration pours nothing";

    engine::AudioEngine::clearRecordedCalls();
    EXPECT_FLOAT_EQ(map_->waterDropAnimation(3, true), 2.6f);
    step();
    EXPECT_TRUE(map_->getWaterDropSprite()->isVisible());
    EXPECT_EQ(map_->getWaterDropSprite()->getPosition(), at);
    advance(0.5f);
    EXPECT_EQ(countSound(AudioCues::DROP), 1);
    // By about 1.3 s the drop has gone and its 3 stars are counted, 10 + 3 = 13, before the 2.6 s
    // are over.
    advance(0.8f);
    EXPECT_FALSE(map_->getWaterDropSprite()->isVisible());
    EXPECT_EQ(map_->getWorld(1)->getPoolInfo(0)->stars, 13);

    // The pool is filled while the map stands on its page: the stars are stored, updateAllLevel()
    // has the map take them in, and 5 s let the pool go.
    map_->skipLevel(4, 0);
    giveStars(4, 20);
    map_->updateAllLevel(nullptr);
    advance(5.0f);
    EXPECT_FALSE(map_->getWaterDropPos(at)) << "a full pool is gone";
    EXPECT_FLOAT_EQ(map_->waterDropAnimation(2, true), 0);
}

TEST_F(MapLayerTest, RefreshEventUpdatesButtonsProgressAndLocks) {
    ASSERT_TRUE(createMap());
    EXPECT_FALSE(button(3)->isWon());
    // The win and the stars are only stored here; the map shows them when the event arrives,
    // before any frame is stepped.
    LevelManager::getInstance()->setLevelResult(LevelResult{3, 80, 200, 3, true});
    giveStars(1, 21);
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        MapLayer::EVENT_USER_INFO_UPDATED);
    EXPECT_TRUE(button(3)->isWon());
    EXPECT_EQ(map_->getCurProgress(), 2u) << "desert 2 is open now";
    EXPECT_FLOAT_EQ(map_->getLockMask(1)->getPositionX(), 720 * 2 + 45);
    EXPECT_EQ(hud_->count("updateAllRightData"), 1);
}

TEST_F(MapLayerTest, JumpingToAPageKeepsOnlyTheWorldsAroundIt) {
    ASSERT_TRUE(createMap());
    // Page 9 is the first of world 3, (9 - 1) / 4 + 1 = 3, and there is no world 4, so only world
    // 2 stays beside it. World 1 goes within the call, with no frame stepped.
    map_->skipLevel(9, 0);
    EXPECT_EQ(loadedWorlds(), (std::vector<int>{2, 3}));
    EXPECT_EQ(map_->getCurPage(), 9u);
    EXPECT_EQ(map_->getCurWorld(), 3u);
    EXPECT_FLOAT_EQ(map_->getWorldContainer()->getPositionX(), -720 * 8);
    EXPECT_FALSE(window());
    map_->skipLevel(20, 0);
    EXPECT_EQ(map_->getCurPage(), 9u) << "a page beyond the strip is ignored";
    // A level other than 0 also opens that level's window. Page 2 is still locked here, so the
    // jump does not depend on the locks.
    map_->skipLevel(2, 30);
    EXPECT_EQ(loadedWorlds(), (std::vector<int>{1, 2}));
    ASSERT_TRUE(window());
    EXPECT_EQ(window()->getLevel(), 30u);
}

TEST_F(MapLayerTest, CloudsDriftOnlyOnTallScreens) {
    ASSERT_TRUE(createMap());
    std::vector<engine::Node*> clouds;
    for (int tag = MapLayer::CLOUD_TAG_FIRST; tag < MapLayer::CLOUD_TAG_FIRST + 4; ++tag) {
        clouds.push_back(map_->getChildByTag(tag));
        ASSERT_TRUE(clouds.back()) << tag;
        // Each cloud starts at the page's right edge; one whose random delay is shorter than the frame
        // createMap() steps has drifted by that frame (under a unit).
        EXPECT_NEAR(clouds.back()->getPositionX(), 720, 1.0f);
    }
    advance(8);
    for (engine::Node* cloud : clouds) EXPECT_LT(cloud->getPositionX(), 720) << "drifting right to left";
    map_->removeFromParent();
    scene()->removeChildByName("UILayer");
    // 3:4 does not count as tall. The map is made again after the change, and the new one must
    // come without clouds.
    engine::Director::getInstance()->setFrameSize(engine::Size(768, 1024));
    ASSERT_TRUE(createMap());
    EXPECT_FALSE(map_->isTallScreen());
    for (int tag = MapLayer::CLOUD_TAG_FIRST; tag < MapLayer::CLOUD_TAG_FIRST + 4; ++tag)
        EXPECT_FALSE(map_->getChildByTag(tag)) << tag;
}

}  // namespace
