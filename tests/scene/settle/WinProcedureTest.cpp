// A won game opens the settlement after its "YOU WIN!" text, with the game's result and the water the
// win brings: all its trees on a first win, only the new ones on a replay, none once the next desert
// is open; and the map rises behind it.
#include "FSMStates.h"
#include "SettleFixture.h"

namespace settletest {
namespace {

class WinProcedureTest : public SettleTest {
protected:
    /// Plays level 20 with that many moves and a score and makes the table win it.
    void winLevel20(int moves, int score) {
        table_->startGame(20);
        advance(3.0f);
        ASSERT_EQ(table_->getFSM()->getCurrentState(), FSM_STATE_STABLE);
        map_->closeTileMap();
        hud_->addMove(moves);
        hud_->addScore(score, true);
        table_->getFSM()->changeState(FSM_STATE_GAME_WIN);
    }
};

TEST_F(WinProcedureTest, TheSettlementGetsTheResultAndTheWaterOfTheWin) {
    struct Case {
        const char* name;
        int threesInDesert1;  // from level 1 on
        int storedStars;      // of level 20; 0: never won
        int moves;
        int stars, water;
    } cases[] = {
        {"first win, next desert locked", 5, 0, 90, 3, 3},  {"replay from 1 to 3 trees", 5, 1, 90, 3, 2},
        {"replay below the stored trees", 5, 3, 110, 2, 0}, {"replay with as many trees", 5, 2, 110, 2, 0},
        {"first win, next desert open", 14, 0, 90, 3, 0},   {"first win of one tree", 5, 0, 200, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshStart();
        storeThrees(1, c.threesInDesert1);
        if (c.storedStars) storeWin(20, c.storedStars);
        buildPlayScene();
        winLevel20(c.moves, 777);

        advance(0.5f);
        EXPECT_TRUE(childrenOf<SettlementWindow>().empty()) << "the win text comes first";
        advance(0.6f);
        auto windows = childrenOf<SettlementWindow>();
        ASSERT_EQ(windows.size(), 1u);
        SettlementWindow* w = windows.front();
        EXPECT_EQ(w->getLevel(), 20);
        EXPECT_EQ(w->getStars(), c.stars);
        EXPECT_EQ(w->getWater(), c.water);
        EXPECT_EQ(w->getScoreLabel()->getString(), "777");
        EXPECT_EQ(w->getWaterCaption() != nullptr, c.water > 0);
        EXPECT_EQ(w->getScoreLabel()->getPositionX(), c.water > 0 ? 380 : 480);
        if (c.water > 0) {
            EXPECT_EQ(w->getWaterNumLabel()->getString(), std::to_string(c.stars));
        }
        EXPECT_TRUE(map_->getOpenMap()) << "the map rises behind the settlement";
    }
}

}  // namespace
}  // namespace settletest
