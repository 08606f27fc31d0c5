// The world catalogue: ids by position, world types, water per desert, decorations.
#include <gtest/gtest.h>

#include "WorldFactory.h"
#include "WorldManager.h"
#include "engine/core/Log.h"
#include "support/HeadlessApp.h"

namespace {

class WorldManagerTest : public zvtest::HeadlessTest {
protected:
    void TearDown() override {
        // The catalogue is a singleton; an object without "worlds" takes this test's worlds out
        // again.
        worlds()->parse("{}");
        HeadlessTest::TearDown();
    }
    static WorldManager* worlds() { return WorldManager::getInstance(); }
};

// The id of a world is its array position plus one. The string in second place keeps its number
// but yields no world, so the count is 2 while the ids are 1 and 3. A loop from 1 to the count
// would miss the last world.
TEST_F(WorldManagerTest, IdsFollowPositionsAndSkipNonObjects) {
    ASSERT_TRUE(worlds()->parse(R"({"worlds":[
        {"worldType":1,"worldName":"Dunes","worldResourceTmx":"map/w1.tmx","upBackground":"u.png",
         "middleBackground":"m.png","downBackground":"d.png","greenLand":"g.png","water":[5,6,7,8],
         "decorate":[{"decorateRes":"palm.png","layer":2,"x":10.5,"y":20},7,{"decorateRes":"rock.png","layer":4,"x":1,"y":2}]},
        "not a world",
        {"worldType":7,"water":[50,60,70,80]}]})"));
    EXPECT_EQ(worlds()->getWorldCount(), 2);
    const worldData* first = worlds()->getWorldResouce(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->worldName, "Dunes");
    EXPECT_EQ(first->worldResourceTmx, "map/w1.tmx");
    EXPECT_EQ(first->greenLand, "g.png");
    // Decorations close up instead: the 7 between them is dropped and rock.png moves to index 1.
    ASSERT_EQ(first->decorate.size(), 2u);
    EXPECT_EQ(first->decorate[0].decorateRes, "palm.png");
    EXPECT_EQ(first->decorate[0].layer, 2);
    EXPECT_FLOAT_EQ(first->decorate[0].x, 10.5f);
    EXPECT_EQ(first->decorate[1].layer, 4);
    EXPECT_FALSE(worlds()->getWorldResouce(2)) << "the string at position 2 is no world";
    ASSERT_TRUE(worlds()->getWorldResouce(3));
    EXPECT_EQ(worlds()->getWorldType(3), 1) << "any integer type is the normal world";
    EXPECT_EQ(worlds()->getWorldType(2), 0);
}

TEST_F(WorldManagerTest, OnlyIntegerTypesAreNormalWorlds) {
    // Only the first type is an integer. The text "1", the fraction 1.5 and null each give type 0,
    // the same answer as for a position without a world.
    ASSERT_TRUE(worlds()->parse(
        R"({"worlds":[{"worldType":1},{"worldType":"1"},{"worldType":1.5},{"worldType":null}]})"));
    EXPECT_EQ(worlds()->getWorldType(1), 1);
    EXPECT_EQ(worlds()->getWorldType(2), 0);
    EXPECT_EQ(worlds()->getWorldType(3), 0);
    EXPECT_EQ(worlds()->getWorldType(4), 0);
    // The factory builds nothing for type 0: the direct call returns null, and the asynchronous
    // one does not run its callback, so a caller gets no signal of the refusal there.
    EXPECT_FALSE(WorldFactory::getInstance()->createWorld(2));
    bool called = false;
    WorldFactory::getInstance()->createWorldAsync(
        3, [&](engine::Node*, void*) { called = true; }, nullptr);
    EXPECT_FALSE(called);
}

TEST_F(WorldManagerTest, WaterByGlobalDesertNumber) {
    ASSERT_TRUE(
        worlds()->parse(R"({"worlds":[{"worldType":1,"water":[1,2,3,4]},{"worldType":1,"water":[50,60,70,80]},
                                              {"worldType":1,"water":[9]}]})"));
    EXPECT_EQ(worlds()->getWorldCount(), 3);
    // Desert d belongs to world (d - 1) / 4 + 1, at index (d - 1) % 4 of its water list. Desert 5
    // is index 0 of world 2, which holds 50, and desert 9 is index 0 of world 3, which holds 9.
    EXPECT_EQ(worlds()->getWater(1), 1);
    EXPECT_EQ(worlds()->getWater(4), 4);
    EXPECT_EQ(worlds()->getWater(5), 50);
    EXPECT_EQ(worlds()->getWater(8), 80);
    EXPECT_EQ(worlds()->getWater(9), 9);
    EXPECT_EQ(worlds()->getWater(10), 0) << "a short water list reads 0 beyond its end";
    engine::AssertionCapture capture;
    // Three worlds end at desert 12, so 13 is reported as well as read as 0.
    EXPECT_EQ(worlds()->getWater(13), 0);
    EXPECT_TRUE(capture.has("getWater"));
    // Without this the report for desert 13 would also satisfy the check for desert 0.
    capture.clear();
    EXPECT_EQ(worlds()->getWater(0), 0);
    EXPECT_TRUE(capture.has("getWater"));
}

TEST_F(WorldManagerTest, MissingOrBrokenFileLeavesTheCatalogueEmpty) {
    // Loads a world first, so the counts of 0 below show that a failed parse removes the old
    // catalogue.
    worlds()->parse(R"({"worlds":[{"worldType":1}]})");
    // parse returns true even for broken text; whether there are worlds is told by the count, not
    // by this result.
    EXPECT_TRUE(worlds()->parse("{\"worlds\":["));
    EXPECT_EQ(worlds()->getWorldCount(), 0);
    EXPECT_TRUE(worlds()->parse(R"({"worlds":{}})"));
    EXPECT_EQ(worlds()->getWorldCount(), 0);
    EXPECT_FALSE(worlds()->getWorldResouce(1));
    EXPECT_TRUE(worlds()->parse(R"({"worlds":)" + std::string(100000, '[')));
    EXPECT_EQ(worlds()->getWorldCount(), 0);
}

TEST_F(WorldManagerTest, APositionNoFloatHoldsReadsAsZero) {
    // 1e300 lies far above the largest float, about 3.4e38, and converting such a double to float
    // is undefined in C++. Only the bad coordinate becomes 0; y keeps its value.
    ASSERT_TRUE(worlds()->parse(R"({"worlds":[{"worldType":1,"decorate":[{"x":1e300,"y":-2.5}]}]})"));
    ASSERT_EQ(worlds()->getWorldResouce(1)->decorate.size(), 1u);
    EXPECT_EQ(worlds()->getWorldResouce(1)->decorate[0].x, 0.f);
    EXPECT_EQ(worlds()->getWorldResouce(1)->decorate[0].y, -2.5f);
}

}  // namespace
