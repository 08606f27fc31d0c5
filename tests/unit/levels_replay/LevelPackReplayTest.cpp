// Every shipped level: a sound deal, sound goals, and a solution beside the pack that wins it
// under the game's placement rules in exactly its "optimalMoves" counted moves.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "Board.h"
#include "DealUtils.h"
#include "SolutionText.h"

using namespace klondike;

namespace {

// Both tests walk level1 to level800 by name, and the pack must have exactly this many members, so
// adding levels means raising this number too.
constexpr int LEVELS = 800;

// Paths are taken from the source root, so the tests do not depend on the working directory. A
// file that cannot be opened, does not parse or has no object at its root gives false.
bool readJson(const std::string& relative, rapidjson::Document& doc) {
    std::ifstream in(std::string(ZV_SOURCE_ROOT) + "/" + relative, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    doc.Parse(ss.str().c_str());
    return !doc.HasParseError() && doc.IsObject();
}

class LevelPack : public testing::Test {
protected:
    // Both files are read once for the whole suite and shared by the tests, which only read them.
    // The outcome is kept in flags, and each test asserts the flags it needs before touching the
    // documents.
    static void SetUpTestSuite() {
        packRead_ = readJson("res/level/level1.json", pack_);
        solutionsRead_ = readJson("assets/levels/level1_solutions.json", solutions_);
    }
    static rapidjson::Document pack_;
    static rapidjson::Document solutions_;
    static bool packRead_;
    static bool solutionsRead_;
};

rapidjson::Document LevelPack::pack_;
rapidjson::Document LevelPack::solutions_;
bool LevelPack::packRead_ = false;
bool LevelPack::solutionsRead_ = false;

}  // namespace

TEST_F(LevelPack, EveryLevelIsASoundDealWithSoundGoals) {
    ASSERT_TRUE(packRead_);
    // The order matters: RapidJSON asserts on a lookup of an absent member or in a value that is
    // no object, so presence and type are checked before use.
    ASSERT_TRUE(pack_.HasMember("levelConfigs") && pack_["levelConfigs"].IsObject());
    const auto& configs = pack_["levelConfigs"];
    // Together with the loop below, which finds each name from level1 to level800, the equal count
    // rules out stray members.
    EXPECT_EQ(configs.MemberCount(), static_cast<rapidjson::SizeType>(LEVELS));
    std::set<int> gids;
    std::set<std::string> deals;
    for (int level = 1; level <= LEVELS; ++level) {
        const std::string name = "level" + std::to_string(level);
        ASSERT_TRUE(configs.HasMember(name.c_str())) << name;
        const auto& c = configs[name.c_str()];
        ASSERT_TRUE(c.IsObject() && c.HasMember("gid") && c["gid"].IsInt() && c.HasMember("rev") &&
                    c["rev"].IsInt() && c.HasMember("optimalMoves") && c["optimalMoves"].IsInt() &&
                    c.HasMember("cards") && c.HasMember("stars"))
            << name;
        // insert reports false in second when the value was already in the set.
        EXPECT_TRUE(gids.insert(c["gid"].GetInt()).second) << name << ": gid repeated";
        EXPECT_EQ(c["rev"].GetInt(), 1) << name;
        // Has to stop the test on a wrong size, since the loop below indexes DECK_SIZE entries.
        ASSERT_TRUE(c["cards"].IsArray() && c["cards"].Size() == DECK_SIZE) << name;
        Deal deal;
        for (int i = 0; i < DECK_SIZE; ++i) {
            ASSERT_TRUE(c["cards"][i].IsString()) << name;  // the game reads the codes as text
            deal[i] = std::atoi(c["cards"][i].GetString());
        }
        EXPECT_TRUE(isValidDeal(deal)) << name;
        // The deal's text form serves as the key, so two levels with the same cards in the same
        // order collide even under different gids.
        EXPECT_TRUE(deals.insert(formatDeal(deal)).second) << name << ": the same deal twice";
        ASSERT_TRUE(c["stars"].IsArray() && c["stars"].Size() == 2 && c["stars"][0].IsNumber() &&
                    c["stars"][1].IsNumber())
            << name;
        const double three = c["stars"][0].GetDouble();
        const double two = c["stars"][1].GetDouble();
        // A multiplier of at least 1 lets the optimal move count itself earn three stars: 100
        // optimal moves with 1.0 give a limit of 100. The second must be larger, or no move count
        // would be left for two stars.
        EXPECT_GE(three, 1.0) << name;
        EXPECT_LT(three, two) << name;
    }
}

TEST_F(LevelPack, EverySolutionWinsInExactlyTheOptimalMoveCount) {
    ASSERT_TRUE(packRead_);
    ASSERT_TRUE(solutionsRead_);
    const int draw = 1;  // the game deals every level with one card per draw
    const auto& configs = pack_["levelConfigs"];
    const auto& solved = solutions_;
    for (int level = 1; level <= LEVELS; ++level) {
        const std::string name = "level" + std::to_string(level);
        ASSERT_TRUE(solved.HasMember(name.c_str())) << name;
        const auto& config = configs[name.c_str()];
        const auto& entry = solved[name.c_str()];
        // The getters below assert on a wrong type, so the entry's shape is checked first and a
        // bad entry is reported by level name.
        ASSERT_TRUE(entry.IsObject() && entry.HasMember("solution") && entry["solution"].IsString() &&
                    entry.HasMember("moves") && entry["moves"].IsInt() && entry.HasMember("gid") &&
                    entry["gid"].IsInt() && entry.HasMember("proven") && entry["proven"].IsBool())
            << name << ": solution, moves, gid and proven expected";
        // The gid ties a solution to its level, which catches the two files drifting apart when
        // levels are renumbered.
        EXPECT_EQ(entry["gid"].GetInt(), config["gid"].GetInt()) << name;
        // The count recorded beside the solution must equal the level's goal; the replay below
        // then has to reach the same number on the board.
        EXPECT_EQ(entry["moves"].GetInt(), config["optimalMoves"].GetInt()) << name;
        EXPECT_TRUE(entry["proven"].GetBool()) << name << ": its move count is not proven minimal";
        Deal deal;
        for (int i = 0; i < DECK_SIZE; ++i) deal[i] = std::atoi(config["cards"][i].GetString());
        std::vector<GameMove> moves;
        ASSERT_TRUE(parseMoves(entry["solution"].GetString(), moves)) << name;
        Board board;
        board.setUpDeal(deal, draw);
        // Stops at the first refused move, because later moves assume the position it would have
        // made. The message counts moves from 1.
        for (size_t i = 0; i < moves.size(); ++i)
            ASSERT_TRUE(board.applyMove(moves[i])) << name << ": move " << i + 1 << " is not allowed";
        EXPECT_TRUE(board.isWon()) << name;
        // Compares the board's own counter and not moves.size(), since a solution can hold steps
        // that count nothing, such as turning the waste back into the stock.
        EXPECT_EQ(board.getMoveCount(), config["optimalMoves"].GetInt()) << name;
    }
}
