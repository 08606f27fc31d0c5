#include "CardTableFixture.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "AudioManager.h"
#include "AutoCompleteWindow.h"
#include "CustomShadersManager.h"
#include "DualFacesSprite.h"
#include "GameConfigManager.h"
#include "GamePlayScene.h"
#include "LevelManager.h"
#include "NoUsefulMovesWindow.h"
#include "UIBaseWindow.h"
#include "WorldManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/app/Director.h"
#include "engine/util/WallClock.h"

namespace cardstest {

// ---------------------------------------------------------------------------------------------------
// RecordingHUD

bool RecordingHUD::init() {
    if (!Layer::init()) return false;
    setName("UILayer");
    scheduleUpdate();
    return true;
}

void RecordingHUD::onGameBegin() {
    ++gameBegins_;
    moves_ = 0;
    score_ = displayed_ = 0;
    elapsed_ = 0;
    timing_ = false;
    scoreCalls_.clear();
}

void RecordingHUD::showAndHideButtons(const std::vector<std::string>& show, const std::vector<std::string>& hide) {
    for (const auto& name : show) active_.insert(name);
    for (const auto& name : hide) active_.erase(name);
}

void RecordingHUD::setButtonActive(const std::string& name, bool active) {
    if (active)
        active_.insert(name);
    else
        active_.erase(name);
}

void RecordingHUD::addScore(int delta, bool immediately) {
    scoreCalls_.push_back(delta);
    score_ += delta;
    if (immediately) displayed_ = score_;
}

void RecordingHUD::update(float dt) {
    if (timing_) elapsed_ += dt;
    if (displayed_ == score_) return;
    // A few frames of counting up, as the real display does.
    const int step = std::max(1, std::abs(score_ - displayed_) / 4);
    displayed_ += score_ > displayed_ ? std::min(step, score_ - displayed_) : -std::min(step, displayed_ - score_);
    if (displayed_ != score_) return;
    auto* table = CardsLayer::getRunningCardTable();
    if (table && table->getBalanced() && table->getFSM()->getCurrentState() == FSM_STATE_BALANCE)
        table->getFSM()->changeState(FSM_STATE_GAME_WIN);
}

// ---------------------------------------------------------------------------------------------------
// CardTableTest

std::vector<int> CardTableTest::getTapDeal() {
    std::vector<int> deal = {206, 108, 107, 10, 9, 8, 304, 303, 302, 301, 205, 204, 203, 202,
                             201, 106, 105, 104, 103, 102, 101, 7,   6,   5,   4,   3,   2,   1};
    // Drawn one by one, the stock comes out in the order the foundations want it.
    std::vector<int> draws;
    for (int r = 5; r <= 13; ++r) draws.push_back(300 + r);
    for (int r = 7; r <= 13; ++r) draws.push_back(200 + r);
    for (int r = 9; r <= 13; ++r) draws.push_back(100 + r);
    for (int r = 11; r <= 13; ++r) draws.push_back(r);
    deal.insert(deal.end(), draws.rbegin(), draws.rend());
    return deal;
}

std::vector<int> CardTableTest::getAutoDeal() {
    std::vector<int> deal = getTapDeal();
    deal.resize(28);
    // The stock's ranks never rise from top to bottom: turned over in one go, the waste's top card is
    // always the lowest, so the automatic completion can collect everything.
    const int bottomUp[24] = {305, 306, 207, 307, 208, 308, 109, 209, 309, 110, 210, 310,
                              11,  111, 211, 311, 12,  112, 212, 312, 13,  113, 213, 313};
    deal.insert(deal.end(), std::begin(bottomUp), std::end(bottomUp));
    return deal;
}

void CardTableTest::writeLevels(const std::map<int, std::vector<int>>& levels, int optimalMoves,
                                const std::map<int, int>& optimalByLevel) {
    std::ostringstream json;
    json << "{\"levelConfigs\":{";
    bool firstLevel = true;
    for (const auto& [number, deal] : levels) {
        if (!firstLevel) json << ",";
        firstLevel = false;
        auto own = optimalByLevel.find(number);
        json << "\"level" << number << "\":{\"gid\":" << 9000 + number << ",\"rev\":2,\"optimalMoves\":"
             << (own == optimalByLevel.end() ? optimalMoves : own->second)
             << ",\"stars\":[1.2,1.5],\"cards\":[";
        for (size_t i = 0; i < deal.size(); ++i) json << (i ? "," : "") << "\"" << deal[i] << "\"";
        json << "]}";
    }
    json << "}}";
    std::filesystem::create_directories(dataDir() + "level");
    std::ofstream(dataDir() + "level/level1.json") << json.str();
}

void CardTableTest::SetUp() {
    HeadlessTest::SetUp();
    renderer_ = engine::Renderer::createNull();
    renderer_->attachToDirector();
    engine::WallClock::setMilliseconds(1'700'000'000'000);
    engine::AudioEngine::useNullBackend();
    GameConfigManager::getInstance()->initialize();
    AudioManager::getInstance()->initialize();
    CustomShadersManager::getInstance()->initialize();
    LevelManager::getInstance()->reset();
    LevelManager::getInstance()->initialize();
    WorldManager::getInstance()->parse(R"({"worlds":[{"worldType":1,"water":[40,50,60,70]}]})");
    writeLevels({{1, getTapDeal()}, {2, getAutoDeal()}, {3, getTapDeal()}, {4, getAutoDeal()}});

    auto scene = GamePlayScene::create();
    ASSERT_TRUE(scene);
    // The table is tested alone: the map would cover it, and the HUD is a recording one.
    scene->removeChildByName("MapLayer");
    scene->removeChildByName("UILayer");
    auto hud = RecordingHUD::create();
    scene->addChild(hud.get());
    hud_ = hud.get();
    // The wall clock follows the simulated frames, so the game's millisecond rules run on game time.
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
    table_ = CardsLayer::getRunningCardTable();
    ASSERT_TRUE(table_);
    clearSounds();
}

void CardTableTest::TearDown() {
    table_ = nullptr;
    hud_ = nullptr;
    HeadlessTest::TearDown();
    renderer_->detachFromDirector();
    renderer_.reset();
    engine::AudioEngine::end();
    LevelManager::getInstance()->reset();
    WorldManager::getInstance()->parse("{}");
}

void CardTableTest::startLevel(int level, int rule, int drawCount) {
    auto* config = GameConfigManager::getInstance();
    config->setItem("game_config_draw_cards_cnt", std::to_string(drawCount));
    config->setScoringRule(static_cast<GameConfigManager::ScoringRule>(rule));
    // A settlement opened by an earlier win in the same test would cover the table: let it arrive,
    // then take it away, as the player's choice in it would.
    if (table_->getFSM() && table_->getFSM()->getCurrentState() == FSM_STATE_GAME_WIN) advance(6.0f);
    auto children = engine::Director::getInstance()->getRunningScene()->getChildren();
    for (auto& child : children)
        if (dynamic_cast<UIBaseWindow*>(child.get())) child->removeFromParent();
    table_->startGame(level);
    settle(2.0f);
    ASSERT_EQ(state(), FSM_STATE_STABLE);
    clearSounds();
}

void CardTableTest::layOut(const std::map<int, std::vector<Placed>>& piles) {
    for (int id = PILE_ID_DEAL; id <= PILE_ID_FOUNDATION_4; ++id) pile(id)->clearCards();
    for (const auto& [code, c] : table_->getCardsMap()) {
        c->stopAllActions();
        c->setPileID(PILE_ID_NONE);
        c->setVisible(false);
    }
    for (const auto& [id, placed] : piles) {
        CardVector cards;
        for (const auto& p : placed) {
            Card* c = card(p.code);
            c->setVisible(true);
            c->setOpacity(255);
            c->setTouchEnabled(true);
            c->flipCardWithDuration(p.faceUp, 0, true);
            c->setPileID(id == PILE_ID_WASTE ? PILE_ID_STOCK : PILE_ID_WASTE);
            cards.emplace_back(c);
        }
        if (id == PILE_ID_WASTE) {
            pile(id)->addCards(cards, true);
        } else {
            for (const auto& c : cards) pile(id)->addCards({c}, false);
        }
    }
    settle();
    table_->getFSM()->changeState(FSM_STATE_STABLE);
    clearSounds();
}

void CardTableTest::settleCards(float seconds) {
    auto busy = [this] {
        for (const auto& [code, c] : table_->getCardsMap()) {
            if (c->getNumberOfRunningActions() > 0) return true;
            if (c->getDualFacesSprite() && c->getDualFacesSprite()->getNumberOfRunningActions() > 0) return true;
        }
        return table_->getNumberOfRunningActions() > 0;
    };
    for (float t = 0; t < seconds && busy(); t += 1.f / 60) step();
}

std::vector<int> CardTableTest::codes(int pileId) const {
    std::vector<int> out;
    for (const auto& c : pile(pileId)->getCards()) out.push_back(c->getCode());
    return out;
}

engine::Vec2 CardTableTest::touchPoint(const Card* c) const {
    engine::Vec2 at = c->getParent()->convertToWorldSpace(c->getPosition());
    Pile* p = pile(c->getPileID());
    if (Pile::PileID2PileType(c->getPileID()) == PILE_TYPE_TABLEAU && p->getTopCard() != c) at.y += 45;
    return at;
}

void CardTableTest::tapCard(int code) {
    tap(touchPoint(card(code)));
    settle(0.8f);
    answerOffers();
}

void CardTableTest::dragCardTo(int code, int pileId, float seconds) {
    Card* c = card(code);
    const engine::Vec2 from = touchPoint(c);
    const engine::Vec2 grip = from - c->getParent()->convertToWorldSpace(c->getPosition());
    drag(from, pile(pileId)->getCardsProperWorldPosition() + grip, seconds);
    settle(0.8f);
    answerOffers();
}

void CardTableTest::tapStock() {
    Pile* stock = pile(PILE_ID_STOCK);
    const engine::Vec2 at = stock->getTopCard() ? touchPoint(stock->getTopCard()) : stock->getCardsProperWorldPosition();
    tap(at);
    settle(0.8f);
    answerOffers();
}

bool CardTableTest::answerOffers() {
    if (findOpenWindow<AutoCompleteWindow>()) {
        EXPECT_TRUE(acceptAutoComplete());
        return true;
    }
    if (findOpenWindow<NoUsefulMovesWindow>()) {
        EXPECT_TRUE(answerWindow(&NoUsefulMovesWindow::getResumeButton));
        settle(0.3f);  // until the notice has left and no longer covers the table
        return true;
    }
    return false;
}

std::vector<std::pair<std::string, float>> CardTableTest::getSounds() const {
    std::vector<std::pair<std::string, float>> out;
    for (const auto& call : engine::AudioEngine::getRecordedCalls())
        if (call.kind == engine::AudioCall::Kind::PLAY) out.emplace_back(call.file, call.volume);
    return out;
}

void CardTableTest::clearSounds() { engine::AudioEngine::clearRecordedCalls(); }

int CardTableTest::countSound(const std::string& file) const {
    int n = 0;
    for (const auto& [f, v] : getSounds()) n += f == file;
    return n;
}

}  // namespace cardstest
