// The world description, the world maps, the burst definitions and the wait animation name only what exists
// and carry what the map, the tutorials and the effects read from them.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <pugixml.hpp>
#include <set>

#include "ResourceIndex.h"

using namespace assets_test;
namespace fs = std::filesystem;

namespace {

// The path is relative to the repository root; a directory of that name does not count.
bool exists(const std::string& rel) { return fs::is_regular_file(repoRoot() + "/" + rel); }

// Does not check the parse itself: a syntax error stays recorded in the returned document, and
// callers have to test it before they read members.
rapidjson::Document json(const std::string& rel) {
    rapidjson::Document doc;
    doc.Parse(readFile(repoRoot() + "/" + rel).c_str());
    return doc;
}

// The level-instruction tutorial's 25 holes (lower-left corners, relative to the map band): they lie on the
// level buttons of the first page, whose tile map starts 45 units right of the page.
const std::pair<int, int> kTutorialHoles[25] = {{45, 90},   {135, 90},  {135, 180}, {135, 270}, {45, 270},
                                                {45, 360},  {45, 450},  {45, 540},  {135, 540}, {225, 540},
                                                {315, 540}, {405, 540}, {405, 450}, {405, 360}, {315, 360},
                                                {315, 270}, {315, 180}, {315, 90},  {315, 0},   {405, 0},
                                                {495, 0},   {495, 90},  {495, 180}, {585, 180}, {585, 90}};

}  // namespace

// Checks each world's fields by type before reading them, because rapidjson's typed getters
// require the matching type. The ASSERT lines therefore guard the EXPECT lines after them.
TEST(Worlds, DescriptionNamesOnlyPackagedFiles) {
    rapidjson::Document doc = json("res/map/worlds/worlds.json");
    ASSERT_FALSE(doc.HasParseError());
    ASSERT_TRUE(doc.IsObject() && doc.HasMember("worlds") && doc["worlds"].IsArray());
    const auto& worlds = doc["worlds"];
    EXPECT_EQ(worlds.Size(), 8u);  // 800 levels
    for (rapidjson::SizeType i = 0; i < worlds.Size(); ++i) {
        SCOPED_TRACE("world " + std::to_string(i + 1));
        const auto& w = worlds[i];
        ASSERT_TRUE(w.IsObject());
        ASSERT_TRUE(w.HasMember("worldType") && w["worldType"].IsInt());
        EXPECT_EQ(w["worldType"].GetInt(), 1);
        // All six must be texts, but worldName is a plain name, while the other five are paths
        // that must exist.
        for (const char* key : {"worldName", "worldResourceTmx", "upBackground", "middleBackground",
                                "downBackground", "greenLand"}) {
            ASSERT_TRUE(w.HasMember(key) && w[key].IsString()) << key;
            if (std::string(key) != "worldName") {
                EXPECT_TRUE(exists(w[key].GetString())) << w[key].GetString();
            }
        }
        ASSERT_TRUE(w.HasMember("water") && w["water"].IsArray());
        // One water need for each of the world's four deserts.
        ASSERT_EQ(w["water"].Size(), 4u);
        for (const auto& v : w["water"].GetArray()) EXPECT_TRUE(v.IsInt() && v.GetInt() > 0);
        ASSERT_TRUE(w.HasMember("decorate") && w["decorate"].IsArray());
        for (const auto& d : w["decorate"].GetArray()) {
            ASSERT_TRUE(d.IsObject() && d["decorateRes"].IsString() && d["layer"].IsInt() &&
                        d["x"].IsNumber() && d["y"].IsNumber());
            EXPECT_TRUE(exists(d["decorateRes"].GetString())) << d["decorateRes"].GetString();
            EXPECT_GE(d["layer"].GetInt(), 1);
            EXPECT_LE(d["layer"].GetInt(), 4);
        }
    }
}

// Reads each world's tile map and compares every level button with the tutorial's holes. The holes
// are fixed numbers for one page, so they fit everywhere only if each of the four pages repeats
// the same arrangement of 25 buttons.
TEST(Worlds, EachMapHoldsItsHundredLevelsOnTheTutorialPlaces) {
    rapidjson::Document doc = json("res/map/worlds/worlds.json");
    ASSERT_TRUE(doc.IsObject() && doc["worlds"].IsArray());
    int world = 0;
    for (const auto& w : doc["worlds"].GetArray()) {
        ++world;
        std::string tmx = w["worldResourceTmx"].GetString();
        SCOPED_TRACE(tmx);
        pugi::xml_document map;
        ASSERT_TRUE(map.load_file((repoRoot() + "/" + tmx).c_str()));
        pugi::xml_node m = map.child("map");
        int tileW = m.attribute("tilewidth").as_int(), tileH = m.attribute("tileheight").as_int();
        // Height in pixels; needed below to turn the map's downward y into an upward one.
        int mapH = m.attribute("height").as_int() * tileH;
        EXPECT_EQ(tileW, 90);
        // 32 columns of 90 units, which makes each of the four pages 720 wide.
        EXPECT_EQ(m.attribute("width").as_int() * tileW, 2880);  // four desert pages
        pugi::xml_node group = m.find_child_by_attribute("objectgroup", "name", "objectlev");
        ASSERT_TRUE(group);
        std::set<int> levels;
        for (pugi::xml_node o : group.children("object")) {
            pugi::xml_node p = o.child("properties").find_child_by_attribute("property", "name", "level");
            ASSERT_TRUE(p);
            int level = p.attribute("value").as_int();
            levels.insert(level);
            // Level 138 is on page 37 / 25 = 1, the second, and k is 137 % 25 = 12. Its hole is
            // (405, 450), so its object must have x 1080, as 1080 - 720 + 45 = 405.
            int page = (level - 1) % 100 / 25, k = (level - 1) % 25;
            // bottom-up lower-left corner, back on the page and the map band
            int x = o.attribute("x").as_int() - 720 * page + 45;
            // Tiled measures y downward to the object's top edge, so the height is taken off as
            // well to reach the lower edge. In a map 720 high, an object 90 high at y 540 would
            // give 90.
            int y = mapH - o.attribute("y").as_int() - o.attribute("height").as_int();
            EXPECT_EQ(x, kTutorialHoles[k].first) << "level " << level;
            EXPECT_EQ(y, kTutorialHoles[k].second) << "level " << level;
            // The button fills exactly one tile.
            EXPECT_EQ(o.attribute("width").as_int(), tileW);
            EXPECT_EQ(o.attribute("height").as_int(), tileH);
        }
        // world w holds 100(w - 1) + 1 .. 100w, each once
        EXPECT_EQ(levels.size(), 100u);
        // The set is sorted, so its ends are the lowest and highest level. A hundred different
        // whole numbers between 101 and 200, for world 2, leave no gap.
        EXPECT_EQ(*levels.begin(), 100 * (world - 1) + 1);
        EXPECT_EQ(*levels.rbegin(), 100 * world);
    }
}

// Flattens each suit's plist into a map of texts and checks the values the burst depends on.
TEST(Bursts, DefinitionsUseRadiusModeAndTheirSuitFrame) {
    Sheet cards = loadSheet(repoRoot() + "/res/card/cards.plist");
    for (const char* suit : {"Heart", "Club", "Diamond", "Spade"}) {
        std::string rel = std::string("res/vfx/VFX_AddCard_") + suit + ".plist";
        SCOPED_TRACE(rel);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((repoRoot() + "/" + rel).c_str()));
        std::map<std::string, std::string> values;
        pugi::xml_node dict = doc.child("plist").child("dict");
        // A plist dict lists keys and values as alternating siblings. Stepping to the next "key"
        // element skips the value between them.
        for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
            // The value is the element right after its key. Its text is taken whatever its tag, so
            // numbers are converted only where they are compared.
            values[k.text().get()] = k.next_sibling().text().get();
        }
        // Mode 1 is the radius mode of the particle format, and 0 the gravity mode.
        EXPECT_EQ(values["emitterMode"], "1");
        EXPECT_GT(std::stoi(values["maxParticles"]), 0);
        EXPECT_GT(std::stod(values["particleLifespan"]), 0.2);  // the fade in and out take 0.2 s each
        EXPECT_GT(std::stod(values["duration"]), 0.0);          // a burst, not an endless emitter
        EXPECT_EQ(values["textureFrameName"], std::string(suit) + "_L.png");
        // The frame has to be in the card sheet itself, because the bursts share the card table's
        // texture.
        EXPECT_TRUE(cards.frames.count(values["textureFrameName"]));
    }
}

// Follows the animation's description to its sheet and makes sure that each frame it plays can be
// found there.
TEST(WaitAnimation, FramesComeFromItsSheet) {
    rapidjson::Document doc = json("res/ui/masklayer/tovik.ExportJson");
    ASSERT_FALSE(doc.HasParseError());
    EXPECT_STREQ(doc["name"].GetString(), "tovik");
    ASSERT_TRUE(doc["sheets"].IsArray() && doc["sheets"].Size() == 1);
    // The sheet is named relative to the description's own folder, hence the prefix.
    Sheet sheet = loadSheet(repoRoot() + "/res/ui/masklayer/" + doc["sheets"][0].GetString());
    ASSERT_TRUE(sheet.valid) << sheet.error;
    const auto& anim = doc["animations"][0];
    EXPECT_TRUE(anim["loop"].GetBool());
    EXPECT_GT(anim["frameDuration"].GetDouble(), 0.0);
    // With fewer than two frames nothing would move. The check is fatal, so the loop below runs
    // only over a usable list.
    ASSERT_GE(anim["frames"].Size(), 2u);
    for (const auto& f : anim["frames"].GetArray())
        EXPECT_TRUE(sheet.frames.count(f.GetString())) << f.GetString();
}
