// Shared by the map's unit and scene tests: a world catalogue built from the shipped worlds with water
// chosen by the test, stars given to a desert, the map sheets, and the sounds played.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "AudioManager.h"
#include "GameConfigManager.h"
#include "LevelManager.h"
#include "LocaleManager.h"
#include "WorldManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/CardTableHarness.h"
#include "support/HeadlessApp.h"

namespace maptest {

using Water = zvtest::DesertWater;

/// The first `water.size()` shipped worlds, each with its own four water requirements.
inline std::string makeWorldsJson(const std::vector<Water>& water) {
    return zvtest::shippedWorldsJson(water);
}

/// Headless engine with the level and world catalogues, the map sheets and silent recorded audio.
class MapTestBase : public zvtest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::AudioEngine::useNullBackend();
        GameConfigManager::getInstance()->initialize();
        AudioManager::getInstance()->initialize();
        LocaleManager::getInstance()->initialize();
        LevelManager::getInstance()->reset();
        LevelManager::getInstance()->initialize();
        auto* frames = engine::SpriteFrameCache::getInstance();
        frames->addSpriteFramesWithFile("res/map/worlds/public/worlds_public_tex.plist");
        frames->addSpriteFramesWithFile("res/map/worlds/public/lock.plist");
        frames->addSpriteFramesWithFile("res/ui/waterDrop.plist");
        engine::AudioEngine::clearRecordedCalls();
    }
    void TearDown() override {
        HeadlessTest::TearDown();
        engine::AudioEngine::end();
        LevelManager::getInstance()->reset();
        WorldManager::getInstance()->parse("{}");
    }

    static void setWorlds(const std::vector<Water>& water) {
        WorldManager::getInstance()->parse(makeWorldsJson(water));
    }

    /// Wins the first levels of a desert so that it holds exactly `stars` (3 a level, the rest on the last).
    static void giveStars(int desert, int stars) {
        ASSERT_LE(stars, 75) << "a desert holds at most 25 levels of 3 stars";
        int level = 25 * (desert - 1) + 1;
        for (; stars > 0; ++level) {
            const int s = stars >= 3 ? 3 : stars;
            LevelManager::getInstance()->setLevelResult(LevelResult{level, 90, 100, s, true});
            stars -= s;
        }
    }
    /// Wins all 25 levels of a desert with these stars each.
    static void winDesert(int desert, int starsEach = 1) {
        for (int level = 25 * (desert - 1) + 1; level <= 25 * desert; ++level)
            LevelManager::getInstance()->setLevelResult(LevelResult{level, 90, 100, starsEach, true});
    }

    static int countSound(const std::string& file) {
        int n = 0;
        for (const auto& call : engine::AudioEngine::getRecordedCalls())
            n += call.kind == engine::AudioCall::Kind::PLAY && call.file == file;
        return n;
    }
};

}  // namespace maptest
