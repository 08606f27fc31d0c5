// A world's scenery: trees and pools by the stars of each desert, water poured in, greening, boards,
// bands and their parallax holders, sinking and rising, and the background load.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "AudioCues.h"
#include "BaseWorld.h"
#include "MapLevelButton.h"
#include "MapTestSupport.h"
#include "NormalWorld.h"
#include "engine/app/AsyncTaskPool.h"
#include "engine/app/Director.h"
#include "engine/scene/ClippingNode.h"

namespace {

using maptest::MapTestBase;

// Builds on the shared map setup with a catalogue of three worlds of four deserts. Deserts are
// numbered through the worlds when stars are given, but a world addresses its own by slot 0..3 for
// trees and pools and by 1..4 for green land. Desert 5 is therefore slot 0 of world 2.
class WorldSceneryTest : public MapTestBase {
protected:
    void SetUp() override {
        MapTestBase::SetUp();
        // Three worlds: deserts 1..4 need 20 each, desert 5 needs 70.
        setWorlds({{20, 20, 20, 20}, {70, 20, 20, 20}, {20, 20, 20, 20}});
    }
    // A missing sprite counts as not showing the frame. The frame is looked up by name, so its
    // sheet must already be in the cache, which the base SetUp sees to.
    static bool shows(engine::Sprite* sprite, const char* frame) {
        return sprite &&
               sprite->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
    }
    /// Pictures on the base desert that are not its tiles (green land, clipping of a greening).
    static std::vector<engine::Node*> greenLand(BaseWorld* world) {
        // Plain pointers, owned by the base desert. Collect them again after the engine has run,
        // since a greening replaces its clipping node when it ends.
        std::vector<engine::Node*> out;
        for (const auto& child : world->getBaseDesert()->getChildren())
            if (child->getLocalZOrder() == 1) out.push_back(child.get());
        return out;
    }
    /// Runs the engine until every background load has come back.
    void finishBackgroundWork() {
        // A single round is not enough, as a finished part can be followed by further loads. Each
        // round lets the workers finish and then steps the engine so that their results are taken
        // in.
        for (int i = 0; i < 50; ++i) {
            engine::AsyncTaskPool::getInstance()->waitIdle();
            step();
        }
    }
};

TEST_F(WorldSceneryTest, TreesAndPoolsFollowTheStarsOfEachDesert) {
    // The stars are given before the worlds are created, so this checks the state built at load,
    // without animation. Desert 1 gets none and stands for the empty pool.
    giveStars(2, 8);
    giveStars(3, 19);
    giveStars(4, 20);
    giveStars(5, 69);
    auto world1 = NormalWorld::create(1);
    auto world2 = NormalWorld::create(2);
    ASSERT_TRUE(world1 && world2);
    // One desert and what it must show. The label and water height count only where a pool is
    // expected, because the loop moves on before checking them otherwise.
    struct Case {
        BaseWorld* world;
        int slot;
        int stage;
        const char* tree;
        bool pool;
        const char* percent;
        // The water node lies 70 below its full position when empty and rises in proportion: 8 of
        // 20 stars gives (0.4 - 1) x 70 = -42.
        float waterY;
        const char* earth;
    };
    const Case cases[] = {
        {world1.get(), 0, 0, "big_poplar_S.png", true, "0%", -70, "big_poplor_earth.png"},
        {world1.get(), 1, 1, "big_poplar_M.png", true, "40%", -42, "big_poplor_earth.png"},
        {world1.get(), 2, 1, "big_poplar_M.png", true, "95%", (0.95f - 1) * 70, "big_poplor_earth.png"},
        {world1.get(), 3, 2, "big_poplar_L.png", false, "", 0, "big_poplor_earth_growed.png"},
        // 69 of 70: still the middle stage; the label truncates 98.57.
        {world2.get(), 0, 1, "big_poplar_M.png", true, "98%", (69.f / 70 - 1) * 70, "big_poplor_earth.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("world " + std::to_string(c.world->getWorldId()) + " slot " + std::to_string(c.slot));
        EXPECT_EQ(c.world->getTreeStage(c.slot), c.stage);
        EXPECT_TRUE(shows(c.world->getTreeSprite(c.slot), c.tree));
        EXPECT_TRUE(shows(c.world->getEarthSprite(c.slot), c.earth));
        const BaseWorld::PoolInfo* pool = c.world->getPoolInfo(c.slot);
        ASSERT_EQ(pool != nullptr, c.pool);
        // Starts at a value no pool gives, since even an empty one reports 0. A call that leaves
        // it unset is therefore noticed.
        float height = -1;
        EXPECT_EQ(c.world->getWaterFlx(c.slot, height), c.pool);
        if (!pool) continue;
        EXPECT_EQ(pool->percent->getString(), c.percent);
        EXPECT_NEAR(pool->waterNode->getPositionY(), c.waterY, 1e-4);
        // The reported height runs over 65, not the 70 of the node's travel: 8 of 20 stars reports
        // 26.
        EXPECT_FLOAT_EQ(height, static_cast<float>(pool->stars) * 65 / static_cast<float>(pool->water));
        // The tree stands on the earth, both on the tile map at the page's big-tree place.
        EXPECT_EQ(pool->pool->getPosition(), engine::Vec2(720.f * static_cast<float>(c.slot) + 540, 450));
        // The tree hangs in a parent node, so it is that parent's position that is compared with
        // the pool's.
        EXPECT_EQ(c.world->getTreeSprite(c.slot)->getParent()->getPosition(), pool->pool->getPosition());
    }
}

TEST_F(WorldSceneryTest, WaterThatFillsAPoolGrowsTheTreeGreensTheEarthAndDropsThePool) {
    giveStars(1, 18);
    auto world = NormalWorld::create(1);
    ASSERT_TRUE(world);
    scene()->addChild(world.get());
    // With false as the last argument the call only answers how long the pouring would take. 18 +
    // 1 stays below 20 and gives 1.4, while 18 + 5 reaches it and gives 1.7.
    EXPECT_FLOAT_EQ(world->addWater(0, 1, false), 1.4f) << "only the duration while the pool is not full";
    EXPECT_FLOAT_EQ(world->addWater(0, 5, false), 1.7f);
    EXPECT_EQ(world->getPoolInfo(0)->stars, 18) << "asking for the duration changes nothing";
    // 18 of 20 stars already puts this tree at stage 1, so the answer for stage 1 is no, while no
    // desert given stars here has reached stage 2.
    EXPECT_TRUE(world->isFirstMagicTreeDevelop(2));
    EXPECT_FALSE(world->isFirstMagicTreeDevelop(1));

    // Kept alive here, so that the test can see it leave its parent after the world dropped it.
    engine::RefPtr<engine::Node> poolNode(world->getPoolInfo(0)->pool.get());
    // Taken before the pouring, as the rise is checked relative to it.
    const float startY = world->getPoolInfo(0)->waterNode->getPositionY();
    EXPECT_FLOAT_EQ(world->addWater(0, 5, true), 1.7f);
    // The count goes up at once and is not capped at the requirement: 18 + 5 = 23 of 20. Only the
    // label stops, at 100%.
    EXPECT_EQ(world->getPoolInfo(0)->stars, 23);
    advance(0.3f);
    EXPECT_TRUE(shows(world->getTreeSprite(0), "big_poplar_L.png"));
    EXPECT_EQ(world->getTreeStage(0), 2);
    // Reaching the last stage plays the grew sound instead of the growing one, so the two counters
    // together show which branch ran.
    EXPECT_EQ(countSound(AudioCues::MAGIC_TREE_GREW), 1);
    EXPECT_EQ(countSound(AudioCues::MAGIC_TREE_GROWING), 0);
    advance(0.3f);
    EXPECT_TRUE(shows(world->getEarthSprite(0), "big_poplor_earth_growed.png"));
    EXPECT_EQ(world->getEarthSprite(0)->getOpacity(), 255);
    EXPECT_EQ(world->getPoolInfo(0)->percent->getString(), "100%");
    // The water rose by 5 x 65 / 20 over 5 x 4.5 / 20 s.
    advance(0.6f);
    // 1.2 s have passed by now and the rise takes 5 x 4.5 / 20 = 1.125 s, so the water is at rest:
    // 5 x 65 / 20 = 16.25 above its start.
    EXPECT_NEAR(world->getPoolInfo(0)->waterNode->getPositionY(), startY + 16.25f, 1e-3);
    ASSERT_TRUE(world->getPoolInfo(0)) << "the full pool stays for 1.4 s";
    advance(0.6f);
    // At 1.8 s in all the pool has been dropped. From here on getPoolInfo gives null, so callers
    // must test the pointer after a pool has filled.
    EXPECT_EQ(world->getPoolInfo(0), nullptr);
    EXPECT_EQ(poolNode->getParent(), nullptr);
    float height = 0;
    EXPECT_FALSE(world->getWaterFlx(0, height));
    // A full desert takes no more water and reports a duration of 0, so there is nothing to wait
    // for.
    EXPECT_FLOAT_EQ(world->addWater(0, 1, true), 0) << "no pool, no water";
}

TEST_F(WorldSceneryTest, WaterBelowTheRequirementRaisesTheLabelAndTheTreeStage) {
    giveStars(1, 6);
    auto world = NormalWorld::create(1);
    ASSERT_TRUE(world);
    scene()->addChild(world.get());
    EXPECT_FLOAT_EQ(world->addWater(0, 3, true), 1.4f);
    // Just longer than the 1.4 s reported, so the checks see the finished state.
    advance(1.5f);
    EXPECT_EQ(world->getTreeStage(0), 1);
    EXPECT_EQ(countSound(AudioCues::MAGIC_TREE_GROWING), 1);
    EXPECT_TRUE(shows(world->getEarthSprite(0), "big_poplor_earth.png"));
    // 6 + 3 = 9 of 20 stars is 45%. The pool remains, and the earth keeps its dry picture until
    // the requirement is met.
    EXPECT_EQ(world->getPoolInfo(0)->percent->getString(), "45%");
    EXPECT_FLOAT_EQ(world->getPoolInfo(0)->board->getScale(), 0.61f);
}

TEST_F(WorldSceneryTest, GreeningADesertAnimatesOnceAndCoversTheEdgePages) {
    auto first = NormalWorld::create(1);
    auto last = NormalWorld::create(3);
    ASSERT_TRUE(first && last);
    scene()->addChild(first.get());
    scene()->addChild(last.get());
    // The levels are won after both worlds were built, so neither has drawn the green land yet and
    // the animation still has it to show. Desert 12 is the fourth of world 3.
    winDesert(1);
    winDesert(12);
    // Winning the levels does not turn the state by itself: it becomes true when the greening is
    // played, or at load.
    EXPECT_FALSE(first->getGreenswardState(1));

    EXPECT_FLOAT_EQ(first->playChangeGreenAnimat(1), 1.5f);
    EXPECT_FLOAT_EQ(first->playChangeGreenAnimat(1), 0) << "the second call does nothing";
    EXPECT_TRUE(first->getGreenswardState(1));
    EXPECT_EQ(countSound(AudioCues::MAP_GREENING), 1);
    // While the wipe runs: its clipping node and, at once, the extra page left of level 1.
    auto during = greenLand(first.get());
    // One picture for the desert and one for the edge page. Only the desert is wiped in through a
    // clipping node.
    ASSERT_EQ(during.size(), 2u);
    int clips = 0;
    for (auto* n : during) clips += dynamic_cast<engine::ClippingNode*>(n) != nullptr;
    EXPECT_EQ(clips, 1);
    advance(1.6f);
    auto after = greenLand(first.get());
    ASSERT_EQ(after.size(), 2u);
    std::vector<float> lefts;
    for (auto* n : after) {
        EXPECT_FALSE(dynamic_cast<engine::ClippingNode*>(n));
        lefts.push_back(n->getPositionX());
    }
    // Sorted because the order of the children is no part of the rule, only the places they cover.
    std::sort(lefts.begin(), lefts.end());
    // World 1's base desert starts one page left of level 1.
    EXPECT_EQ(lefts, (std::vector<float>{0, 720}));

    EXPECT_FLOAT_EQ(last->playChangeGreenAnimat(4), 1.5f);
    advance(1.6f);
    std::vector<float> lastLefts;
    for (auto* n : greenLand(last.get())) lastLefts.push_back(n->getPositionX());
    std::sort(lastLefts.begin(), lastLefts.end());
    // The fourth page starts at 3 x 720 = 2160 and the extra one at 2880. World 3 does not reach
    // left of its first page, so nothing is shifted here.
    EXPECT_EQ(lastLefts, (std::vector<float>{2160, 2880})) << "the last desert and the page right of it";
}

TEST_F(WorldSceneryTest, GreenDesertsShowTheirLandAtLoadAndOnlyOnce) {
    // Won before the world is created, so the land must be green from the start, with no animation
    // left to play.
    winDesert(2);
    auto world = NormalWorld::create(1);
    ASSERT_TRUE(world);
    EXPECT_TRUE(world->getGreenswardState(2));
    EXPECT_FALSE(world->getGreenswardState(1));
    EXPECT_FLOAT_EQ(world->playChangeGreenAnimat(2), 0);
    world->updateAllLevel();
    world->updateAllLevel();
    auto pictures = greenLand(world.get());
    ASSERT_EQ(pictures.size(), 1u) << "a refresh adds no second picture";
    // One page for the extra land on the left and one for desert 1. Desert 2 touches no edge of
    // the row, so it gets a single picture.
    EXPECT_FLOAT_EQ(pictures[0]->getPositionX(), 720 + 720);

    // Records the failed assertion so that the call outside 1..4 can go on to its return value,
    // which is true.
    engine::AssertionCapture capture;
    EXPECT_TRUE(world->getGreenswardState(5));
    EXPECT_TRUE(capture.has("getGreenswardState"));
}

TEST_F(WorldSceneryTest, RefreshPoursStarsWonElsewhereAndShowsNewTrees) {
    auto world = NormalWorld::create(1);
    ASSERT_TRUE(world);
    scene()->addChild(world.get());
    // Nine stars are three levels with 3 each. The world already stands with an empty pool, so the
    // refresh must find the difference by itself.
    giveStars(1, 9);
    world->updateAllLevel();
    // The count is right as soon as the refresh returns, while the tree stage is checked only
    // after the animations have run.
    EXPECT_EQ(world->getPoolInfo(0)->stars, 9);
    auto* button = dynamic_cast<MapLevelButton*>(world->getTileMap()->getChildByName("level_1"));
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isWon());
    EXPECT_TRUE(button->getBelt()->isVisible());
    advance(2);
    EXPECT_EQ(world->getTreeStage(0), 1);
}

TEST_F(WorldSceneryTest, BoardsBandsAndHolders) {
    auto world = NormalWorld::create(2);
    ASSERT_TRUE(world);
    EXPECT_EQ(world->getWorldZorder(), 2);
    // Comes to 152 - 54 = 98. The same offset lifts the boards here and every holder at the end of
    // this test.
    const float hud = 1280.f / 720 * 85.5f - 54;
    std::vector<std::string> ranges;
    for (const auto& board : world->getBoardNode()->getChildren()) {
        // The label is taken as the board's first child, so that order must hold for this check to
        // read the range.
        ranges.push_back(board->getChildren().front()->getDumpText());
        EXPECT_FLOAT_EQ(board->getPositionY(), hud + 707.5f);
    }
    EXPECT_EQ(ranges, (std::vector<std::string>{"101-125", "126-150", "151-175", "176-200"}));
    // The boards stand in the middle of their 720-wide pages, the fourth at 2520.
    EXPECT_FLOAT_EQ(world->getBoardNode()->getChildren()[3]->getPositionX(), 360 + 3 * 720);

    struct BandCase {
        int worldId;
        float base, middle, far;
        // The anchor keeps the extra left page outside the origin: one page of 720 over the band's
        // width gives 720 / 3600 = 0.2, 720 / 3168 = 0.227 and 720 / 2520 = 0.286. Worlds without
        // that page anchor at 0.
        float baseAnchor, middleAnchor, farAnchor;
    };
    const BandCase bands[] = {
        {1, 3600, 3168, 2520, 0.2f, 0.22727272f, 0.2857143f},  // the first world reaches one page left
        {2, 2880, 2448, 1800, 0, 0, 0},
        {3, 3600, 3168, 2520, 0, 0, 0},  // the last reaches one page right
    };
    for (const BandCase& b : bands) {
        auto w = NormalWorld::create(b.worldId);
        ASSERT_TRUE(w);
        SCOPED_TRACE(b.worldId);
        EXPECT_FLOAT_EQ(w->getBaseDesert()->getContentSize().width, b.base);
        EXPECT_FLOAT_EQ(w->getMiddleBand()->getContentSize().width, b.middle);
        EXPECT_FLOAT_EQ(w->getFarBand()->getContentSize().width, b.far);
        EXPECT_FLOAT_EQ(w->getBaseDesert()->getAnchorPoint().x, b.baseAnchor);
        EXPECT_FLOAT_EQ(w->getMiddleBand()->getAnchorPoint().x, b.middleAnchor);
        EXPECT_FLOAT_EQ(w->getFarBand()->getAnchorPoint().x, b.farAnchor);
        EXPECT_EQ(w->getFarBand()->getTiles().front()->getColor(), engine::Color3B(81, 168, 151));
        EXPECT_EQ(w->getMiddleBand()->getTiles().front()->getColor(), engine::Color3B(182, 211, 147));
    }

    // Tags 1 and 2 serve the far band, 3 and 4 the middle band. The first of each pair scrolls
    // slower than the map, at 0.5 and 0.8, and the second moves along with it. The vertical ratio
    // is 1 for all four.
    const std::pair<int, engine::Vec2> holders[] = {{1, {0.5f, 1}}, {2, {1, 1}}, {3, {0.8f, 1}}, {4, {1, 1}}};
    for (const auto& [tag, ratio] : holders) {
        engine::Node* holder = world->getChildByTag(tag);
        ASSERT_TRUE(holder) << tag;
        engine::Vec2 r, offset;
        ASSERT_TRUE(world->getParallaxOf(holder, r, offset));
        EXPECT_EQ(r, ratio) << tag;
        EXPECT_FLOAT_EQ(offset.y, hud) << tag;
    }
}

TEST_F(WorldSceneryTest, ParallaxSwitchMovesTheBandsBetweenHolders) {
    auto world = NormalWorld::create(2);
    ASSERT_TRUE(world);
    // A band hangs two levels below its holder, so the tag is read from the grandparent.
    auto holderTag = [&](engine::Node* band) { return band->getParent()->getParent()->getTag(); };
    struct Case {
        bool parallax, fromLeft;
        int farTag, middleTag;
        float farX, middleX;
    };
    // The rows run in this order on one world. Without parallax and not from the left, the bands
    // line up with the base desert's right edge: 2880 - 1800 = 1080 and 2880 - 2448 = 432. The
    // last row shows that switching back clears these offsets.
    const Case cases[] = {
        {true, true, 1, 3, 0, 0},
        {false, true, 2, 4, 0, 0},
        {false, false, 2, 4, 1080, 432.00003f},
        {true, false, 1, 3, 0, 0},
    };
    for (const Case& c : cases) {
        world->updateRation(c.parallax, c.fromLeft);
        EXPECT_EQ(holderTag(world->getFarBand()), c.farTag);
        EXPECT_EQ(holderTag(world->getMiddleBand()), c.middleTag);
        EXPECT_FLOAT_EQ(world->getFarBand()->getPositionX(), c.farX);
        EXPECT_FLOAT_EQ(world->getMiddleBand()->getPositionX(), c.middleX);
    }
}

TEST_F(WorldSceneryTest, SinkingAndRisingTheContent) {
    auto current = NormalWorld::create(1);
    auto neighbour = NormalWorld::create(2);
    ASSERT_TRUE(current && neighbour);
    scene()->addChild(current.get());
    scene()->addChild(neighbour.get());
    // The first flag chooses rising or sinking, the second marks the current world and the third
    // applies the change at once. The current world stays visible when it has sunk and hides its
    // tile map, whereas a neighbour is hidden whole.
    current->playMapMoveAnimat(false, true, false);
    neighbour->playMapMoveAnimat(false, false, false);
    // The flag changes when the movement starts, not when it ends.
    EXPECT_TRUE(current->getMapFall());
    advance(1.0f);
    EXPECT_TRUE(current->getTileMap()->isVisible()) << "hidden only once the far band has arrived";
    advance(1.1f);
    // The list needs one element type, hence the casts to Node. All these parts must sink by the
    // same 630, or the scenery would come apart.
    for (engine::Node* n : {static_cast<engine::Node*>(current->getBaseDesert()), current->getBoardNode(),
                            static_cast<engine::Node*>(current->getTileMap()), current->getDecorationLayer(1),
                            current->getDecorationLayer(4)})
        EXPECT_FLOAT_EQ(n->getPositionY(), -630);
    EXPECT_FLOAT_EQ(current->getFarBand()->getPositionY(), -630);
    EXPECT_FLOAT_EQ(current->getMiddleBand()->getPositionY(), -630);
    EXPECT_TRUE(current->isVisible());
    EXPECT_FALSE(current->getTileMap()->isVisible());
    EXPECT_FALSE(neighbour->isVisible());

    current->playMapMoveAnimat(false, true, false);
    EXPECT_EQ(current->getBaseDesert()->getNumberOfRunningActions(), 0u) << "already down: nothing moves";

    // No time is advanced after these calls: with the last flag set, positions and visibility must
    // be right on return.
    current->playMapMoveAnimat(true, true, true);
    neighbour->playMapMoveAnimat(true, false, true);
    EXPECT_FALSE(current->getMapFall());
    EXPECT_FLOAT_EQ(current->getBaseDesert()->getPositionY(), 0);
    EXPECT_FLOAT_EQ(current->getFarBand()->getPositionY(), 0);
    EXPECT_TRUE(current->getTileMap()->isVisible());
    EXPECT_TRUE(neighbour->isVisible());
}

TEST_F(WorldSceneryTest, LevelButtonsSitOnTheirTilesAndDecorationsOnEveryPage) {
    auto world = NormalWorld::create(1);
    ASSERT_TRUE(world);
    // The test reads the shipped map itself, so the expected places come from the file and not
    // from the world under test.
    auto map = CustomTMXTiledMap::create("res/map/worlds/world1/world1.tmx");
    ASSERT_TRUE(map);
    int buttons = 0;
    for (const auto& object : map->getObjectGroup("objectlev")->objects) {
        const int level = object.getProperty("level").asInt();
        auto* button = dynamic_cast<MapLevelButton*>(
            world->getTileMap()->getChildByName("level_" + std::to_string(level)));
        ASSERT_TRUE(button) << level;
        // An object's position is its lower-left corner, and half of the 90-wide tile moves the
        // button to the centre.
        EXPECT_EQ(button->getPosition(), engine::Vec2(object.x + 45, object.y + 45)) << level;
        EXPECT_EQ(button->getLocalZOrder(), 2);
        ++buttons;
    }
    EXPECT_EQ(buttons, 100);

    const worldData* data = WorldManager::getInstance()->getWorldResouce(1);
    std::map<int, size_t> perLayer;
    // Each catalogue entry is drawn once on each of the four pages. Entries that share a layer add
    // up before the count is compared.
    for (const auto& d : data->decorate) perLayer[d.layer] += 4;
    for (const auto& [layer, count] : perLayer)
        EXPECT_EQ(world->getDecorationLayer(layer)->getChildrenCount(), count) << "layer " << layer;
}

TEST_F(WorldSceneryTest, ObjectsWithoutAUsableLevelOfTheirOwnWorldAreSkippedWithALogLine) {
    const std::string tmx = dataDir() + "bad_world2.tmx";
    std::ofstream(tmx) << R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.2" orientation="orthogonal" width="32" height="8" tilewidth="90" tileheight="90">
 <objectgroup id="1" name="objectlev">
  <object id="1" x="0" y="540" width="90" height="90">
   <properties><property name="level" type="int" value="101"/></properties></object>
  <object id="2" x="90" y="540" width="90" height="90"/>
  <object id="3" x="90" y="450" width="90" height="90">
   <properties><property name="level" type="int" value="101"/></properties></object>
  <object id="4" x="90" y="360" width="90" height="90">
   <properties><property name="level" type="int" value="5"/></properties></object>
  <object id="5" x="0" y="360" width="90" height="90">
   <properties><property name="level" type="int" value="201"/></properties></object>
  <object id="6" x="0" y="270" width="90" height="90">
   <properties><property name="level" value="102"/></properties></object>
  <object id="7" x="0" y="180" width="90" height="90">
   <properties><property name="level" type="int" value="200"/></properties></object>
 </objectgroup>
</map>)";
    std::string json = maptest::makeWorldsJson({{20, 20, 20, 20}, {20, 20, 20, 20}});
    const std::string shipped = "res/map/worlds/world2/world2.tmx";
    // The path must occur in the JSON: if find came back empty-handed, replace would throw because
    // its position lies past the end.
    json.replace(json.find(shipped), shipped.size(), tmx);
    WorldManager::getInstance()->parse(json);

    std::vector<std::string> lines;
    // The sink refers to a local list, so it is taken out again right after the world is built,
    // before that list can go out of scope.
    engine::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    auto world = NormalWorld::create(2);
    engine::setLogSink({});
    ASSERT_TRUE(world);
    std::vector<std::string> buttons;
    for (const auto& child : world->getTileMap()->getChildren())
        if (dynamic_cast<MapLevelButton*>(child.get())) buttons.push_back(child->getName());
    EXPECT_EQ(buttons, (std::vector<std::string>{"level_101", "level_200"}));
    // The first object of a level wins; each skipped object says why.
    EXPECT_EQ(world->getTileMap()->getChildByName("level_101")->getPosition(), engine::Vec2(45, 90 + 45));
    // World 2 owns 101..200. Object 2 has no level and object 6 has one without the int type, so
    // neither counts as an integer. 201 is the first number past the range, while object 7 with
    // 200 sits on the edge and is kept.
    const char* reasons[] = {"object 2 has no integer", "object 3 repeats level 101",
                             "object 4 holds level 5 outside 101..200", "object 5 holds level 201",
                             "object 6 has no integer"};
    for (const char* reason : reasons) {
        // Exactly one line per reason: a skip must be logged, and logged only once.
        EXPECT_EQ(
            std::count_if(lines.begin(), lines.end(),
                          [reason](const std::string& l) { return l.find(reason) != std::string::npos; }),
            1)
            << reason;
    }
}

TEST_F(WorldSceneryTest, BackgroundLoadBuildsTheSameWorldAndCallsBackOnce) {
    // Desert 5 needs 70, so 35 stars fill half the pool of slot 0 in world 2.
    giveStars(5, 35);
    int calls = 0;
    // Holds a reference, so the world outlives the callback and can be compared afterwards.
    engine::RefPtr<NormalWorld> loaded;
    void* data = nullptr;
    int marker = 0;
    NormalWorld::createAsync(
        2,
        [&](NormalWorld* world, void* userData) {
            ++calls;
            loaded = world;
            data = userData;
        },
        &marker);
    // Boards, base desert and decorations come at once; the rest follows.
    finishBackgroundWork();
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(data, &marker);
    // The callback is due only when all parts are in, not after the first of them.
    EXPECT_EQ(loaded->getPartsLoaded(), BaseWorld::ASYNC_PARTS);
    // The same world built in one go serves as the reference: the child counts, the tree stage and
    // the band width must agree.
    auto direct = NormalWorld::create(2);
    ASSERT_TRUE(direct);
    EXPECT_EQ(loaded->getTileMap()->getChildrenCount(), direct->getTileMap()->getChildrenCount());
    EXPECT_EQ(loaded->getTreeStage(0), direct->getTreeStage(0));
    ASSERT_TRUE(loaded->getPoolInfo(0));
    EXPECT_EQ(loaded->getPoolInfo(0)->percent->getString(), "50%");
    EXPECT_FLOAT_EQ(loaded->getFarBand()->getContentSize().width,
                    direct->getFarBand()->getContentSize().width);
    EXPECT_EQ(loaded->getBaseDesert()->getChildrenCount(), direct->getBaseDesert()->getChildrenCount())
        << "the upper band arrived";
    EXPECT_EQ(loaded->getChildrenCount(), direct->getChildrenCount());

    // An unknown id does not call back even with null, unlike a map file that fails to parse, so a
    // caller must not wait for an answer.
    int unknown = 0;
    NormalWorld::createAsync(
        9, [&](NormalWorld*, void*) { ++unknown; }, nullptr);
    finishBackgroundWork();
    EXPECT_EQ(unknown, 0) << "an id outside the catalogue starts nothing";
    // 0 and 4 lie just outside the three worlds of this catalogue, so both ends of the range are
    // checked.
    EXPECT_FALSE(NormalWorld::create(0));
    EXPECT_FALSE(NormalWorld::create(4));
}

}  // namespace
