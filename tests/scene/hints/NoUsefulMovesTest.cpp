// The dead end in the play scene: moving a run back and forth as the hints say brings up the
// no-useful-moves notice once per game, a stock that still holds cards suggests a draw instead, and
// the notice holds the automatic hint back until it is answered.
#include "ExitWindow.h"
#include "HintLayer.h"
#include "HintTableFixture.h"
#include "MapLayer.h"
#include "NoUsefulMovesWindow.h"
#include "engine/scene/Scene.h"

namespace hintstest {
namespace {

class NoUsefulMovesTest : public HintTableTest {
protected:
    void SetUp() override {
        HintTableTest::SetUp();
        // A game is played under the lowered map, as after the level window.
        if (auto* map = dynamic_cast<MapLayer*>(scene()->getChildByName("MapLayer"));
            map && map->getOpenMap())
            map->closeTileMap();
        startGame();
    }
    std::vector<NoUsefulMovesWindow*> notices() const {
        std::vector<NoUsefulMovesWindow*> out;
        for (const auto& child : scene()->getChildren())
            if (auto* w = dynamic_cast<NoUsefulMovesWindow*>(child.get()); w && !w->isClosing())
                out.push_back(w);
        return out;
    }
    void moveSix(int from, int to) {
        playTop(from, 1, to);
        card(from == PILE_ID_TABLEAU_1 ? 107 : 307)->flipCardWithDuration(false, 0, true);
        advance(0.1f);
    }
};

TEST_F(NoUsefulMovesTest, BackAndForthAsHintedOpensTheNoticeOncePerGame) {
    layOutPingPong({});
    moveSix(PILE_ID_TABLEAU_1, PILE_ID_TABLEAU_2);
    EXPECT_TRUE(notices().empty()) << "one move there is still a way forward";
    moveSix(PILE_ID_TABLEAU_2, PILE_ID_TABLEAU_1);
    ASSERT_EQ(notices().size(), 1u);

    // Answered, the notice does not come back while the same game cycles on.
    advance(zvtest::HeadlessTest::kWindowReadySeconds);
    tapCentre(notices().front()->getResumeButton());
    advance(0.3f);
    EXPECT_TRUE(notices().empty());
    moveSix(PILE_ID_TABLEAU_1, PILE_ID_TABLEAU_2);
    moveSix(PILE_ID_TABLEAU_2, PILE_ID_TABLEAU_1);
    moveSix(PILE_ID_TABLEAU_1, PILE_ID_TABLEAU_2);
    EXPECT_TRUE(notices().empty());

    // A new game may offer it again.
    startGame();
    layOutPingPong({});
    moveSix(PILE_ID_TABLEAU_1, PILE_ID_TABLEAU_2);
    moveSix(PILE_ID_TABLEAU_2, PILE_ID_TABLEAU_1);
    EXPECT_EQ(notices().size(), 1u);
}

TEST_F(NoUsefulMovesTest, WithCardsInTheStockTheCycleSuggestsADrawAndNoNotice) {
    layOutPingPong({down(105), down(106)});
    moveSix(PILE_ID_TABLEAU_1, PILE_ID_TABLEAU_2);
    moveSix(PILE_ID_TABLEAU_2, PILE_ID_TABLEAU_1);
    EXPECT_TRUE(notices().empty());
    bool isCycle = true;
    EXPECT_EQ(search(&isCycle), (HintSteps{HintStep::draw()}));
}

TEST_F(NoUsefulMovesTest, AWindowOverTheGameHoldsTheAutomaticHintBackUntilItCloses) {
    // One suggestion: the six of hearts onto the seven of spades.
    layOut(
        {{PILE_ID_STOCK, {down(110)}}, {PILE_ID_TABLEAU_1, {down(107), {6}}}, {PILE_ID_TABLEAU_2, {{307}}}});
    advance(6);
    // The back key on the table opens the pause window.
    key(6);
    ExitWindow* pause = nullptr;
    for (const auto& child : scene()->getChildren())
        if (auto* w = dynamic_cast<ExitWindow*>(child.get())) pause = w;
    ASSERT_TRUE(pause);
    advance(10);
    EXPECT_FALSE(hintLayer()) << "no hint while the window covers the game";
    tapCentre(pause->getResumeButton());
    EXPECT_TRUE(pause->isClosing());
    EXPECT_NEAR(waitForHint(12), 10.0f, 0.1f) << "the wait starts over when the window closes";
}

}  // namespace
}  // namespace hintstest
