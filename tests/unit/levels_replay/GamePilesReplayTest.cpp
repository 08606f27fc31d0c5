// Every shipped solution replayed on the game's own piles: each move must be one the card table
// lets the player make (face-up cards only, the destination pile's placement rule), and the win
// must take exactly "optimalMoves" counted moves under the move counter's exceptions.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "Card.h"
#include "Pile.h"
#include "SolutionText.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/HeadlessApp.h"

namespace {

constexpr int LEVELS = 800;

bool readJson(const std::string& relative, rapidjson::Document& doc) {
    std::ifstream in(std::string(ZV_SOURCE_ROOT) + "/" + relative, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    doc.Parse(ss.str().c_str());
    return !doc.HasParseError() && doc.IsObject();
}

class GamePilesReplay : public zvtest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/card/cards.plist");
        for (int id = PILE_ID_WASTE; id <= PILE_ID_FOUNDATION_4; ++id)
            piles_[id] = Pile::create(id, engine::Size(98, 136), nullptr);
        for (int s = 0; s < 4; ++s)
            for (int r = 1; r <= 13; ++r) cards_[s * 100 + r] = Card::create(s * 100 + r);
    }

    // Lays the level out as the deal leaves it: column k holds its cards with only the last face up,
    // the stock holds positions 28 to 51 face down with 51 on top.
    void lay(const int codes[52]) {
        for (auto& [id, pile] : piles_) pile->clearCards();
        int pos = 0;
        for (int col = 0; col < 7; ++col) {
            CardVector column;
            for (int k = 0; k <= col; ++k) {
                Card* card = cards_[codes[pos++]].get();
                card->flipCardWithDuration(k == col, 0, true);
                column.push_back(engine::RefPtr<Card>(card));
            }
            piles_[PILE_ID_TABLEAU_1 + col]->addCards(column, false);
        }
        CardVector stock;
        for (int i = 28; i < 52; ++i) {
            Card* card = cards_[codes[i]].get();
            card->flipCardWithDuration(false, 0, true);
            stock.push_back(engine::RefPtr<Card>(card));
        }
        piles_[PILE_ID_STOCK]->addCards(stock, false);
    }

    // One solution move on the game's piles; the counted moves it adds, or -1 if the table refuses it.
    int play(const klondike::GameMove& m) {
        if (m.isAutoComplete || !piles_.count(m.from) || !piles_.count(m.to) || m.from == m.to) return -1;
        Pile* from = piles_[m.from].get();
        Pile* to = piles_[m.to].get();
        CardVector moving;
        if (m.from == PILE_ID_STOCK) {
            // Drawing one card: the stock's top card goes to the waste.
            if (from->isEmpty() || m.to != PILE_ID_WASTE) return -1;
            moving.push_back(engine::RefPtr<Card>(from->getTopCard()));
        } else if (m.from == PILE_ID_WASTE && m.to == PILE_ID_STOCK) {
            // The recycle mark: only with an empty stock; the whole waste, top card first.
            if (!to->isEmpty() || from->isEmpty()) return -1;
            const CardVector& waste = from->getCards();
            for (auto it = waste.rbegin(); it != waste.rend(); ++it) moving.push_back(*it);
        } else {
            const int size = static_cast<int>(from->getCardsCount());
            const bool column = Pile::PileID2PileType(m.from) == PILE_TYPE_TABLEAU;
            if (m.count < 1 || m.count > size || (!column && m.count != 1)) return -1;
            moving = from->getSubCards(size - m.count, m.count);
            if (!moving.front()->isFaceUp()) return -1;  // only face-up cards can be picked up
        }
        if (!to->couldAddCards(moving)) return -1;
        // The move counter: recycling, foundation to foundation and a whole column onto an empty one count nothing.
        const bool fromColumn = Pile::PileID2PileType(m.from) == PILE_TYPE_TABLEAU;
        const bool toColumn = Pile::PileID2PileType(m.to) == PILE_TYPE_TABLEAU;
        const bool counted =
            !(m.from == PILE_ID_WASTE && m.to == PILE_ID_STOCK) &&
            !(Pile::PileID2PileType(m.from) == PILE_TYPE_FOUNDATION &&
              Pile::PileID2PileType(m.to) == PILE_TYPE_FOUNDATION) &&
            !(fromColumn && toColumn && to->isEmpty() && moving.size() == from->getCardsCount());
        from->removeCards(moving, true);
        to->addCards(moving, true);
        return counted ? 1 : 0;
    }

    size_t cardsHome() const {
        size_t n = 0;
        for (int id = PILE_ID_FOUNDATION_1; id <= PILE_ID_FOUNDATION_4; ++id)
            n += piles_.at(id)->getCardsCount();
        return n;
    }

    std::map<int, engine::RefPtr<Pile>> piles_;
    std::map<int, engine::RefPtr<Card>> cards_;
};

}  // namespace

TEST_F(GamePilesReplay, EveryShippedSolutionIsPlayableOnTheCardTablesPiles) {
    rapidjson::Document pack, solutions;
    ASSERT_TRUE(readJson("res/level/level1.json", pack));
    ASSERT_TRUE(readJson("assets/levels/level1_solutions.json", solutions));
    const auto& configs = pack["levelConfigs"];
    for (int level = 1; level <= LEVELS; ++level) {
        const std::string name = "level" + std::to_string(level);
        ASSERT_TRUE(configs.HasMember(name.c_str()) && solutions.HasMember(name.c_str())) << name;
        const auto& config = configs[name.c_str()];
        int codes[52];
        for (int i = 0; i < 52; ++i) codes[i] = std::atoi(config["cards"][i].GetString());
        std::vector<klondike::GameMove> moves;
        ASSERT_TRUE(klondike::parseMoves(solutions[name.c_str()]["solution"].GetString(), moves)) << name;
        lay(codes);
        int counted = 0;
        for (size_t i = 0; i < moves.size(); ++i) {
            const int step = play(moves[i]);
            ASSERT_GE(step, 0) << name << ": move " << i + 1 << " (" << moves[i].from << "-" << moves[i].to
                               << ") is refused";
            counted += step;
        }
        EXPECT_EQ(cardsHome(), 52u) << name;
        EXPECT_EQ(counted, config["optimalMoves"].GetInt()) << name;
    }
}
