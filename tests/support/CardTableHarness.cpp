/*
 * Runs the card game's play scene with a null renderer and recorded sound, and plays it through
 * simulated taps and drags. SetUp puts the shared managers into a known state, writeLevels
 * supplies deals, and runPlayScene starts a scene and finds the table that dealing, laying out and
 * settling work on, so it has to come before them. A test then deals a level or places chosen
 * cards, and playSolution replays a parsed move list, checking after every move that the game
 * recorded it. The free functions read and adapt the shipped worlds and levels.
 */
#include "support/CardTableHarness.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "AudioManager.h"
#include "AutoCompleteWindow.h"
#include "CardsController.h"
#include "CustomShadersManager.h"
#include "DualFacesSprite.h"
#include "GameConfigManager.h"
#include "GamePlayScene.h"
#include "LevelManager.h"
#include "LocaleManager.h"
#include "MapLayer.h"
#include "NoUsefulMovesWindow.h"
#include "UILayer.h"
#include "WorldManager.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/util/WallClock.h"

namespace zvtest {

// A card's code is suit * 100 + rank, with suits 0 to 3 and ranks 1 to 13. The deck therefore runs
// 1 to 13, 101 to 113, 201 to 213 and 301 to 313, which makes 52 codes.
std::vector<int> CardTableHarness::orderedDeck() {
    std::vector<int> deck;
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank) deck.push_back(suit * 100 + rank);
    return deck;
}

// The first 28 codes are the tableau: ranks 1 to 10 of suit 0, 1 to 8 of suit 1, 1 to 6 of suit 2
// and 1 to 4 of suit 3. The loops add the remaining 24, each suit starting where the tableau
// stops, so all 52 cards occur once.
std::vector<int> CardTableHarness::tapDeal() {
    std::vector<int> deal = {206, 108, 107, 10,  9,   8,   304, 303, 302, 301, 205, 204, 203, 202,
                             201, 106, 105, 104, 103, 102, 101, 7,   6,   5,   4,   3,   2,   1};
    // Drawn one by one, the stock comes out in the order the foundations want it.
    std::vector<int> draws;
    for (int r = 5; r <= 13; ++r) draws.push_back(300 + r);
    for (int r = 7; r <= 13; ++r) draws.push_back(200 + r);
    for (int r = 9; r <= 13; ++r) draws.push_back(100 + r);
    for (int r = 11; r <= 13; ++r) draws.push_back(r);
    // Appended backwards because the last code of a deal is the first card drawn: 305 ends the
    // list and comes out first, while 13 stands at index 28 and comes out last.
    deal.insert(deal.end(), draws.rbegin(), draws.rend());
    return deal;
}

std::vector<int> CardTableHarness::autoDeal() {
    std::vector<int> deal = tapDeal();
    // Keeps the 28 tableau cards and drops the 24 stock cards, which are replaced below by the
    // same cards in another order.
    deal.resize(28);
    // Turned over in one go, the waste's top card is always the lowest, so the automatic completion
    // can collect everything.
    const int bottomUp[24] = {305, 306, 207, 307, 208, 308, 109, 209, 309, 110, 210, 310,
                              11,  111, 211, 311, 12,  112, 212, 312, 13,  113, 213, 313};
    // The list ends with 313, which is turned over first and lies at the bottom of the waste. The
    // 305 comes last and lies on top.
    deal.insert(deal.end(), std::begin(bottomUp), std::end(bottomUp));
    return deal;
}

// Keeps as many worlds as there are entries in water and replaces their water lists, leaving the
// other fields as shipped. With two entries, the first two worlds remain. Entries beyond the
// number of shipped worlds are ignored.
std::string shippedWorldsJson(const std::vector<DesertWater>& water) {
    rapidjson::Document doc;
    doc.Parse(engine::FileUtils::getInstance()->getStringFromFile("res/map/worlds/worlds.json").c_str());
    rapidjson::Value& worlds = doc["worlds"];
    while (worlds.Size() > water.size()) worlds.PopBack();
    // After the cut above there are no more worlds than entries, so the index is valid for both.
    for (rapidjson::SizeType i = 0; i < worlds.Size(); ++i) {
        rapidjson::Value& list = worlds[i]["water"];
        list.Clear();
        // The list is part of the document, so its new values must take their memory from the
        // document's allocator.
        for (int w : water[i]) list.PushBack(w, doc.GetAllocator());
    }
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    doc.Accept(writer);
    return out.GetString();
}

// Reads steps separated by white space: "7-3x2" moves two cards from pile 7 to pile 3, and "auto"
// marks the automatic completion. In "7-3" two numbers are enough, and the count keeps its
// default. Steps are appended to the list without clearing it, and after a false return it still
// holds those read before the bad token.
bool parseSolution(const std::string& text, std::vector<SolutionStep>& steps) {
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        SolutionStep s;
        if (token == "auto") {
            s.automatic = true;
        } else if (std::sscanf(token.c_str(), "%d-%dx%d", &s.from, &s.to, &s.count) < 2) {
            return false;
        }
        steps.push_back(s);
    }
    return true;
}

// Reads from the source tree and not from the test's data directory. A missing file yields an
// empty text, which does not parse to an object, so the result is false and the level is left as
// it was.
bool readShippedLevel(int number, ShippedLevel& level) {
    auto read = [](const std::string& path) {
        std::ifstream in(std::string(ZV_SOURCE_ROOT) + "/" + path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    rapidjson::Document pack, solved;
    pack.Parse(read("res/level/level1.json").c_str());
    solved.Parse(read("assets/levels/level1_solutions.json").c_str());
    const std::string name = "level" + std::to_string(number);
    if (!pack.IsObject() || !pack.HasMember("levelConfigs") ||
        !pack["levelConfigs"].HasMember(name.c_str()) || !solved.IsObject() ||
        !solved.HasMember(name.c_str()))
        return false;
    const auto& config = pack["levelConfigs"][name.c_str()];
    level.deal.clear();
    // The pack stores card codes as strings, so "107" becomes the number 107.
    for (const auto& code : config["cards"].GetArray()) level.deal.push_back(std::atoi(code.GetString()));
    level.optimalMoves = config["optimalMoves"].GetInt();
    level.solution = solved[name.c_str()]["solution"].GetString();
    return true;
}

void CardTableHarness::SetUp() {
    HeadlessTest::SetUp();
    renderer_ = engine::Renderer::createNull();
    engine::Director::getInstance()->attachRenderer(renderer_.get());
    // Every test starts at the same moment, so results that depend on the time of day can be
    // repeated.
    engine::WallClock::setMilliseconds(1'700'000'000'000);
    engine::AudioEngine::useNullBackend();
    // The audio manager outlives a single test, so it is ended before it is started again, now on
    // the null backend chosen above.
    AudioManager::getInstance()->end();
    ASSERT_TRUE(AudioManager::getInstance()->initialize());
    GameConfigManager::getInstance()->initialize();
    // Tables, bars and windows are tested without the first-run tutorials over them.
    markTutorialsShown(true);
    LocaleManager::getInstance()->initialize();
    CustomShadersManager::getInstance()->initialize();
    LevelManager::getInstance()->reset();
    LevelManager::getInstance()->initialize();
    // One small world with fixed water values takes the place of the shipped ones, so tests do not
    // depend on that file.
    WorldManager::getInstance()->parse(R"({"worlds":[{"worldType":1,"water":[40,50,60,70]}]})");
}

void CardTableHarness::TearDown() {
    table_ = nullptr;
    map_ = nullptr;
    HeadlessTest::TearDown();
    // The check covers a SetUp that ended before the renderer was made. Detaching comes before the
    // release, or the director would be left with a pointer to a destroyed renderer.
    if (renderer_) engine::Director::getInstance()->detachRenderer(renderer_.get());
    renderer_.reset();
    AudioManager::getInstance()->end();
    LevelManager::getInstance()->reset();
    WorldManager::getInstance()->parse("{}");
}

// Writes the given levels into one file, which replaces that of an earlier call, so levels needed
// together must be passed together. With a gidBase of 100, level 3 gets the gid 103. An entry in
// optimalByLevel takes precedence over the common optimalMoves.
void CardTableHarness::writeLevels(const std::map<int, std::vector<int>>& levels,
                                   const LevelFileOptions& options) const {
    std::ostringstream json;
    json << "{\"levelConfigs\":{";
    bool firstLevel = true;
    for (const auto& [number, deal] : levels) {
        if (!firstLevel) json << ",";
        firstLevel = false;
        auto own = options.optimalByLevel.find(number);
        json << "\"level" << number << "\":{\"gid\":" << options.gidBase + number
             << ",\"rev\":" << options.rev << ",\"optimalMoves\":"
             << (own == options.optimalByLevel.end() ? options.optimalMoves : own->second)
             << ",\"stars\":[1.2,1.5],\"cards\":[";
        for (size_t i = 0; i < deal.size(); ++i) json << (i ? "," : "") << "\"" << deal[i] << "\"";
        json << "]}";
    }
    json << "}}";
    std::filesystem::create_directories(dataDir() + "level");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // when the next line of the test runs.
    std::ofstream(dataDir() + "level/level1.json") << json.str();
}

void CardTableHarness::writeLevels(const std::vector<int>& numbers, const std::vector<int>& deal,
                                   const LevelFileOptions& options) const {
    std::map<int, std::vector<int>> levels;
    for (int number : numbers) levels[number] = deal;
    writeLevels(levels, options);
}

engine::RefPtr<GamePlayScene> CardTableHarness::createPlayScene() { return GamePlayScene::create(); }

void CardTableHarness::runPlayScene(GamePlayScene* scene, const PlaySceneOptions& options) {
    ASSERT_TRUE(scene);
    if (options.gameTimeClock) {
        auto clock = engine::Node::create();
        clock->schedule(
            [carry = 0.0](float dt) mutable {
                // Carries the fraction of a millisecond over to the next frame. At 60 frames a
                // second a frame is 16.67 ms: the first adds 16 and keeps 0.67, the next adds 17
                // and keeps 0.33. Without this the clock would lose 40 ms every second.
                carry += dt * 1000.0;
                const auto whole = static_cast<int64_t>(carry);
                carry -= static_cast<double>(whole);
                engine::WallClock::advanceMilliseconds(whole);
            },
            "wall_clock");
        scene->addChild(clock.get());
    }
    engine::Director::getInstance()->replaceScene(scene);
    // The new scene needs frames to take over before its table can be looked up.
    advance(options.startSeconds);
    table_ = CardsLayer::getRunningCardTable();
    map_ = scene->getChildByName<MapLayer>("MapLayer");
    // A failed assertion leaves this function but not the test that called it. The map is not
    // checked, so map_ may be null.
    ASSERT_TRUE(table_);
    clearSounds();
}

void CardTableHarness::buildPlayScene(const PlaySceneOptions& options) {
    auto scene = createPlayScene();
    runPlayScene(scene.get(), options);
}

UILayer* CardTableHarness::findHudLayer() const {
    engine::Scene* running = scene();
    return running ? running->getChildByName<UILayer>("UILayer") : nullptr;
}

void CardTableHarness::setScoringRule(int rule) {
    GameConfigManager::getInstance()->setScoringRule(static_cast<GameConfigManager::ScoringRule>(rule));
}

void CardTableHarness::setDrawCount(int count) {
    GameConfigManager::getInstance()->setItem("game_config_draw_cards_cnt", std::to_string(count));
}

// The time given must be long enough for the whole deal, as the table has to be stable by then.
// The sounds of dealing are dropped so that a test counts its own.
void CardTableHarness::dealLevel(int level, float seconds) {
    table_->startGame(level);
    advance(seconds);
    ASSERT_EQ(state(), FSM_STATE_STABLE);
    clearSounds();
}

// Replaces whatever is on the table with the given piles, without going through the rules of play.
// Cards that the layout does not name stay hidden and belong to no pile.
void CardTableHarness::layOut(const Layout& piles, WasteFill waste) {
    for (int id = PILE_ID_DEAL; id <= PILE_ID_FOUNDATION_4; ++id) pile(id)->clearCards();
    for (const auto& [code, c] : table_->getCardsMap()) {
        // A move still running from the deal would go on pulling the card away from its new place.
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
            // Cards arrive from a pile that lets the receiving pile lay them out without a flip.
            c->setPileID(id == PILE_ID_WASTE ? PILE_ID_STOCK : PILE_ID_WASTE);
            cards.emplace_back(c);
        }
        // The waste can be filled by one call with all its cards or by one call per card, and the
        // test chooses which. Other piles take their cards one at a time.
        if (id == PILE_ID_WASTE && waste == WasteFill::AtOnce) {
            pile(id)->addCards(cards, true);
        } else {
            for (const auto& c : cards) pile(id)->addCards({c}, id == PILE_ID_WASTE);
        }
    }
    // Gives the cards time to arrive before the state is set to stable by hand, since no regular
    // move has brought the table there.
    advance(1.0f);
    table_->getFSM()->changeState(FSM_STATE_STABLE);
    clearSounds();
}

std::vector<int> CardTableHarness::codes(int pileId) const {
    std::vector<int> out;
    for (const auto& c : pile(pileId)->getCards()) out.push_back(c->getCode());
    return out;
}

// A position is given in the parent's coordinates, so the parent has to convert it. A node without
// a parent has its position returned unchanged.
engine::Vec2 CardTableHarness::worldPos(const engine::Node* node) {
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                             : node->getPosition();
}

// A covered tableau card has its middle under the cards above it, so the point is raised by 45 to
// the strip that still shows. With the card at height 600 the touch goes to 645. The top card is
// touched at its own position.
engine::Vec2 CardTableHarness::touchPoint(const Card* c) const {
    engine::Vec2 at = worldPos(c);
    Pile* p = pile(c->getPileID());
    if (Pile::PileID2PileType(c->getPileID()) == PILE_TYPE_TABLEAU && p->getTopCard() != c) at.y += 45;
    return at;
}

void CardTableHarness::tapCard(int code) {
    tap(touchPoint(card(code)));
    advance(0.8f);
}

void CardTableHarness::tapStock() {
    Pile* stock = pile(PILE_ID_STOCK);
    // An empty stock has no card to aim at, so the tap goes to the place where its cards would
    // lie.
    tap(stock->getTopCard() ? touchPoint(stock->getTopCard()) : stock->getCardsProperWorldPosition());
    advance(0.8f);
}

// Steps frame by frame until nothing moves, with the given seconds as the upper limit. It does not
// report running out of time, and it takes no step if the table is already at rest.
void CardTableHarness::settleCards(float seconds) {
    auto busy = [this] {
        for (const auto& [code, c] : table_->getCardsMap()) {
            if (c->getNumberOfRunningActions() > 0) return true;
            // The card's face sprite runs actions of its own, so the card itself can be idle while
            // the sprite is still busy.
            if (c->getDualFacesSprite() && c->getDualFacesSprite()->getNumberOfRunningActions() > 0)
                return true;
        }
        return table_->getNumberOfRunningActions() > 0;
    };
    for (float t = 0; t < seconds && busy(); t += 1.f / 60) step();
}

// Answers at most one window per call, the completion offer before the notice about useful moves,
// and returns false when neither is open.
bool CardTableHarness::answerOffers() {
    if (findOpenWindow<AutoCompleteWindow>()) {
        EXPECT_TRUE(acceptAutoComplete());
        return true;
    }
    if (findOpenWindow<NoUsefulMovesWindow>()) {
        EXPECT_TRUE(answerWindow(&NoUsefulMovesWindow::getResumeButton));
        advance(0.3f);  // until the notice has left and no longer covers the table
        return true;
    }
    return false;
}

// Plays the steps by touch and returns how many moves were recorded and how many of them count. It
// stops early with a test failure if a pile is too small or a move does not happen, and then
// returns the numbers so far.
Replayed CardTableHarness::playSolution(const std::vector<SolutionStep>& steps) {
    Replayed done;
    auto moving = [this] {
        const int s = state();
        return s == FSM_STATE_GAME_START || s == FSM_STATE_DEAL_CARDS || s == FSM_STATE_MOVE_CARDS;
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        const SolutionStep& s = steps[i];
        // A card answers once it has landed and turned, and the table once it is stable again.
        settleCards();
        for (float t = 0; t < 3 && moving(); t += 1.f / 60) step();
        // Once the player has accepted the completion offer, the rest of the sequence is its work.
        if (s.automatic || state() != FSM_STATE_STABLE || findOpenWindow<AutoCompleteWindow>()) break;
        SCOPED_TRACE("step " + std::to_string(i + 1) + ": " + std::to_string(s.from) + "-" +
                     std::to_string(s.to));
        const size_t before = table()->getCardsController()->getMoves().size();
        // Drawing a card and turning the waste back over are both done by tapping the stock; other
        // moves are drags.
        if (s.from == PILE_ID_STOCK || (s.from == PILE_ID_WASTE && s.to == PILE_ID_STOCK)) {
            Pile* stock = pile(PILE_ID_STOCK);
            tap(stock->getTopCard() ? touchPoint(stock->getTopCard()) : stock->getCardsProperWorldPosition());
        } else {
            Pile* from = pile(s.from);
            const int n = static_cast<int>(from->getCardsCount());
            // Guards the index below, which would be negative if the pile held fewer cards than
            // the step moves.
            if (n < s.count) {
                ADD_FAILURE() << "the pile holds " << n << " cards";
                return done;
            }
            // Picks the lowest card of the moved run: with 5 cards in the pile and a count of 2
            // this is index 3, and the card after it comes along.
            Card* c = from->getCards()[static_cast<size_t>(n - s.count)].get();
            const engine::Vec2 at = touchPoint(c);
            // The distance from the card's position to the finger. Adding it to the target brings
            // the card itself, not the finger, to the pile's place; for a covered card it is (0,
            // 45).
            const engine::Vec2 grip = at - c->getParent()->convertToWorldSpace(c->getPosition());
            drag(at, pile(s.to)->getCardsProperWorldPosition() + grip, 0.25f);
        }
        settleCards();
        // The move that makes completion possible brings up the offer; the player accepts it.
        answerOffers();
        const auto& moves = table()->getCardsController()->getMoves();
        // Looks at the first move added since the step began and not at the last one, because an
        // accepted completion may already have added moves of its own.
        if (moves.size() <= before || moves[before]->getToPile() != s.to) {
            ADD_FAILURE() << "the move did not happen; state " << state() << ", moves " << moves.size();
            return done;
        }
        ++done.recorded;
        // True when a tableau pile was emptied and the target holds nothing but the moved cards,
        // so a complete column has changed to an empty place. The game's own rule then decides
        // whether that counts.
        const bool wholeColumn = s.count == static_cast<int>(moves.back()->getCards().size()) &&
                                 Pile::PileID2PileType(s.from) == PILE_TYPE_TABLEAU &&
                                 pile(s.from)->isEmpty() &&
                                 static_cast<int>(pile(s.to)->getCardsCount()) == s.count;
        done.counted += CardsController::isCountedMove(s.from, s.to, wholeColumn) ? 1 : 0;
    }
    // An offer that comes a little after the last move is answered too.
    for (float t = 0; t < 2 && state() == FSM_STATE_STABLE && !findOpenWindow<AutoCompleteWindow>();
         t += 0.1f)
        advance(0.1f);
    answerOffers();
    // Allows up to 600 * 0.05 = 30 seconds for the win. The function returns either way, so a
    // caller that expects a win has to check the state.
    for (int i = 0; i < 600 && state() != FSM_STATE_GAME_WIN; ++i) advance(0.05f);
    return done;
}

bool CardTableHarness::inScene(const engine::Node* node) const {
    for (const auto& child : scene()->getChildren())
        if (child.get() == node) return true;
    return false;
}

// Lists the started sounds in the order of the calls, each with its volume; other recorded audio
// calls are left out.
std::vector<std::pair<std::string, float>> CardTableHarness::getSounds() {
    std::vector<std::pair<std::string, float>> out;
    for (const auto& call : engine::AudioEngine::getRecordedCalls())
        if (call.kind == engine::AudioCall::Kind::PLAY) out.emplace_back(call.file, call.volume);
    return out;
}

size_t CardTableHarness::playsOf(const std::string& file) {
    size_t n = 0;
    for (const auto& [played, volume] : getSounds()) n += played == file;
    return n;
}

void CardTableHarness::clearSounds() { engine::AudioEngine::clearRecordedCalls(); }

}  // namespace zvtest
