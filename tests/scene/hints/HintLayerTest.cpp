// The hint button and the hint player: ghost cards fly step after step with their tips, a touch
// ends the hint at once, and the table always gets its own cards back.
#include "HintLayer.h"
#include "HintRectangle.h"
#include "HintTableFixture.h"
#include "LocaleManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

namespace hintstest {
namespace {

class HintLayerTest : public HintTableTest {
protected:
    void SetUp() override {
        HintTableTest::SetUp();
        startGame();
    }
    /// Two steps: the waste's ace of hearts home, then the six of hearts onto the seven of spades.
    void layOutTwoSteps() {
        layOut({{PILE_ID_STOCK, {{110, false}}},
                {PILE_ID_WASTE, {{1}}},
                {PILE_ID_TABLEAU_1, {{107, false}, {6}}},
                {PILE_ID_TABLEAU_2, {{307}}}});
    }
    /// Every card in every pile is one of the table's own.
    void expectOnlyRealCardsInPiles() const {
        for (int id = PILE_ID_DEAL; id <= PILE_ID_FOUNDATION_4; ++id)
            for (const auto& c : pile(id)->getCards())
                EXPECT_EQ(c.get(), card(c->getCode())) << "pile " << id;
    }
    static std::string text(const char* key) { return LocaleManager::getInstance()->getText(key); }
};

TEST_F(HintLayerTest, ManualHintPlaysEveryStepInTurn) {
    layOutTwoSteps();
    const engine::Vec2 homeOfAce = pile(PILE_ID_FOUNDATION_1)->getPosition();
    const engine::Vec2 placeOfSix = pile(PILE_ID_TABLEAU_2)->getNextPosition();
    table()->hint();
    EXPECT_TRUE(table()->getUsedHint());
    HintLayer* layer = hintLayer();
    ASSERT_TRUE(layer);
    EXPECT_FALSE(layer->isAutomatic());
    EXPECT_EQ(layer->getTotalSteps(), 2u);
    ASSERT_TRUE(layer->getTipLabel());
    EXPECT_EQ(layer->getTipLabel()->getString(), "Hint 1 of 2");
    EXPECT_EQ(layer->getTipLabel()->getString(),
              LocaleManager::getInstance()->getTextWithArgs("tip_hint_progress", 1, 2));

    // Step 1: the ace's ghost fades in where the ace lies, then flies home.
    ASSERT_EQ(layer->getShownCards().size(), 1u);
    engine::RefPtr<Card> ace = layer->getShownCards().front();
    EXPECT_EQ(ace->getCode(), 1);
    EXPECT_EQ(ace->getPosition(), card(1)->getPosition());
    EXPECT_TRUE(HintRectangle::getAttached(ace.get()));
    advance(0.3f);
    EXPECT_EQ(ace->getOpacity(), 255);
    advance(0.9f);
    EXPECT_LT(ace->getPosition().distance(homeOfAce), 0.01f);
    EXPECT_TRUE(pile(PILE_ID_FOUNDATION_1)->isEmpty());

    // Step 2, after the first ghost faded away: the six flies onto the seven and sits in its column
    // only while the step plays.
    engine::RefPtr<Card> six;
    for (int frame = 0; frame < 240 && !six; ++frame) {
        step();
        if (!layer->getShownCards().empty() && layer->getShownCards().front()->getCode() == 6)
            six = layer->getShownCards().front();
    }
    ASSERT_TRUE(six);
    EXPECT_FALSE(ace->getParent());
    EXPECT_EQ(layer->getTipLabel()->getString(), "Hint 2 of 2");
    advance(0.5f);
    EXPECT_EQ(pile(PILE_ID_TABLEAU_2)->getCardsCount(), 2u);
    advance(0.7f);
    EXPECT_LT(six->getPosition().distance(placeOfSix), 0.01f);
    for (int frame = 0; frame < 120 && hintLayer(); ++frame) step();
    EXPECT_FALSE(hintLayer());
    EXPECT_EQ(codes(PILE_ID_TABLEAU_2), std::vector<int>{307});
    EXPECT_EQ(codes(PILE_ID_TABLEAU_1), (std::vector<int>{107, 6}));
    expectOnlyRealCardsInPiles();
}

TEST_F(HintLayerTest, ATouchEndsTheHintAtOnceAndStillReachesTheCards) {
    layOut({{PILE_ID_STOCK, {{110, false}}},
            {PILE_ID_TABLEAU_1, {{107, false}, {6}}},
            {PILE_ID_TABLEAU_2, {{307}}}});
    table()->hint();
    advance(0.5f);  // the ghost is flying and lies in the target column
    HintLayer* layer = hintLayer();
    ASSERT_TRUE(layer);
    ASSERT_EQ(layer->getShownCards().size(), 1u);
    engine::RefPtr<Card> ghost = layer->getShownCards().front();
    ASSERT_EQ(pile(PILE_ID_TABLEAU_2)->getCardsCount(), 2u);

    const engine::Vec2 six = card(6)->getParent()->convertToWorldSpace(card(6)->getPosition());
    touchDown(six);
    EXPECT_FALSE(hintLayer());
    EXPECT_FALSE(ghost->getParent());
    EXPECT_EQ(codes(PILE_ID_TABLEAU_2), std::vector<int>{307});
    // The card under the finger took the touch as usual: a tap moves it.
    EXPECT_EQ(state(), FSM_STATE_MOVE_CARDS);
    touchUp(six);
    advance(1.0f);
    EXPECT_EQ(codes(PILE_ID_TABLEAU_2), (std::vector<int>{307, 6}));
    expectOnlyRealCardsInPiles();
}

TEST_F(HintLayerTest, DrawStepGlowsTheStockWithItsTip) {
    layOut({{PILE_ID_STOCK, {{105, false}, {106, false}}}, {PILE_ID_TABLEAU_1, {{313, false}, {312}}}});
    table()->hint();
    HintLayer* layer = hintLayer();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getTipLabel()->getString(), text("tip_draw_cards"));
    ASSERT_TRUE(layer->getStockGlow());
    EXPECT_EQ(layer->getStockGlow()->getPosition(), pile(PILE_ID_STOCK)->getPosition());
    EXPECT_FLOAT_EQ(layer->getStockGlow()->getContentSize().height, 136 + 74);
    advance(0.7f);
    EXPECT_EQ(layer->getStockGlow()->getOpacity(), 255);
    EXPECT_EQ(layer->getTipLabel()->getOpacity(), 255);
    advance(0.7f);
    EXPECT_LT(layer->getStockGlow()->getOpacity(), 40);
    advance(0.5f);
    EXPECT_FALSE(hintLayer());
}

TEST_F(HintLayerTest, RecycleStepHasItsOwnTip) {
    layOut({{PILE_ID_WASTE, {{1}, {105}}}, {PILE_ID_TABLEAU_1, {{313, false}, {312}}}});
    table()->hint();
    ASSERT_TRUE(hintLayer());
    EXPECT_EQ(hintLayer()->getTipLabel()->getString(), text("tip_restore_waste_cards"));
}

TEST_F(HintLayerTest, NothingToSuggestShowsTheNoMoreMovesTip) {
    layOut({{PILE_ID_TABLEAU_1, {{313, false}, {312}}}});
    table()->hint();
    EXPECT_FALSE(hintLayer());
    auto* tip = dynamic_cast<engine::Label*>(scene()->getChildByName("NoMoreMovesTip"));
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->getString(), text("tip_no_more_moves"));
    EXPECT_EQ(tip->getPosition(), engine::Vec2(360, 300));
    EXPECT_EQ(tip->getOpacity(), 0);
    advance(0.5f);
    EXPECT_EQ(tip->getOpacity(), 255);
    advance(1.0f);
    EXPECT_FALSE(scene()->getChildByName("NoMoreMovesTip"));
}

TEST_F(HintLayerTest, HintOutsideTheStableStateDoesNothing) {
    layOutTwoSteps();
    table()->getFSM()->changeState(FSM_STATE_MOVE_CARDS);
    table()->hint();
    EXPECT_FALSE(hintLayer());
    EXPECT_FALSE(table()->getUsedHint());
    EXPECT_FALSE(HintLayer::create({}, false));
}

TEST_F(HintLayerTest, ANewGameTakesAPlayingHintOffTheTable) {
    layOutTwoSteps();
    table()->hint();
    advance(1.9f);  // the second step's ghost is in the seven's column
    ASSERT_TRUE(hintLayer());
    startGame();
    EXPECT_FALSE(hintLayer());
    advance(5.0f);
    expectOnlyRealCardsInPiles();
    size_t onTable = 0;
    for (int id = PILE_ID_WASTE; id <= PILE_ID_FOUNDATION_4; ++id) onTable += pile(id)->getCardsCount();
    EXPECT_EQ(onTable, 52u);
}

}  // namespace
}  // namespace hintstest
