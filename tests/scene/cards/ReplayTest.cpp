// Whole levels played to a win from a written move sequence, through injected drags and taps only.
// A sequence is the solutions files' text: "from-to" with pile numbers, "from-toxN" for N cards of a
// column, "3-2" a draw, "2-3" a recycle, "auto" the automatic completion.
#include <rapidjson/document.h>

#include <fstream>
#include <sstream>

#include "CardTableFixture.h"
#include "LevelManager.h"

namespace cardstest {
namespace {

using zvtest::Replayed;
using Step = zvtest::SolutionStep;

class ReplayTest : public CardTableTest {
protected:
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
        ASSERT_TRUE(zvtest::parseSolution(text, steps));
        startLevel(level);
        const Replayed done = playSolution(steps);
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
        ASSERT_TRUE(zvtest::parseSolution(text, steps));
        startLevel(level);
        const Replayed done = playSolution(steps);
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
    std::map<int, std::vector<int>> deals;
    std::map<int, int> optimal;
    std::map<int, std::string> solutions;
    int number = 10;
    for (int shipped : {1, 400, 800}) {
        zvtest::ShippedLevel level;
        ASSERT_TRUE(zvtest::readShippedLevel(shipped, level)) << shipped;
        deals[number] = level.deal;
        optimal[number] = level.optimalMoves;
        solutions[number] = level.solution;
        ++number;
    }
    writeLevels(deals, 0, optimal);
    for (const auto& [level, text] : solutions) {
        SCOPED_TRACE("level " + std::to_string(level));
        std::vector<Step> steps;
        ASSERT_TRUE(zvtest::parseSolution(text, steps));
        startLevel(level);
        const Replayed done = playSolution(steps);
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
