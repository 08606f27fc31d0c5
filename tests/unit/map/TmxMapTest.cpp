// The TMX reader: sizes, properties by type, objects turned bottom-up, bad files refused, and the
// background parse handing the map back on the main thread.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "CustomTMXTiledMap.h"
#include "engine/app/AsyncTaskPool.h"
#include "engine/app/Director.h"
#include "support/HeadlessApp.h"

namespace {

// A map of 4 x 3 tiles of 90 x 80. It mixes typed and untyped properties, one whose value is
// element text, an object without properties and a group without objects. The tests below rely on
// these exact numbers, so a change here changes their expectations.
const char* kSmallMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.2" orientation="orthogonal" width="4" height="3" tilewidth="90" tileheight="80">
 <properties>
  <property name="world" type="int" value="7"/>
  <property name="title" value="Dunes"/>
 </properties>
 <objectgroup id="1" name="objectlev">
  <object id="1" name="level_1" x="0" y="0" width="90" height="80">
   <properties>
    <property name="level" type="int" value="1"/>
    <property name="scale" type="float" value="1.5"/>
    <property name="hidden" type="bool" value="true"/>
    <property name="note">two
lines</property>
   </properties>
  </object>
  <object id="2" name="level_2" type="button" x="180" y="160" width="90" height="80"/>
 </objectgroup>
 <objectgroup name="other"/>
</map>)";

class TmxMapTest : public zvtest::HeadlessTest {
protected:
    // The stream is a temporary that is destroyed at the end of its statement, so the file is
    // flushed and closed before the caller opens the returned path.
    std::string writeFile(const std::string& name, const std::string& text) {
        std::string path = dataDir() + name;
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(TmxMapTest, ReadsSizesPropertiesAndBottomUpObjects) {
    auto map = CustomTMXTiledMap::create(writeFile("small.tmx", kSmallMap));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->getMapSize(), engine::Size(4, 3));
    EXPECT_EQ(map->getTileSize(), engine::Size(90, 80));
    // Tiles times tile size: 4 x 90 = 360 wide and 3 x 80 = 240 high.
    EXPECT_EQ(map->getContentSize(), engine::Size(360, 240));
    EXPECT_EQ(map->getProperty("world").asInt(), 7);
    EXPECT_EQ(map->getProperty("title").asString(), "Dunes");
    // An unknown property gives a null value and no failure, so a caller has to test for it.
    EXPECT_TRUE(map->getProperty("missing").isNull());
    // The empty group "other" counts as well.
    ASSERT_EQ(map->getObjectGroups().size(), 2u);
    EXPECT_EQ(map->getObjectGroup("nothing"), nullptr);

    const TMXObjectGroupInfo* group = map->getObjectGroup("objectlev");
    ASSERT_TRUE(group);
    ASSERT_EQ(group->objects.size(), 2u);
    const TMXObjectInfo& top = group->objects[0];
    // At the top of a 240-high map, 80 high: its lower-left corner is 160 above the bottom.
    EXPECT_FLOAT_EQ(top.x, 0);
    EXPECT_FLOAT_EQ(top.y, 160);
    EXPECT_EQ(top.name, "level_1");
    // The type attribute decides the kind of value: "int" gives an integer, not the string "1".
    // The world loader relies on this when it looks for level numbers.
    EXPECT_EQ(top.getProperty("level").getType(), engine::Value::Type::INTEGER);
    EXPECT_EQ(top.getProperty("level").asInt(), 1);
    EXPECT_FLOAT_EQ(top.getProperty("scale").asFloat(), 1.5f);
    EXPECT_TRUE(top.getProperty("hidden").asBool());
    // A property without a value attribute takes its element text, line break included.
    EXPECT_EQ(top.getProperty("note").asString(), "two\nlines");
    const TMXObjectInfo& bottom = group->objects[1];
    EXPECT_FLOAT_EQ(bottom.x, 180);
    // 160 from the top plus its own height of 80 reaches the lower edge of the 240-high map, so
    // the turned y is 0.
    EXPECT_FLOAT_EQ(bottom.y, 0);
    EXPECT_EQ(bottom.type, "button");
    EXPECT_TRUE(bottom.properties.empty());
}

TEST_F(TmxMapTest, RefusesWhatIsNotAMap) {
    // The numeric cases fail in different ways: 1e99 is beyond a float by itself, "nan" can be
    // read as a floating-point value yet is no size, and 1e30 fits while the product of two such
    // numbers, 1e60, does not.
    const std::pair<const char*, std::string> cases[] = {
        {"missing file", dataDir() + "none.tmx"},
        {"not XML", writeFile("text.tmx", "level 1 at 0,0")},
        {"no map element", writeFile("svg.tmx", "<svg width='4'/>")},
        {"zero tile size",
         writeFile("zero.tmx", "<map width='4' height='3' tilewidth='0' tileheight='80'/>")},
        {"cut off", writeFile("cut.tmx", std::string(kSmallMap).substr(0, 300))},
        {"infinite tile size",
         writeFile("huge.tmx", "<map width='4' height='3' tilewidth='90' tileheight='1e99'/>")},
        {"size not a number",
         writeFile("nan.tmx", "<map width='nan' height='3' tilewidth='90' tileheight='80'/>")},
        {"map too large for a float",
         writeFile("wide.tmx", "<map width='1e30' height='3' tilewidth='1e30' tileheight='80'/>")},
    };
    for (const auto& [what, path] : cases) EXPECT_FALSE(CustomTMXTiledMap::create(path)) << what;
}

// World w numbers its hundred levels 100(w - 1) + 1 .. 100w: a map numbered 1..100 again would put a
// second button under every name and leave the later levels out of reach.
TEST_F(TmxMapTest, ShippedWorldMapsHoldEachOfTheirOwnLevelsOnce) {
    for (int world = 1; world <= 8; ++world) {
        const std::string file =
            "res/map/worlds/world" + std::to_string(world) + "/world" + std::to_string(world) + ".tmx";
        auto map = CustomTMXTiledMap::create(file);
        ASSERT_TRUE(map) << file;
        const TMXObjectGroupInfo* group = map->getObjectGroup("objectlev");
        ASSERT_TRUE(group) << file;
        // One set is collected from the file and the other is computed, for world 2 from 101 to
        // 200. Comparing them at the end shows missing levels as well as foreign ones.
        std::set<int> levels, want;
        for (int level = 100 * (world - 1) + 1; level <= 100 * world; ++level) want.insert(level);
        for (const auto& o : group->objects) {
            // The type is settled first, because the checks below read the value as an integer.
            ASSERT_EQ(o.getProperty("level").getType(), engine::Value::Type::INTEGER)
                << file << " " << o.name;
            // insert reports false in second when the number is already there, which is how a
            // repeated level shows.
            EXPECT_TRUE(levels.insert(o.getProperty("level").asInt()).second)
                << file << " repeats " << o.name;
            EXPECT_EQ(o.name, "level_" + std::to_string(o.getProperty("level").asInt())) << file;
            // Every level lies on the map's four pages.
            EXPECT_GE(o.x, 0) << file << " " << o.name;
            EXPECT_LE(o.x + o.width, map->getContentSize().width) << file << " " << o.name;
            EXPECT_GE(o.y, 0) << file << " " << o.name;
        }
        EXPECT_EQ(levels, want) << file;
    }
}

TEST_F(TmxMapTest, BackgroundParseCallsBackOnTheMainThread) {
    // The call count tells a callback that never came from one that came with a null map.
    struct Outcome {
        int calls = 0;
        CustomTMXTiledMap* map = nullptr;
        void* data = nullptr;
        size_t objects = 0;
    };
    Outcome good, bad;
    int tag = 42;
    // The returned callback holds a reference, so the Outcome must outlive it. Both are locals of
    // the test, and the queue is drained before they go out of scope.
    auto record = [](Outcome& o) {
        return [&o](CustomTMXTiledMap* map, void* data) {
            ++o.calls;
            o.map = map;
            o.data = data;
            // The object count is taken while the callback runs. Afterwards the test only compares
            // the stored pointer with null and does not follow it.
            if (map) o.objects = map->getObjectGroup("objectlev")->objects.size();
        };
    };
    CustomTMXTiledMap::createAsync(writeFile("async.tmx", kSmallMap), record(good), &tag);
    CustomTMXTiledMap::createAsync(dataDir() + "absent.tmx", record(bad), &tag);
    // Lets the workers finish first, so the zero calls that follow prove that the results are held
    // back, not merely late.
    engine::AsyncTaskPool::getInstance()->waitIdle();
    EXPECT_EQ(good.calls, 0) << "completions wait for the main thread";
    engine::Director::getInstance()->drainMainThreadQueue();
    EXPECT_EQ(good.calls, 1);
    EXPECT_TRUE(good.map);
    EXPECT_EQ(good.data, &tag);
    EXPECT_EQ(good.objects, 2u);
    // A failed parse still calls back, with a null map and the caller's own data, so a waiting
    // caller learns of it.
    EXPECT_EQ(bad.calls, 1);
    EXPECT_EQ(bad.map, nullptr);
    EXPECT_EQ(bad.data, &tag);
}

}  // namespace
