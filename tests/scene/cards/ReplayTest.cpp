// Whole levels played to a win from a written move sequence, through injected drags and taps only.
// A sequence is the solutions files' text: "from-to" with pile numbers, "from-toxN" for N cards of a
// column, "3-2" a draw, "2-3" a recycle, "auto" the automatic completion.
#include <rapidjson/document.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "CardTableFixture.h"
#include "LevelManager.h"

namespace cardstest {
namespace {

struct Step {
    int from = 0, to = 0, count = 1;
    bool automatic = false;
};

bool parseSteps(const std::string& text, std::vector<Step>& steps) {
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        Step s;
        if (token == "auto") {
            s.automatic = true;
        } else if (std::sscanf(token.c_str(), "%d-%dx%d", &s.from, &s.to, &s.count) < 2) {
            return false;
        }
        steps.push_back(s);
    }
    return true;
}

/// What a replay did by hand: moves recorded, and how many of them the move counter should see.
struct Replayed {
    size_t recorded = 0;
    int counted = 0;
};

class ReplayTest : public CardTableTest {
protected:
    /// Plays the steps the way a player would, then waits for the end of the game.
    Replayed replay(const std::vector<Step>& steps) {
        Replayed done;
        for (size_t i = 0; i < steps.size(); ++i) {
            const Step& s = steps[i];
            // Once the player has accepted the completion offer, the rest of the sequence is its work.
            if (s.automatic || state() != FSM_STATE_STABLE) break;
            SCOPED_TRACE("step " + std::to_string(i + 1) + ": " + std::to_string(s.from) + "-" +
                         std::to_string(s.to));
            const size_t before = table()->getCardsController()->getMoves().size();
            if (s.from == PILE_ID_STOCK || (s.from == PILE_ID_WASTE && s.to == PILE_ID_STOCK)) {
                Pile* stock = pile(PILE_ID_STOCK);
                tap(stock->getTopCard() ? touchPoint(stock->getTopCard())
                                        : stock->getCardsProperWorldPosition());
            } else {
                Pile* from = pile(s.from);
                const int n = static_cast<int>(from->getCardsCount());
                if (n < s.count) {
                    ADD_FAILURE() << "the pile holds " << n << " cards";
                    return done;
                }
                Card* c = from->getCards()[static_cast<size_t>(n - s.count)].get();
                const engine::Vec2 at = touchPoint(c);
                const engine::Vec2 grip = at - c->getParent()->convertToWorldSpace(c->getPosition());
                drag(at, pile(s.to)->getCardsProperWorldPosition() + grip, 0.25f);
            }
            settleCards();
            // The move that makes completion possible brings up the offer; the player accepts it.
            answerOffers();
            const auto& moves = table()->getCardsController()->getMoves();
            if (moves.size() <= before || moves[before]->getToPile() != s.to) {
                ADD_FAILURE() << "the move did not happen; state " << state() << ", moves " << moves.size();
                return done;
            }
            ++done.recorded;
            const bool wholeColumn = s.count == static_cast<int>(moves.back()->getCards().size()) &&
                                     Pile::PileID2PileType(s.from) == PILE_TYPE_TABLEAU &&
                                     pile(s.from)->isEmpty() &&
                                     static_cast<int>(pile(s.to)->getCardsCount()) == s.count;
            done.counted += CardsController::isCountedMove(s.from, s.to, wholeColumn) ? 1 : 0;
        }
        for (int i = 0; i < 600 && state() != FSM_STATE_GAME_WIN; ++i) advance(0.05f);
        return done;
    }
    /// Moves the automatic completion made (every one counts): the cards it collected and the stock it
    /// turned over.
    int getAutomaticMoves(const Replayed& done) const {
        const auto& moves = table()->getCardsController()->getMoves();
        return static_cast<int>(moves.size() - std::min(moves.size(), done.recorded));
    }
};

TEST_F(ReplayTest, HandMadeLevelsAreWonFromTheirSequences) {
    // Each column of the hand-made deals goes home from its top, a suit at a time.
    const std::pair<const char*, int> columns[] = {{"10-11 ", 7}, {"6-11 ", 3}, {"9-12 ", 6}, {"5-12 ", 2},
                                                   {"8-13 ", 5},  {"4-13 ", 1}, {"7-14 ", 4}};
    std::string tapDeal;
    for (const auto& [move, times] : columns)
        for (int i = 0; i < times; ++i) tapDeal += move;
    const std::string tableau = tapDeal;
    for (int i = 0; i < 9; ++i) tapDeal += "3-2 2-14 ";
    for (int i = 0; i < 7; ++i) tapDeal += "3-2 2-13 ";
    for (int i = 0; i < 5; ++i) tapDeal += "3-2 2-12 ";
    for (int i = 0; i < 2; ++i) tapDeal += "3-2 2-11 ";
    tapDeal += "auto";

    const std::pair<int, std::string> cases[] = {{1, tapDeal}, {2, tableau + "auto"}};
    for (const auto& [level, text] : cases) {
        SCOPED_TRACE("level " + std::to_string(level));
        std::vector<Step> steps;
        ASSERT_TRUE(parseSteps(text, steps));
        startLevel(level);
        const Replayed done = replay(steps);
        ASSERT_EQ(state(), FSM_STATE_GAME_WIN);
        EXPECT_EQ(hud()->getMoveCount(), done.counted + getAutomaticMoves(done));
        LevelResult stored;
        stored.level = level;
        ASSERT_TRUE(LevelManager::getInstance()->getLevelResult(stored));
        EXPECT_TRUE(stored.win);
        EXPECT_EQ(stored.moves, hud()->getMoveCount());
        if (level == 1) {
            EXPECT_EQ(stored.moves, 76) << "as many as the level's optimalMoves";
        }
        EXPECT_EQ(stored.stars, 3);
    }
}

TEST_F(ReplayTest, SolvedDealsAreWonInTheirMinimalMoveCount) {
    std::ifstream in(std::string(ZV_SOURCE_ROOT) + "/tests/scene/cards/fixtures/solved_deals.json");
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    ASSERT_TRUE(doc.IsObject() && doc.HasMember("levels"));
    std::map<int, std::vector<int>> deals;
    std::map<int, int> optimal;
    std::map<int, std::string> solutions;
    int number = 10;
    for (const auto& level : doc["levels"].GetArray()) {
        for (const auto& code : level["cards"].GetArray()) deals[number].push_back(code.GetInt());
        optimal[number] = level["moves"].GetInt();
        solutions[number] = level["solution"].GetString();
        ++number;
    }
    ASSERT_GE(deals.size(), 2u);
    writeLevels(deals, 0, optimal);
    for (const auto& [level, text] : solutions) {
        SCOPED_TRACE("level " + std::to_string(level));
        std::vector<Step> steps;
        ASSERT_TRUE(parseSteps(text, steps));
        startLevel(level);
        const Replayed done = replay(steps);
        ASSERT_EQ(state(), FSM_STATE_GAME_WIN);
        const int moves = hud()->getMoveCount();
        EXPECT_EQ(moves, done.counted + getAutomaticMoves(done));
        // Completion may take over while cards remain in the stock, which only saves moves.
        EXPECT_LE(moves, optimal[level]);
        if (done.recorded == steps.size()) {
            EXPECT_EQ(moves, optimal[level]);
        }
        LevelResult stored;
        stored.level = level;
        ASSERT_TRUE(LevelManager::getInstance()->getLevelResult(stored));
        EXPECT_TRUE(stored.win);
        EXPECT_EQ(stored.moves, moves);
        EXPECT_EQ(stored.stars, 3) << "the minimal count earns every tree";
    }
}

TEST_F(ReplayTest, ShippedLevelsAreWonFromTheirSolutions) {
    // A sample across the pack: the first level, one in the middle and the last.
    auto read = [](const std::string& path) {
        std::ifstream in(std::string(ZV_SOURCE_ROOT) + "/" + path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    rapidjson::Document pack, solved;
    pack.Parse(read("res/level/level1.json").c_str());
    solved.Parse(read("assets/levels/level1_solutions.json").c_str());
    ASSERT_TRUE(pack.IsObject() && pack.HasMember("levelConfigs") && solved.IsObject());
    std::map<int, std::vector<int>> deals;
    std::map<int, int> optimal;
    std::map<int, std::string> solutions;
    int number = 10;
    for (int shipped : {1, 400, 800}) {
        const std::string name = "level" + std::to_string(shipped);
        ASSERT_TRUE(pack["levelConfigs"].HasMember(name.c_str()) && solved.HasMember(name.c_str())) << name;
        const auto& level = pack["levelConfigs"][name.c_str()];
        for (const auto& code : level["cards"].GetArray())
            deals[number].push_back(std::atoi(code.GetString()));
        optimal[number] = level["optimalMoves"].GetInt();
        solutions[number] = solved[name.c_str()]["solution"].GetString();
        ++number;
    }
    writeLevels(deals, 0, optimal);
    for (const auto& [level, text] : solutions) {
        SCOPED_TRACE("level " + std::to_string(level));
        std::vector<Step> steps;
        ASSERT_TRUE(parseSteps(text, steps));
        startLevel(level);
        const Replayed done = replay(steps);
        ASSERT_EQ(state(), FSM_STATE_GAME_WIN);
        const int moves = hud()->getMoveCount();
        EXPECT_LE(moves, optimal[level]);
        if (done.recorded == steps.size()) {
            EXPECT_EQ(moves, optimal[level]);
        }
        LevelResult stored;
        stored.level = level;
        ASSERT_TRUE(LevelManager::getInstance()->getLevelResult(stored));
        EXPECT_TRUE(stored.win);
    }
}

}  // namespace
}  // namespace cardstest
