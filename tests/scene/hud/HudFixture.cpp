#include "HudFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "AudioManager.h"
#include "CustomShadersManager.h"
#include "GameConfigManager.h"
#include "GamePlayScene.h"
#include "LevelManager.h"
#include "LocaleManager.h"
#include "WorldManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/app/Director.h"
#include "engine/util/WallClock.h"
#include "engine/scene/Label.h"

namespace hudtest {

namespace {

/// Level 1: the four suits in rank order, dealt as they come.
std::string getLevelFile() {
    std::ostringstream json;
    json << R"({"levelConfigs":{"level1":{"gid":9001,"rev":1,"optimalMoves":80,"stars":[1.2,1.5],"cards":[)";
    bool first = true;
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank) {
            json << (first ? "" : ",") << '"' << suit * 100 + rank << '"';
            first = false;
        }
    json << "]}}}";
    return json.str();
}

}  // namespace

void HudTest::SetUp() {
    HeadlessTest::SetUp();
    setFrame(1080, 1920);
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
    std::ofstream(dataDir() + "level/level1.json") << getLevelFile();
}

void HudTest::TearDown() {
    hud_ = nullptr;
    table_ = nullptr;
    HeadlessTest::TearDown();
    renderer_->detachFromDirector();
    renderer_.reset();
    AudioManager::getInstance()->end();
    LevelManager::getInstance()->reset();
    WorldManager::getInstance()->parse("{}");
}

void HudTest::setFrame(float width, float height) {
    auto* director = engine::Director::getInstance();
    director->setFrameSize(engine::Size(width, height));
    director->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FIXED_WIDTH);
}

void HudTest::buildPlayScene() {
    auto scene = GamePlayScene::create();
    ASSERT_TRUE(scene);
    engine::Director::getInstance()->replaceScene(scene.get());
    step();
    hud_ = scene->getChildByName<UILayer>("UILayer");
    table_ = CardsLayer::getRunningCardTable();
    ASSERT_TRUE(hud_);
    ASSERT_TRUE(table_);
    clearSounds();
}

void HudTest::beginGameUnder(int rule) {
    table_->setScoringRuleForThisRound(rule);
    hud_->onGameBegin();
}

void HudTest::startLevel(int rule) {
    GameConfigManager::getInstance()->setScoringRule(static_cast<GameConfigManager::ScoringRule>(rule));
    table_->startGame(1);
    advance(3.0f);
    ASSERT_EQ(state(), FSM_STATE_STABLE);
    clearSounds();
}

void HudTest::layOut(const std::map<int, std::vector<Placed>>& piles) {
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

size_t HudTest::playsOf(const std::string& file) {
    size_t n = 0;
    for (const auto& call : engine::AudioEngine::getRecordedCalls())
        n += call.kind == engine::AudioCall::Kind::PLAY && call.file == file;
    return n;
}

void HudTest::clearSounds() {
    engine::AudioEngine::clearRecordedCalls();
}

std::vector<std::string> HudTest::floatingTexts() const {
    std::vector<std::string> texts;
    for (const auto& child : scene()->getChildren())
        if (child->getName() == ScoreElement::FLOATING_TEXT_NAME)
            if (auto* label = dynamic_cast<engine::Label*>(child.get())) texts.push_back(label->getString());
    return texts;
}

engine::Vec2 HudTest::worldPos(const engine::Node* node) {
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                             : node->getPosition();
}

}  // namespace hudtest
