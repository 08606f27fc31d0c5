/*
 * Checks how a touch on the stock's mark in the background layer turns the waste back into the
 * stock, and when that is refused. startGame() fixes the rule, the draw count and the two piles;
 * drawWholeStock() then empties the stock through the piles themselves, and touchMark() presses
 * and releases the mark. Results are read from both sides: pile counts, state machine and restore
 * count on the card table, block, sign and highlight on the background layer. Both layers come
 * from a real play scene, so the link between them is tested too.
 */
#include <gtest/gtest.h>

#include "BGLayer.h"
#include "CardsLayer.h"
#include "GameConfigManager.h"
#include "GamePlayScene.h"
#include "ShellFixture.h"
#include "engine/app/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Sprite.h"

namespace {

/// The play scene with a card table in a game: the waste holds `waste` cards, the stock `stock`.
class RecycleMarkTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Must come before the scene is created: a tutorial overlay that starts with it would
        // swallow the touches of these tests.
        zvtest::markTutorialsShown(true);
        auto scene = GamePlayScene::create();
        ASSERT_TRUE(scene);
        engine::Director::getInstance()->replaceScene(scene.get());
        step();
        bg_ = dynamic_cast<BGLayer*>(this->scene()->getChildByName("BGLayer"));
        table_ = dynamic_cast<CardsLayer*>(this->scene()->getChildByName("CardsLayer"));
        ASSERT_TRUE(bg_ && table_);
    }

    /// A fresh game under `rule` with draw count `drawCount`, in the stable state.
    void startGame(int rule, int drawCount, int wasteCards, int stockCards) {
        // Rule and draw count are set before onGameBegin(), so the game starts under them.
        GameConfigManager::getInstance()->setItem("game_config_draw_cards_cnt", std::to_string(drawCount));
        table_->setScoringRuleForThisRound(rule);
        table_->getCardsController()->onGameBegin();
        // Whatever the start of the game left in the two piles goes, so their counts are exactly
        // the ones passed in.
        for (int id : {PILE_ID_WASTE, PILE_ID_STOCK}) table_->getPile(id)->clearCards();
        table_->getPile(PILE_ID_WASTE)->addCards(makeCards(wasteCards), true);
        table_->getPile(PILE_ID_STOCK)->addCards(makeCards(stockCards), true);
        table_->getFSM()->changeState(FSM_STATE_STABLE);
        // Lifts a block left by an earlier game, as the Vegas test starts several games in one
        // scene; the half second after it lets the sign fade out.
        bg_->endGame();
        advance(0.5f);
    }
    static CardVector makeCards(int n) {
        CardVector cards;
        // The hundreds change every 13 cards and the rest steps by 5 modulo 13, so the ids begin
        // 1, 6, 11, 3 and card 13 gets 101. As 5 and 13 share no factor, the first 52 ids are all
        // different; from i = 52 they repeat.
        for (int i = 0; i < n; ++i)
            cards.push_back(
                Card::create(i / 13 % 4 * 100 + i * 5 % 13 + 1));  // mixed ranks: never completable
        return cards;
    }
    /// Draws every stock card onto the waste, as the stock does when it is tapped.
    void drawWholeStock() {
        Pile* stock = table_->getPile(PILE_ID_STOCK);
        // A copy, because the next line takes these same cards out of the pile.
        CardVector cards = stock->getCards();
        stock->removeCards(cards, true);
        table_->getPile(PILE_ID_WASTE)->addCards(cards, true);
    }
    // The mark's position is in the layer's coordinates, while touches are given in world
    // coordinates.
    engine::Vec2 markCentre() const {
        engine::Sprite* mark = bg_->getMark(PILE_ID_STOCK);
        return bg_->convertToWorldSpace(mark->getPosition());
    }
    /// Touches the recycle mark; returns whether the touch was claimed (state 4 while held).
    bool touchMark(engine::Vec2 at) {
        touchDown(at);
        // Read between press and release, because the release puts the table back to the stable
        // state and the claim could no longer be seen.
        bool claimed = table_->getFSM()->getCurrentState() == FSM_STATE_MOVE_CARDS;
        step();
        touchUp(at);
        advance(0.5f);
        return claimed;
    }
    bool touchMark() { return touchMark(markCentre()); }
    size_t waste() const { return table_->getPile(PILE_ID_WASTE)->getCardsCount(); }
    size_t stock() const { return table_->getPile(PILE_ID_STOCK)->getCardsCount(); }
    /// The sign is a picture of its own; until it is packaged, only the refusal itself can be seen.
    static bool hasSignPicture() { return engine::FileUtils::getInstance()->isFileExist(kSignPicture); }
    // Without the packaged picture the expected result is that no sign node exists, so true then
    // means "as it should be" and not that something is visible.
    bool signShows() const {
        if (!hasSignPicture()) return bg_->getNoRecycleSign() == nullptr;
        return bg_->getNoRecycleSign() && bg_->getNoRecycleSign()->getOpacity() == 255;
    }
    static constexpr const char* kSignPicture = "res/ui/window_result_tip_no.png";

    // Both are borrowed from the running scene; a test that removes a layer must clear its
    // pointer.
    BGLayer* bg_ = nullptr;
    CardsLayer* table_ = nullptr;
};

TEST_F(RecycleMarkTest, MarksStandWhereTheirPilesDo) {
    auto* config = GameConfigManager::getInstance();
    // Relies on the ids from the stock to the last foundation being consecutive, with the waste
    // outside that range because it has no mark.
    for (int id = PILE_ID_STOCK; id <= PILE_ID_FOUNDATION_4; ++id) {
        ASSERT_TRUE(bg_->getMark(id)) << id;
        EXPECT_EQ(bg_->getMark(id)->getPosition(), config->getPilePosition(id)) << id;
    }
    EXPECT_FALSE(bg_->getMark(PILE_ID_WASTE));
    EXPECT_EQ(bg_->getRecycleHighlight()->getOpacity(), 0);
    // As a child of the mark, the highlight moves along when the mark slides.
    EXPECT_EQ(bg_->getRecycleHighlight()->getParent(), bg_->getMark(PILE_ID_STOCK));
}

TEST_F(RecycleMarkTest, StandardRuleRecyclesTheWholeWasteAsOneMove) {
    startGame(GameConfigManager::SCORING_RULE_STANDARD, 1, 5, 0);
    CardVector before = table_->getPile(PILE_ID_WASTE)->getCards();
    touchDown(markCentre());
    EXPECT_EQ(table_->getFSM()->getCurrentState(), FSM_STATE_MOVE_CARDS);
    advance(0.3f);
    // 102 is 40 % of the full opacity of 255.
    EXPECT_EQ(bg_->getRecycleHighlight()->getOpacity(), 102) << "the highlight lights while held";
    touchUp(markCentre());
    advance(0.3f);
    EXPECT_EQ(bg_->getRecycleHighlight()->getOpacity(), 0);
    EXPECT_EQ(table_->getFSM()->getCurrentState(), FSM_STATE_STABLE);
    EXPECT_EQ(waste(), 0u);
    ASSERT_EQ(stock(), 5u);
    // The former top of the waste lies at the bottom of the stock.
    EXPECT_EQ(table_->getPile(PILE_ID_STOCK)->getCards().front(), before.back());
    // The order is reversed: a waste of A B C D E from bottom to top becomes a stock of E D C B A,
    // so the card that lay deepest is on top again.
    EXPECT_EQ(table_->getPile(PILE_ID_STOCK)->getCards().back(), before.front());
    EXPECT_EQ(table_->getCardsController()->getRestoreCount(), 1);
    // Standard rules never block: emptying the stock again leaves the mark open.
    drawWholeStock();
    EXPECT_FALSE(bg_->isRestoreDisabled());
    EXPECT_TRUE(touchMark());
    EXPECT_EQ(table_->getCardsController()->getRestoreCount(), 2);
}

TEST_F(RecycleMarkTest, VegasAllowsDrawCountMinusOneRecycles) {
    struct Case {
        int rule, drawCount, allowed;
    };
    // With draw 3 the stock is run through three times: after the first and second pass a recycle
    // is open, after the third the block is on. With draw 1 the inner loop does not run and the
    // block follows the first pass.
    const Case cases[] = {
        {GameConfigManager::SCORING_RULE_VEGAS, 1, 0},
        {GameConfigManager::SCORING_RULE_VEGAS, 3, 2},
        {GameConfigManager::SCORING_RULE_VEGAS_CUMULATIVE, 3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("rule " + std::to_string(c.rule) + ", draw " + std::to_string(c.drawCount));
        startGame(c.rule, c.drawCount, 0, 6);
        drawWholeStock();
        for (int i = 0; i < c.allowed; ++i) {
            EXPECT_FALSE(bg_->isRestoreDisabled());
            EXPECT_TRUE(touchMark()) << "recycle " << i + 1;
            EXPECT_EQ(stock(), 6u);
            drawWholeStock();
        }
        // Emptying the stock after the last allowed recycle shows the sign at once.
        EXPECT_TRUE(bg_->isRestoreDisabled());
        EXPECT_TRUE(signShows());
        EXPECT_FALSE(touchMark()) << "the refused touch is not claimed";
        EXPECT_EQ(waste(), 6u);
        EXPECT_EQ(stock(), 0u);
        EXPECT_EQ(table_->getFSM()->getCurrentState(), FSM_STATE_STABLE);
        // A refused touch does not count, so the number stays at the allowed recycles.
        EXPECT_EQ(table_->getCardsController()->getRestoreCount(), c.allowed);
    }
}

TEST_F(RecycleMarkTest, EndOfGameLiftsTheBlock) {
    // Vegas with draw 1 allows no recycle, so emptying the stock once is enough to set the block.
    startGame(GameConfigManager::SCORING_RULE_VEGAS, 1, 0, 3);
    drawWholeStock();
    // Without a block in place the check after endGame() would prove nothing.
    ASSERT_TRUE(bg_->isRestoreDisabled());
    bg_->endGame();
    advance(0.3f);
    EXPECT_FALSE(bg_->isRestoreDisabled());
    if (hasSignPicture()) {
        ASSERT_TRUE(bg_->getNoRecycleSign());
        EXPECT_EQ(bg_->getNoRecycleSign()->getOpacity(), 0) << "the sign has faded out";
    }
}

TEST_F(RecycleMarkTest, TouchesThatMayNotRecycleAreNotClaimed) {
    struct Case {
        const char* what;
        int waste, stock, state;
        bool inside;
    };
    // Each row spoils one condition of a valid recycle, which needs cards in the waste, an empty
    // stock, the stable state and a touch on the mark.
    const Case cases[] = {
        {"empty waste", 0, 0, FSM_STATE_STABLE, true},
        {"stock still holds cards", 3, 2, FSM_STATE_STABLE, true},
        {"cards are moving", 3, 0, FSM_STATE_MOVE_CARDS, true},
        {"dealing", 3, 0, FSM_STATE_DEAL_CARDS, true},
        {"beside the mark", 3, 0, FSM_STATE_STABLE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startGame(GameConfigManager::SCORING_RULE_STANDARD, 1, c.waste, c.stock);
        table_->getFSM()->changeState(c.state);
        engine::Sprite* mark = bg_->getMark(PILE_ID_STOCK);
        // One full width from the centre is half a width past the mark's edge.
        engine::Vec2 at =
            c.inside ? markCentre() : markCentre() + engine::Vec2(mark->getContentSize().width, 0);
        touchDown(at);
        // Compared with the row's own state, not through touchMark(): that helper takes MOVE_CARDS
        // for a claim, and one row is in that state from the start.
        EXPECT_EQ(table_->getFSM()->getCurrentState(), c.state);
        step();
        touchUp(at);
        EXPECT_EQ(table_->getFSM()->getCurrentState(), c.state);
        EXPECT_EQ(waste(), static_cast<size_t>(c.waste));
        EXPECT_EQ(stock(), static_cast<size_t>(c.stock));
        EXPECT_EQ(table_->getCardsController()->getRestoreCount(), 0);
    }
}

TEST_F(RecycleMarkTest, ReleasingBesideTheMarkOrCancellingRecyclesNothing) {
    startGame(GameConfigManager::SCORING_RULE_STANDARD, 1, 4, 0);
    engine::Sprite* mark = bg_->getMark(PILE_ID_STOCK);
    touchDown(markCentre());
    step();
    // The press is claimed, but it ends half a height beyond the edge: the table must become
    // stable again with the waste untouched.
    touchUp(markCentre() + engine::Vec2(0, mark->getContentSize().height));
    EXPECT_EQ(table_->getFSM()->getCurrentState(), FSM_STATE_STABLE);
    EXPECT_EQ(waste(), 4u);

    touchDown(markCentre());
    ASSERT_EQ(table_->getFSM()->getCurrentState(), FSM_STATE_MOVE_CARDS);
    // A cancelled touch brings no release, so this path must also free the table and put out the
    // highlight; otherwise the table would stay in MOVE_CARDS.
    engine::Director::getInstance()->handleTouchCancelled(0, markCentre());
    advance(0.3f);
    EXPECT_EQ(table_->getFSM()->getCurrentState(), FSM_STATE_STABLE);
    EXPECT_EQ(bg_->getRecycleHighlight()->getOpacity(), 0);
    EXPECT_EQ(waste(), 4u);
}

TEST_F(RecycleMarkTest, WithoutTheCardTableTheMarkDoesNothing) {
    table_->removeFromParent();
    // The scene no longer holds the table, so waste(), stock() and startGame() must not be used
    // from here on.
    table_ = nullptr;
    touchDown(markCentre());
    step();
    touchUp(markCentre());
    EXPECT_TRUE(bg_->checkRestoreState());
    EXPECT_FALSE(bg_->isRestoreDisabled());
}

TEST_F(RecycleMarkTest, HandHabitChangeSlidesTheMarksOverAQuarterSecond) {
    auto* config = GameConfigManager::getInstance();
    engine::Vec2 before = bg_->getMark(PILE_ID_STOCK)->getPosition();
    // Switches to the other hand whatever the current setting is, so a change is certain. The
    // layer is not called: it has to follow the setting by itself.
    config->setHandHabit(config->getHandHabit() == "right" ? "left" : "right");
    engine::Vec2 after = config->getPilePosition(PILE_ID_STOCK);
    ASSERT_NE(before, after);
    // 0.1 s lies inside the quarter second, so the mark is between its two places; at 0.3 s in
    // total the slide is over and the position must match exactly.
    advance(0.1f);
    engine::Vec2 mid = bg_->getMark(PILE_ID_STOCK)->getPosition();
    EXPECT_NE(mid, before);
    EXPECT_NE(mid, after);
    advance(0.2f);
    EXPECT_EQ(bg_->getMark(PILE_ID_STOCK)->getPosition(), after);
    for (int id = PILE_ID_TABLEAU_1; id <= PILE_ID_FOUNDATION_4; ++id)
        EXPECT_EQ(bg_->getMark(id)->getPosition(), config->getPilePosition(id)) << id;
}

}  // namespace
