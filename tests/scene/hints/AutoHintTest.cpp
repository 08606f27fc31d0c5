// The automatic hint: it shows up after 10 s of a stable table, blinks for 10.4 s, comes back after
// the next 10 s, and windows over the game hold it back.
#include "GameAuxiliary.h"
#include "HintLayer.h"
#include "HintRectangle.h"
#include "HintTableFixture.h"
#include "engine/scene/Scene.h"

namespace hintstest {
namespace {

/// The HUD as far as the windows' hooks use it: only whether the game timer runs.
class TimerHUD : public engine::Layer, public CardTableHUD {
public:
    ENGINE_CREATE_FUNC(TimerHUD)
    bool init() override {
        if (!Layer::init()) return false;
        setName("UILayer");
        return true;
    }
    void onGameBegin() override {}
    void showGameUI() override {}
    void showAndHideButtons(const std::vector<std::string>&, const std::vector<std::string>&) override {}
    bool isButtonActive(const std::string&) const override { return false; }
    void setLevel(int) override {}
    int getLevel() const override { return 1; }
    void addMove(int) override {}
    int getMoveCount() const override { return 0; }
    void addScore(int, bool) override {}
    int getCurrentScore() const override { return 0; }
    void startTiming() override { timing_ = true; }
    void stopTiming() override { timing_ = false; }
    int getElapsedSeconds() const override { return 0; }
    bool isTiming() const { return timing_; }

private:
    bool timing_ = false;
};

class AutoHintTest : public HintTableTest {
protected:
    void SetUp() override {
        HintTableTest::SetUp();
        startGame();
        // One suggestion: the six of hearts onto the seven of spades.
        layOut({{PILE_ID_STOCK, {{110, false}}},
                {PILE_ID_TABLEAU_1, {{107, false}, {6}}},
                {PILE_ID_TABLEAU_2, {{307}}}});
    }
};

TEST_F(AutoHintTest, ShowsTenSecondsAfterTheTableIsStableAndBlinksForTenPointFourSeconds) {
    EXPECT_NEAR(waitForHint(12), 10.0f, 0.1f);
    HintLayer* layer = hintLayer();
    ASSERT_TRUE(layer);
    EXPECT_TRUE(layer->isAutomatic());
    EXPECT_FALSE(layer->getTipLabel());
    ASSERT_EQ(layer->getShownCards().size(), 1u);
    engine::RefPtr<Card> ghost = layer->getShownCards().front();
    EXPECT_EQ(ghost->getCode(), 6);
    EXPECT_NE(ghost.get(), card(6));
    EXPECT_EQ(ghost->getPosition(), card(6)->getPosition());
    EXPECT_TRUE(HintRectangle::getAttached(ghost.get()));

    // Eight blinks of 0.15 s in, 1 s held, 0.15 s out.
    for (int blink = 0; blink < 8; ++blink) {
        advance(0.7f);
        EXPECT_EQ(ghost->getOpacity(), 255) << blink;
        advance(0.6f);
        EXPECT_LT(ghost->getOpacity(), 40) << blink;
    }
    // The automatic hint never flies its ghost: the column keeps its own cards.
    EXPECT_EQ(codes(PILE_ID_TABLEAU_2), std::vector<int>{307});
    EXPECT_EQ(ghost->getParent(), layer);
    advance(0.3f);
    EXPECT_FALSE(ghost->getParent());
    advance(0.5f);
    EXPECT_FALSE(hintLayer());

    // Gone (0.2 s ago), it waits another 10 s.
    EXPECT_NEAR(waitForHint(12), 9.8f, 0.1f);
}

TEST_F(AutoHintTest, AWindowOverTheGameRestartsTheWait) {
    scene()->removeChildByName("UILayer");
    auto hud = TimerHUD::create();
    scene()->addChild(hud.get());
    hud->startTiming();

    advance(6);
    GameAuxiliary::onWindowOpenWhileInGame();
    EXPECT_FALSE(hud->isTiming());
    advance(10);
    EXPECT_FALSE(hintLayer());
    GameAuxiliary::onWindowCloseWhileInGame();
    EXPECT_NEAR(waitForHint(12), 10.0f, 0.1f);
}

TEST_F(AutoHintTest, ASkipHoldsBackOneSchedulingOnly) {
    // As when the in-game HUD is shown before the deal ends.
    table()->setSkipAutoHint();
    table()->getFSM()->changeState(FSM_STATE_STABLE);
    EXPECT_EQ(waitForHint(12), -1);
    // The next stable state after a move schedules it again.
    table()->getFSM()->changeState(FSM_STATE_MOVE_CARDS);
    table()->getFSM()->changeState(FSM_STATE_STABLE);
    EXPECT_NEAR(waitForHint(12), 10.0f, 0.1f);
}

TEST_F(AutoHintTest, NoHintWhileCardsAreHeldOrTheGameIsFinishing) {
    table()->getFSM()->changeState(FSM_STATE_MOVE_CARDS);
    EXPECT_EQ(waitForHint(12), -1);
    table()->setBalanced(true);
    table()->getFSM()->changeState(FSM_STATE_STABLE);
    EXPECT_EQ(waitForHint(12), -1);
}

}  // namespace
}  // namespace hintstest
