// A milestone win shows its share offer instead of the settlement; leaving the offer shows the
// settlement of that win, and the same milestone is not offered twice.
#include "FSMStates.h"
#include "FbShareGameOverWindow.h"
#include "SettleFixture.h"
#include "support/StubHost.h"

namespace settletest {
namespace {

class WinShareOfferTest : public SettleTest {
protected:
    void winLevel(int level, int score) {
        table_->startGame(level);
        advance(3.0f);
        ASSERT_EQ(table_->getFSM()->getCurrentState(), FSM_STATE_STABLE);
        map_->closeTileMap();
        hud_->addMove(90);
        hud_->addScore(score, true);
        table_->getFSM()->changeState(FSM_STATE_GAME_WIN);
        advance(1.2f);  // the win text
    }
    zvtest::StubHost host_;
};

TEST_F(WinShareOfferTest, AHighScoreOffersItsShareFirstAndTheSettlementAfterIt) {
    freshStart();
    buildPlayScene();
    winLevel(20, 7000);
    EXPECT_TRUE(childrenOf<SettlementWindow>().empty());
    auto offers = childrenOf<FbShareExtraordinaryAbility>();
    ASSERT_EQ(offers.size(), 1u);
    advance(kWindowReadySeconds);
    tapCentre(offers[0]->getBackButton());
    auto settlements = childrenOf<SettlementWindow>();
    ASSERT_EQ(settlements.size(), 1u);
    EXPECT_EQ(settlements[0]->getLevel(), 20);
    EXPECT_EQ(settlements[0]->getScoreLabel()->getString(), "7000");
    EXPECT_TRUE(map_->getOpenMap()) << "the map rises behind the settlement";
    EXPECT_TRUE(host_.calls.empty()) << "back shares nothing";

    // The same kind is not offered again in this desert: the next win with 7000 goes to the settlement.
    advance(1.0f);
    scene()->removeChild(settlements[0]);
    winLevel(21, 7000);
    EXPECT_TRUE(childrenOf<FbShareExtraordinaryAbility>().empty());
    EXPECT_EQ(childrenOf<FbShareExcellentGrade>().size(), 1u) << "the next kind that applies";
}

TEST_F(WinShareOfferTest, AnOrdinaryWinGoesStraightToTheSettlement) {
    freshStart();
    buildPlayScene();
    winLevel(20, 777);
    EXPECT_EQ(childrenOf<SettlementWindow>().size(), 1u);
    EXPECT_TRUE(childrenOf<FbShareGameOverWindow>().empty());
}

}  // namespace
}  // namespace settletest
