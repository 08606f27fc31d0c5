#include "SettleFixture.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "AudioManager.h"
#include "CustomShadersManager.h"
#include "GameConfigManager.h"
#include "GamePlayScene.h"
#include "LocaleManager.h"
#include "UserInfoManager.h"
#include "WorldManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/app/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/util/WallClock.h"

namespace settletest {

namespace {

/// The shipped catalogue cut to its first world, with the water of kDesertWater.
std::string getOneWorldCatalogue() {
    rapidjson::Document doc;
    doc.Parse(engine::FileUtils::getInstance()->getStringFromFile("res/map/worlds/worlds.json").c_str());
    rapidjson::Value& worlds = doc["worlds"];
    while (worlds.Size() > 1) worlds.PopBack();
    rapidjson::Value& water = worlds[0]["water"];
    water.Clear();
    for (int w : kDesertWater) water.PushBack(w, doc.GetAllocator());
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    doc.Accept(writer);
    return out.GetString();
}

/// Every level of the world: the four suits in rank order.
std::string getLevelFile() {
    std::ostringstream json;
    json << R"({"levelConfigs":{)";
    for (int level = 1; level <= 100; ++level) {
        json << (level > 1 ? "," : "") << "\"level" << level << "\":{\"gid\":" << 9000 + level
             << ",\"rev\":1,\"optimalMoves\":" << kOptimalMoves << ",\"stars\":[1.2,1.5],\"cards\":[";
        for (int i = 0; i < 52; ++i) json << (i ? "," : "") << '"' << (i / 13) * 100 + i % 13 + 1 << '"';
        json << "]}";
    }
    json << "}}";
    return json.str();
}

}  // namespace

void SettleTest::SetUp() {
    HeadlessTest::SetUp();
    renderer_ = engine::Renderer::createNull();
    renderer_->attachToDirector();
    engine::WallClock::setMilliseconds(1'700'000'000'000);
    engine::AudioEngine::useNullBackend();
    AudioManager::getInstance()->end();
    ASSERT_TRUE(AudioManager::getInstance()->initialize());
    ASSERT_TRUE(UserInfoManager::getInstance()->initialize());
    GameConfigManager::getInstance()->initialize();
    LocaleManager::getInstance()->initialize();
    CustomShadersManager::getInstance()->initialize();
    LevelManager::getInstance()->reset();
    LevelManager::getInstance()->initialize();
    WorldManager::getInstance()->parse(getOneWorldCatalogue());
    ASSERT_EQ(WorldManager::getInstance()->getWorldCount(), 1);
    std::filesystem::create_directories(dataDir() + "level");
    std::ofstream(dataDir() + "level/level1.json") << getLevelFile();
}

void SettleTest::TearDown() {
    map_ = nullptr;
    hud_ = nullptr;
    table_ = nullptr;
    HeadlessTest::TearDown();
    renderer_->detachFromDirector();
    renderer_.reset();
    AudioManager::getInstance()->end();
    LevelManager::getInstance()->reset();
    WorldManager::getInstance()->parse("{}");
}

void SettleTest::buildPlayScene() {
    auto scene = GamePlayScene::create();
    ASSERT_TRUE(scene);
    engine::Director::getInstance()->replaceScene(scene.get());
    advance(0.5f);
    map_ = scene->getChildByName<MapLayer>("MapLayer");
    hud_ = scene->getChildByName<UILayer>("UILayer");
    table_ = CardsLayer::getRunningCardTable();
    ASSERT_TRUE(map_) << "the play scene has the real map";
    ASSERT_TRUE(hud_);
    ASSERT_TRUE(table_);
    clearSounds();
}

void SettleTest::storeWin(int level, int stars) {
    LevelManager::getInstance()->setLevelResult(LevelResult{level, 90, 100, stars, true});
}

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

void SettleTest::tapCentre(const engine::Node* node) {
    const auto& s = node->getContentSize();
    tap(node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2)));
}

bool SettleTest::inScene(const engine::Node* node) const {
    for (const auto& child : scene()->getChildren())
        if (child.get() == node) return true;
    return false;
}

size_t SettleTest::playsOf(const std::string& file) {
    size_t n = 0;
    for (const auto& call : engine::AudioEngine::getRecordedCalls())
        n += call.kind == engine::AudioCall::Kind::PLAY && call.file == file;
    return n;
}

void SettleTest::clearSounds() {
    engine::AudioEngine::clearRecordedCalls();
}

int SettleTest::poolStars(int desert) const {
    BaseWorld* world = map_ ? map_->getWorld(1) : nullptr;
    const BaseWorld::PoolInfo* pool = world ? world->getPoolInfo(desert - 1) : nullptr;
    return pool ? pool->stars : -1;
}

}  // namespace settletest
