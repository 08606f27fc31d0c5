// The packaged catalogue names the data files the content server may replace, each with the MD5 of the
// bytes that ship, so a fresh install never downloads a file it already has (or keeps a stale one).
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <set>
#include <string>

#include "MD5.h"
#include "ResourceIndex.h"

using namespace assets_test;

TEST(PackagedCatalogue, EveryVersionIsTheDigestOfTheShippedFile) {
    rapidjson::Document doc;
    doc.Parse(readFile(repoRoot() + "/res/Data/project.json").c_str());
    ASSERT_TRUE(doc.IsObject()) << "res/Data/project.json is missing or not a JSON object";
    std::set<std::string> keys;
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        const std::string key = it->name.GetString();
        ASSERT_TRUE(it->value.IsString()) << key;
        keys.insert(key);
        const std::string path = repoRoot() + "/res/" + key;
        ASSERT_TRUE(std::filesystem::is_regular_file(path)) << key << " is listed but not packaged";
        EXPECT_EQ(MD5::getMD5ByFile(path), it->value.GetString())
            << key << " changed without its catalogue entry: run assets/build.sh --only catalogue";
    }
    for (const char* required : {"config/normalconfig.json", "config/activityconfig.json",
                                 "data/game_text_en.json", "level/level1.json"})
        EXPECT_TRUE(keys.count(required)) << required << " is not in the catalogue";
}
