#include "HintTableFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "AudioManager.h"
#include "CustomShadersManager.h"
#include "GameConfigManager.h"
#include "GamePlayScene.h"
#include "HintLayer.h"
#include "LevelManager.h"
#include "LocaleManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/app/Director.h"
#include "engine/util/WallClock.h"

namespace hintstest {

std::string describe(const HintSteps& steps) {
    std::ostringstream out;
    for (const auto& step : steps) {
        out << "[";
        for (int i = 0; i < step.size; ++i) {
            const HintMove& m = step.moves[static_cast<size_t>(i)];
            out << (i ? ", " : "") << m.fromPile << ">" << m.toPile << " @" << m.start << "x" << m.count;
        }
        out << "] ";
    }
    return out.str();
}

void HintTableTest::SetUp() {
    HeadlessTest::SetUp();
    renderer_ = engine::Renderer::createNull();
    renderer_->attachToDirector();
    engine::WallClock::setMilliseconds(1'700'000'000'000);
    engine::AudioEngine::useNullBackend();
    GameConfigManager::getInstance()->initialize();
    AudioManager::getInstance()->initialize();
    CustomShadersManager::getInstance()->initialize();
    LocaleManager::getInstance()->initialize();
    std::ostringstream json;
    json << "{\"levelConfigs\":{\"level1\":{\"gid\":1,\"rev\":1,\"optimalMoves\":100,\"stars\":[1.2,1.5],"
            "\"cards\":[";
    for (int i = 0; i < 52; ++i) json << (i ? "," : "") << "\"" << (i / 13) * 100 + i % 13 + 1 << "\"";
    json << "]}}}";
    std::filesystem::create_directories(dataDir() + "level");
    std::ofstream(dataDir() + "level/level1.json") << json.str();
    LevelManager::getInstance()->reset();
    LevelManager::getInstance()->initialize();

    auto scene = GamePlayScene::create();
    ASSERT_TRUE(scene);
    engine::Director::getInstance()->replaceScene(scene.get());
    step();
    table_ = CardsLayer::getRunningCardTable();
    ASSERT_TRUE(table_);
}

void HintTableTest::TearDown() {
    table_ = nullptr;
    HeadlessTest::TearDown();
    renderer_->detachFromDirector();
    renderer_.reset();
    engine::AudioEngine::end();
    LevelManager::getInstance()->reset();
}

void HintTableTest::startGame(int rule, int drawCount) {
    auto* config = GameConfigManager::getInstance();
    config->setItem("game_config_draw_cards_cnt", std::to_string(drawCount));
    config->setScoringRule(static_cast<GameConfigManager::ScoringRule>(rule));
    table_->startGame(1);
    advance(2.0f);
    ASSERT_EQ(state(), FSM_STATE_STABLE);
}

void HintTableTest::layOut(const Layout& piles) {
    for (int id = PILE_ID_DEAL; id <= PILE_ID_FOUNDATION_4; ++id) pile(id)->clearCards();
    for (const auto& [code, c] : table_->getCardsMap()) {
        c->stopAllActions();
        c->setPileID(PILE_ID_NONE);
        c->setVisible(false);
    }
    for (const auto& [id, placed] : piles) {
        for (const auto& p : placed) {
            Card* c = card(p.code);
            c->setVisible(true);
            c->setOpacity(255);
            c->setTouchEnabled(true);
            c->flipCardWithDuration(p.faceUp, 0, true);
            // Cards arrive from a pile that lets the receiving pile lay them out without a flip.
            c->setPileID(id == PILE_ID_WASTE ? PILE_ID_STOCK : PILE_ID_WASTE);
            pile(id)->addCards({engine::RefPtr<Card>(c)}, id == PILE_ID_WASTE);
        }
    }
    advance(1.0f);
    table_->getFSM()->changeState(FSM_STATE_STABLE);
}

void HintTableTest::play(int from, int start, int count, int to) {
    const CardVector cards = pile(from)->getSubCards(start, count);
    ASSERT_FALSE(cards.empty()) << "nothing at " << from << " @" << start;
    auto* controller = table_->getCardsController();
    controller->onPrepareMoveCards(cards, from);
    controller->onUpdateDstPile(cards, to);
    controller->onDidMoveCards(false);
    ASSERT_EQ(cards.front()->getPileID(), to) << "the move " << from << " > " << to << " was refused";
}

void HintTableTest::playTop(int from, int count, int to) {
    play(from, static_cast<int>(pile(from)->getCardsCount()) - count, count, to);
}

HintSteps HintTableTest::search(bool* isCycle) {
    bool cycle = false;
    HintSteps steps = table_->getHintSteps(cycle, false);
    if (isCycle) *isCycle = cycle;
    return steps;
}

void HintTableTest::layOutPingPong(std::vector<Placed> stock) {
    layOut({{PILE_ID_STOCK, std::move(stock)},
            {PILE_ID_TABLEAU_1, {down(107), {6}}},
            {PILE_ID_TABLEAU_2, {down(307)}},
            {PILE_ID_TABLEAU_3, {down(313), {201}}}});
    playTop(PILE_ID_TABLEAU_3, 1, PILE_ID_FOUNDATION_1);
}

float HintTableTest::waitForHint(float limit) {
    float waited = 0;
    while (!hintLayer() && waited < limit) {
        step();
        waited += 1.f / 60;
    }
    return hintLayer() ? waited : -1;
}

HintLayer* HintTableTest::hintLayer() const {
    return dynamic_cast<HintLayer*>(scene()->getChildByName(HintLayer::kName));
}

std::vector<int> HintTableTest::codes(int pileId) const {
    std::vector<int> out;
    for (const auto& c : pile(pileId)->getCards()) out.push_back(c->getCode());
    return out;
}

}  // namespace hintstest
