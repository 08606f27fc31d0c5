// The player's finger on the cards: taps, drags and drops, what is refused, and drawing from the stock.
#include "AudioCues.h"
#include "CardTableFixture.h"
#include "engine/app/Director.h"

namespace cardstest {
namespace {

using TouchTest = CardTableTest;
using Sounds = std::vector<std::pair<std::string, float>>;

// Card codes are the rank plus a block of a hundred per suit: 1 is the ace of hearts, 107 the
// seven of clubs, 206 a red six.
TEST_F(TouchTest, TapSendsACardToAFoundationAndTurnsUpTheCardBelow) {
    startLevel(1);
    tapCard(1);  // the ace of hearts on column 7
    EXPECT_EQ(codes(PILE_ID_FOUNDATION_1), std::vector<int>{1});
    // Foundation cards are not fanned, so the card has to lie exactly on the pile's own position.
    EXPECT_EQ(card(1)->getPosition(), pile(PILE_ID_FOUNDATION_1)->getPosition());
    EXPECT_TRUE(card(2)->isFaceUp());
    EXPECT_EQ(getSounds(), (Sounds{{AudioCues::MOVE_CARD, 1.0f}, {"res/audio/fold_1.mp3", 1.0f}}));
    EXPECT_EQ(hud()->getScoreCalls(), (std::vector<int>{10, 5})) << "the fold, then the turned card";
    EXPECT_EQ(hud()->getMoveCount(), 1);
    // The fold and the turn of the card below make up one recorded move. Its delta carries the
    // fold's 10, the 5 for the turned card reach the HUD as a score call of their own, and the
    // turned card is kept in the move.
    ASSERT_EQ(table()->getCardsController()->getMoves().size(), 1u);
    const Move* move = table()->getCardsController()->getCurrentMove();
    EXPECT_EQ(move->getFromPile(), PILE_ID_TABLEAU_7);
    EXPECT_EQ(move->getToPile(), PILE_ID_FOUNDATION_1);
    EXPECT_EQ(move->getScoreDelta(), 10);
    EXPECT_EQ(move->getFlipCard(), card(2));
    EXPECT_EQ(state(), FSM_STATE_STABLE);
}

TEST_F(TouchTest, TapPrefersAFoundationThenTheLeftmostColumn) {
    startLevel(1);
    // A black seven with red eights on columns 3 and 6: the tap takes the leftmost.
    layOut({{PILE_ID_TABLEAU_1, {{107}}},
            {PILE_ID_TABLEAU_3, {{13, false}, {8}}},
            {PILE_ID_TABLEAU_6, {{208}}},
            {PILE_ID_FOUNDATION_1, {{101}, {102}, {103}, {104}, {105}}}});
    // The clubs on the foundation end at 105, so 107 does not fit there yet. Both 8 and 208 are
    // red and one rank higher, which leaves the order of the columns to decide.
    tapCard(107);
    EXPECT_EQ(codes(PILE_ID_TABLEAU_3), (std::vector<int>{13, 8, 107}));
    // With the clubs' six on a foundation, the seven goes there instead.
    layOut({{PILE_ID_TABLEAU_1, {{107}}},
            {PILE_ID_TABLEAU_3, {{8}}},
            {PILE_ID_FOUNDATION_2, {{101}, {102}, {103}, {104}, {105}, {106}}},
            kBlocker});
    // Column 3 still offers a red eight, so this checks the priority of the foundation and not
    // just the one move available.
    tapCard(107);
    EXPECT_EQ(pile(PILE_ID_FOUNDATION_2)->getTopCard(), card(107));
}

TEST_F(TouchTest, ACardThatCannotGoAnywhereShakesInPlaceWithTheWarning) {
    startLevel(1);
    // Taken before the tap, because the shake has to end exactly where it began.
    const engine::Vec2 before = card(8)->getPosition();
    tapCard(8);  // the eight of hearts: no black nine, no foundation
    EXPECT_EQ(codes(PILE_ID_TABLEAU_3), (std::vector<int>{10, 9, 8}));
    EXPECT_EQ(card(8)->getPosition(), before);
    EXPECT_EQ(getSounds(), (Sounds{{AudioCues::WARNING_USELESS, 0.4f}}));
    // A refused tap leaves no trace in the move list or in the HUD's count.
    EXPECT_TRUE(table()->getCardsController()->getMoves().empty());
    EXPECT_EQ(hud()->getMoveCount(), 0);
    EXPECT_LT(card(8)->getLocalZOrder(), 1000) << "back at its own depth";
}

TEST_F(TouchTest, DropsGoWhereTheyFitAndReturnOtherwise) {
    startLevel(1);
    const engine::Vec2 home = card(8)->getPosition();
    dragCardTo(8, PILE_ID_TABLEAU_1);  // a red eight on a red six
    EXPECT_EQ(codes(PILE_ID_TABLEAU_3), (std::vector<int>{10, 9, 8}));
    EXPECT_EQ(card(8)->getPosition(), home);
    EXPECT_EQ(countSound(AudioCues::WARNING_USELESS), 1);
    // Cleared after each refused drop, so that every count of one below belongs to its own drop.
    clearSounds();

    dragCardTo(8, PILE_ID_WASTE);  // the waste only takes cards from the stock
    EXPECT_EQ(card(8)->getPileID(), PILE_ID_TABLEAU_3);
    EXPECT_EQ(countSound(AudioCues::WARNING_USELESS), 1);
    clearSounds();

    // Released over its own column after a real drag: back it goes.
    drag(touchPoint(card(8)), touchPoint(card(8)) + engine::Vec2(0, 60), 0.3f);
    // Time has to pass before the position is read, so that the card is back at rest by then.
    settle(0.8f);
    EXPECT_EQ(card(8)->getPosition(), home);
    EXPECT_EQ(countSound(AudioCues::WARNING_USELESS), 1);
    clearSounds();

    dragCardTo(206, PILE_ID_TABLEAU_2);  // the red six onto the black seven
    EXPECT_EQ(codes(PILE_ID_TABLEAU_2), (std::vector<int>{108, 107, 206}));
    EXPECT_TRUE(pile(PILE_ID_TABLEAU_1)->isEmpty());
    EXPECT_EQ(countSound(AudioCues::MOVE_CARD), 1);
    // The three refused drops before this one added nothing, so the count stands at one.
    EXPECT_EQ(hud()->getMoveCount(), 1);
}

TEST_F(TouchTest, AQuickTapNeverRaisesTheCardsAndADragDoes) {
    startLevel(1);
    const engine::Vec2 at = touchPoint(card(8));
    touchDown(at);
    step();
    // The finger is about 14 units from where it went down (the root of 10² + 10²), one frame
    // after the touch.
    touchMove(at + engine::Vec2(10, 10));  // within 30 units and 200 ms
    EXPECT_LT(card(8)->getLocalZOrder(), 1000);
    EXPECT_FALSE(card(8)->isDragging());
    // The state follows the held touch and not the drag: it changes on touch down, although no
    // card has been raised yet.
    EXPECT_EQ(state(), FSM_STATE_MOVE_CARDS);
    touchUp(at + engine::Vec2(10, 10));
    EXPECT_EQ(state(), FSM_STATE_STABLE);
    // Besides letting the cards come to rest, the wait carries the next touch past the 200 ms in
    // which a second one is refused.
    settle(0.8f);
    EXPECT_LT(card(8)->getLocalZOrder(), 1000);

    const engine::Vec2 from = touchPoint(card(8));
    touchDown(from);
    step();
    // At 40 units the distance alone starts the drag, long before 200 ms are over.
    touchMove(from + engine::Vec2(0, 40));
    EXPECT_TRUE(card(8)->isDragging());
    EXPECT_GE(card(8)->getLocalZOrder(), 1000);
    EXPECT_EQ(card(8)->getPosition(), pile(PILE_ID_TABLEAU_3)->getCards()[2]->getPosition());
    touchUp(from + engine::Vec2(0, 40));
    settle(0.8f);
    EXPECT_LT(card(8)->getLocalZOrder(), 1000);

    // Slow without moving also turns into a drag once 200 ms have gone by.
    const engine::Vec2 again = touchPoint(card(8));
    touchDown(again);
    advance(0.25f);
    // Two units are far below the 30 that start a drag, so here it is the 0.25 s that count.
    touchMove(again + engine::Vec2(2, 0));
    EXPECT_TRUE(card(8)->isDragging());
    touchUp(again + engine::Vec2(2, 0));
    settle(0.8f);
}

TEST_F(TouchTest, CoveredAndFaceDownCardsRefuseTheTouch) {
    startLevel(1);
    layOut({{PILE_ID_TABLEAU_1, {{13, false}, {12}}},
            {PILE_ID_WASTE, {{301}, {302}, {303}, {304}}},
            {PILE_ID_STOCK, {{5, false}, {6, false}}}});
    struct Case {
        const char* what;
        engine::Vec2 at;
    };
    // Both points aim at the part of the card that its neighbour leaves uncovered, so that the
    // refusal comes from the card itself.
    const engine::Vec2 faceDown = card(13)->getPosition() + engine::Vec2(0, 60);
    const engine::Vec2 coveredWaste = card(302)->getPosition() - engine::Vec2(30, 0);
    const Case cases[] = {{"face-down column card", faceDown}, {"covered waste card", coveredWaste}};
    for (const auto& c : cases) {
        touchDown(c.at);
        // Checked while the finger is still down, since an accepted touch would show as the moving
        // state just until its release.
        EXPECT_EQ(state(), FSM_STATE_STABLE) << c.what;
        touchUp(c.at);
        // Longer than 200 ms, so the next case cannot be refused merely for following too soon.
        settle(0.3f);
    }
    // Stock cards below the top one refuse even a touch that reaches them.
    engine::Director::getInstance()->handleTouchBegan(3, card(5)->getPosition());
    EXPECT_EQ(state(), FSM_STATE_MOVE_CARDS) << "the top card claims it";
    // Cancelled instead of released, so the touch does not end as a tap that draws. The unchanged
    // waste at the end confirms it.
    engine::Director::getInstance()->handleTouchCancelled(3, card(5)->getPosition());
    settle(0.3f);
    engine::Touch touch;
    touch.setTouchInfo(9, card(5)->getPosition());
    // Calling the card directly goes round the dispatch, where the top card would claim the touch
    // first, and so reaches the card's own check.
    EXPECT_FALSE(card(5)->onTouchBegan(&touch, nullptr));
    EXPECT_FALSE(card(303)->onTouchBegan(&touch, nullptr));
    EXPECT_EQ(state(), FSM_STATE_STABLE);
    EXPECT_EQ(codes(PILE_ID_WASTE), (std::vector<int>{301, 302, 303, 304}));
}

TEST_F(TouchTest, ASecondTouchWithin200MsIsRefused) {
    startLevel(1);
    const engine::Vec2 at = touchPoint(card(8));
    tap(at);  // one frame down, then up: a failed move back to its place
    EXPECT_EQ(state(), FSM_STATE_STABLE);
    advance(0.1f);
    touchDown(at);
    EXPECT_EQ(state(), FSM_STATE_STABLE) << "refused within 200 ms";
    touchUp(at);
    // By the next touch about 0.3 s have passed since the first tap, and the refused touch in
    // between has not prolonged the wait.
    advance(0.2f);
    touchDown(at);
    EXPECT_EQ(state(), FSM_STATE_MOVE_CARDS);
    touchUp(at);
}

TEST_F(TouchTest, DrawingThreePutsTheThirdCardOnTop) {
    // The last argument is the number of cards a draw turns over.
    startLevel(1, 0, 3);
    layOut({{PILE_ID_STOCK, {{1, false}, {2, false}, {3, false}, {4, false}, {5, false}}}, kBlocker});
    tapStock();
    // Cards leave the back of the stock one by one, 5 then 4 then 3, so their order is reversed
    // and the third lies on top.
    EXPECT_EQ(codes(PILE_ID_WASTE), (std::vector<int>{5, 4, 3}));
    EXPECT_EQ(codes(PILE_ID_STOCK), (std::vector<int>{1, 2}));
    for (int code : {5, 4, 3}) EXPECT_TRUE(card(code)->isFaceUp()) << code;
    const auto* waste = static_cast<WastePile*>(pile(PILE_ID_WASTE));
    EXPECT_EQ(card(5)->getPosition(), waste->getSlotPosition(0));
    EXPECT_EQ(card(4)->getPosition(), waste->getSlotPosition(1));
    EXPECT_EQ(card(3)->getPosition(), waste->getSlotPosition(2));
    // The depth has to follow the fan, or an older card would cover the one that can be played.
    EXPECT_GT(card(3)->getLocalZOrder(), card(4)->getLocalZOrder());
    EXPECT_EQ(hud()->getMoveCount(), 1) << "a draw counts";
    EXPECT_EQ(countSound(AudioCues::MOVE_CARD), 1);

    tapStock();
    // With two cards left, a draw of three takes what there is.
    EXPECT_EQ(codes(PILE_ID_WASTE), (std::vector<int>{5, 4, 3, 2, 1}));
    // The fan has three slots for the last three cards: 3, 2 and 1 take slots 0, 1 and 2. The
    // older 5 and 4 stay below, and 5 is checked to share slot 0 with 3.
    EXPECT_EQ(card(2)->getPosition(), waste->getSlotPosition(1));
    EXPECT_EQ(card(1)->getPosition(), waste->getSlotPosition(2));
    EXPECT_EQ(card(3)->getPosition(), waste->getSlotPosition(0));
    EXPECT_EQ(card(5)->getPosition(), waste->getSlotPosition(0));

    // The last card alone, even when three are drawn.
    layOut({{PILE_ID_STOCK, {{9, false}}}, {PILE_ID_WASTE, {{7}}}, kBlocker});
    tapStock();
    EXPECT_EQ(codes(PILE_ID_WASTE), (std::vector<int>{7, 9}));
    EXPECT_TRUE(pile(PILE_ID_STOCK)->isEmpty());
}

TEST_F(TouchTest, DrawingOneShiftsTheFanLeft) {
    startLevel(1);
    layOut({{PILE_ID_STOCK, {{9, false}}}, {PILE_ID_WASTE, {{1}, {2}, {3}, {4}}}, kBlocker});
    const auto* waste = static_cast<WastePile*>(pile(PILE_ID_WASTE));
    // Four cards fill the fan as 2, 3 and 4, with 1 beneath. The draw therefore has to move 3 from
    // slot 1 to 0 and 4 from slot 2 to 1, which frees slot 2 for the 9.
    ASSERT_EQ(card(4)->getPosition(), waste->getSlotPosition(2));
    tapStock();
    EXPECT_EQ(card(3)->getPosition(), waste->getSlotPosition(0));
    EXPECT_EQ(card(4)->getPosition(), waste->getSlotPosition(1));
    EXPECT_EQ(card(9)->getPosition(), waste->getSlotPosition(2));
    // The 2 now lies in slot 0 right under the 3, so its shadow is switched off, while the new top
    // card shows one.
    EXPECT_FALSE(card(2)->isShadowVisible());
    EXPECT_TRUE(card(9)->isShadowVisible());

    // A waste card dragged off and dropped nowhere goes back to the slot it left, without a shake.
    drag(touchPoint(card(9)), touchPoint(card(9)) + engine::Vec2(0, -300), 0.3f);
    settle(0.8f);
    EXPECT_EQ(card(9)->getPosition(), waste->getSlotPosition(2));
    EXPECT_EQ(codes(PILE_ID_WASTE), (std::vector<int>{1, 2, 3, 4, 9}));
}

}  // namespace
}  // namespace cardstest
