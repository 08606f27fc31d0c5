#include "InGameFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "AudioManager.h"
#include "CustomShadersManager.h"
#include "GameConfigManager.h"
#include "GamePlayScene.h"
#include "LevelManager.h"
#include "LocaleManager.h"
#include "UserInfoManager.h"
#include "WorldManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/app/Director.h"
#include "engine/util/WallClock.h"

namespace ingametest {

namespace {

/// The four suits in rank order, dealt as they come, under the given level numbers.
std::string getLevelFile(const std::vector<int>& levels) {
    std::ostringstream json;
    json << R"({"levelConfigs":{)";
    for (size_t i = 0; i < levels.size(); ++i) {
        json << (i ? "," : "") << "\"level" << levels[i] << "\":{\"gid\":" << 9000 + levels[i]
             << R"(,"rev":1,"optimalMoves":80,"stars":[1.2,1.5],"cards":[)";
        for (int suit = 0; suit < 4; ++suit)
            for (int rank = 1; rank <= 13; ++rank)
                json << (suit + rank > 1 ? "," : "") << '"' << suit * 100 + rank << '"';
        json << "]}";
    }
    json << "}}";
    return json.str();
}

}  // namespace

void InGameTest::SetUp() {
    HeadlessTest::SetUp();
    renderer_ = engine::Renderer::createNull();
    renderer_->attachToDirector();
    engine::WallClock::setMilliseconds(1'700'000'000'000);
    engine::AudioEngine::useNullBackend();
    AudioManager::getInstance()->end();
    ASSERT_TRUE(AudioManager::getInstance()->initialize());
    GameConfigManager::getInstance()->initialize();
    LocaleManager::getInstance()->initialize();
    CustomShadersManager::getInstance()->initialize();
    LevelManager::getInstance()->reset();
    LevelManager::getInstance()->initialize();
    WorldManager::getInstance()->parse(R"({"worlds":[{"worldType":1,"water":[40,50,60,70]}]})");
    std::filesystem::create_directories(dataDir() + "level");
    std::ofstream(dataDir() + "level/level1.json") << getLevelFile({1, 25, 26, 100});
    storeLives(5);
}

void InGameTest::TearDown() {
    hud_ = nullptr;
    table_ = nullptr;
    map_ = nullptr;
    HeadlessTest::TearDown();
    renderer_->detachFromDirector();
    renderer_.reset();
    AudioManager::getInstance()->end();
    LevelManager::getInstance()->reset();
    WorldManager::getInstance()->parse("{}");
}

void InGameTest::buildPlayScene() {
    auto scene = GamePlayScene::create();
    ASSERT_TRUE(scene);
    // The wall clock follows the simulated frames, so the cards' millisecond rules run on game time.
    auto clock = engine::Node::create();
    clock->schedule(
        [carry = 0.0](float dt) mutable {
            carry += dt * 1000.0;
            const auto whole = static_cast<int64_t>(carry);
            carry -= static_cast<double>(whole);
            engine::WallClock::advanceMilliseconds(whole);
        },
        "wall_clock");
    scene->addChild(clock.get());
    engine::Director::getInstance()->replaceScene(scene.get());
    step();
    hud_ = scene->getChildByName<UILayer>("UILayer");
    table_ = CardsLayer::getRunningCardTable();
    map_ = scene->getChildByName<MapLayer>("MapLayer");
    ASSERT_TRUE(hud_);
    ASSERT_TRUE(table_);
    ASSERT_TRUE(map_);
    clearSounds();
}

void InGameTest::startLevel(int level, int rule) {
    GameConfigManager::getInstance()->setScoringRule(static_cast<GameConfigManager::ScoringRule>(rule));
    if (map_->getOpenMap()) map_->closeTileMap();
    table_->startGame(level);
    advance(3.0f);
    ASSERT_EQ(state(), FSM_STATE_STABLE);
    clearSounds();
}

void InGameTest::layOut(const std::map<int, std::vector<Placed>>& piles) {
    for (int id = PILE_ID_DEAL; id <= PILE_ID_FOUNDATION_4; ++id) table_->getPile(id)->clearCards();
    for (const auto& [code, c] : table_->getCardsMap()) {
        c->stopAllActions();
        c->setPileID(PILE_ID_NONE);
        c->setVisible(false);
    }
    for (const auto& [id, placed] : piles) {
        CardVector cards;
        for (const auto& p : placed) {
            Card* c = table_->getCard(p.code);
            c->setVisible(true);
            c->setOpacity(255);
            c->setTouchEnabled(true);
            c->flipCardWithDuration(p.faceUp, 0, true);
            c->setPileID(id == PILE_ID_WASTE ? PILE_ID_STOCK : PILE_ID_WASTE);
            cards.emplace_back(c);
        }
        if (id == PILE_ID_WASTE) {
            table_->getPile(id)->addCards(cards, true);
        } else {
            for (const auto& c : cards) table_->getPile(id)->addCards({c}, false);
        }
    }
    advance(1.0f);
    table_->getFSM()->changeState(FSM_STATE_STABLE);
    clearSounds();
}

void InGameTest::drawFromStock() {
    Card* top = table_->getPile(PILE_ID_STOCK)->getTopCard();
    ASSERT_TRUE(top);
    tap(top->getParent()->convertToWorldSpace(top->getPosition()));
    advance(0.8f);
}

void InGameTest::tapCard(int code) {
    Card* c = table_->getCard(code);
    tap(c->getParent()->convertToWorldSpace(c->getPosition()));
    advance(0.8f);
}

void InGameTest::storeLives(int lives) {
    auto* user = UserInfoManager::getInstance();
    user->setItem(UserInfoManager::KEY_ENERGY, std::to_string(lives));
    user->setItem(UserInfoManager::KEY_ENERGY_TIME, std::to_string(engine::WallClock::nowSeconds()));
}

int InGameTest::getLives() {
    return UserInfoManager::getInstance()->getCurrEnergyCount();
}

void InGameTest::press(UIComponentButton* button, float seconds) {
    ASSERT_TRUE(button);
    const auto& s = button->getContentSize();
    tap(button->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2)));
    advance(seconds);
}

void InGameTest::backKey(float seconds) {
    key(6);
    advance(seconds);
}

size_t InGameTest::playsOf(const std::string& file) {
    size_t n = 0;
    for (const auto& call : engine::AudioEngine::getRecordedCalls())
        n += call.kind == engine::AudioCall::Kind::PLAY && call.file == file;
    return n;
}

void InGameTest::clearSounds() {
    engine::AudioEngine::clearRecordedCalls();
}

}  // namespace ingametest
