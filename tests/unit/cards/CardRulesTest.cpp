// Card codes, pile kinds and the placement rules of every pile, on cards that are not on a table.
#include <gtest/gtest.h>

#include "Card.h"
#include "Pile.h"
#include "support/HeadlessApp.h"

namespace {

// The placement rules look at a card's code and at the pile id it carries, so these tests can
// stamp an id on a loose card instead of dealing a table and moving cards around.
class CardRulesTest : public zvtest::HeadlessTest {
protected:
    /// A card of `code` that currently lies in pile `from`.
    static engine::RefPtr<Card> card(int code, int from = PILE_ID_NONE) {
        auto c = Card::create(code);
        // This id is the "from" side of a move: the same card can be accepted or refused by a pile
        // depending on it.
        c->setPileID(from);
        return c;
    }
    /// A pile of `id` holding `codes` bottom to top (all face up).
    static engine::RefPtr<Pile> pile(int id, std::initializer_list<int> codes = {}) {
        auto p = Pile::create(id, engine::Size(98, 136), nullptr);
        // Cards go in one by one, so the last code ends up on top. The helper counts on addCards()
        // placing what it is given without applying the placement rules, because a column here may
        // begin with an eight, which couldAddCards() refuses on an empty column.
        for (int code : codes)
            p->addCards({card(code, PILE_ID_DEAL == id ? PILE_ID_NONE : PILE_ID_WASTE)}, false);
        return p;
    }
};

TEST(CardCode, FaceNamesSuitsAndColours) {
    // A code is suit times 100 plus rank, with suits 0 hearts, 1 clubs, 2 diamonds and 3 spades:
    // 312 is suit 3, rank 12, the queen of spades. A rank outside 1 to 13 leaves only the suit
    // prefix, as for 0 and 14, while a suit outside the four gives an empty name.
    const std::pair<int, const char*> names[] = {
        {1, "Heart_A.png"},   {113, "Club_K.png"},  {210, "Diamond_10.png"},
        {312, "Spade_Q.png"}, {311, "Spade_J.png"}, {207, "Diamond_7.png"},
        {0, "Heart_"},        {14, "Heart_"},       {400, ""},
        {-105, ""},
    };
    for (const auto& [code, name] : names) EXPECT_EQ(CardCode::getFaceName(code), name) << code;
    // Odd suits, clubs and spades, are the black ones.
    EXPECT_FALSE(CardCode::isBlack(1));
    EXPECT_TRUE(CardCode::isBlack(113));
    EXPECT_FALSE(CardCode::isBlack(210));
    EXPECT_TRUE(CardCode::isBlack(312));
    // The report byte is suit times 16 plus rank: 101 gives 16 + 1 = 17, and 313 gives 48 + 13 =
    // 61.
    EXPECT_EQ(CardCode::toReportByte(101), 17);  // ace of clubs
    EXPECT_EQ(CardCode::toReportByte(313), 61);  // king of spades
    // Suit and rank must both be in range. 100 fails on rank 0, 14 on rank 14, and 414 on both.
    for (int bad : {0, 14, 400, 100, -1, 414}) EXPECT_FALSE(CardCode::isValid(bad)) << bad;
    for (int good : {1, 13, 101, 313}) EXPECT_TRUE(CardCode::isValid(good)) << good;
}

TEST_F(CardRulesTest, CardStartsInNoPileFaceUpWithShadow) {
    auto c = Card::create(312);
    EXPECT_EQ(c->getPileID(), PILE_ID_NONE);
    EXPECT_TRUE(c->isFaceUp());
    EXPECT_TRUE(c->isShadowVisible());
    EXPECT_EQ(c->getName(), "Card");
    EXPECT_EQ(c->getContentSize(), engine::Size(98, 136));
    EXPECT_EQ(c->getFaceNode()->getName(), "card_face_312_with_shadow");
    // The shadow setting reaches both sides, so the back node is renamed too although the card
    // lies face up.
    c->setShadowVisible(false);
    EXPECT_EQ(c->getFaceNode()->getName(), "card_face_312_without_shadow");
    EXPECT_EQ(c->getBackNode()->getName(), "card_back_without_shadow");
    // Suit and rank are taken from the code, 312 / 100 = 3 and 312 % 100 = 12. The shadow reads 0
    // because it was switched off just above.
    EXPECT_EQ(c->getDescriptionText(),
              "<Card | Tag = -1 Suit = 3 Rank = 12 Code = 312 isShadowVisible = 0 isUp = 1");
}

TEST_F(CardRulesTest, FlipWithoutDurationTurnsAtOnceAndKeepsTouch) {
    auto c = Card::create(5);
    // With a duration of 0 the turn is complete when the call returns, so no frames have to run.
    // The state and the visibility of both nodes must change together.
    c->flipCardWithDuration(false, 0, true);
    EXPECT_FALSE(c->isFaceUp());
    EXPECT_FALSE(c->getFaceNode()->isVisible());
    EXPECT_TRUE(c->getBackNode()->isVisible());
    EXPECT_TRUE(c->isTouchEnabled());
}

TEST_F(CardRulesTest, PileKindsAndCreation) {
    // Ids 4 to 10 are the columns and 11 to 14 the foundations. The list holds both ends of each
    // range and the ids just outside, 0 and 15, where an off-by-one would show.
    const std::pair<int, PileType> kinds[] = {{0, PILE_TYPE_NONE},        {1, PILE_TYPE_DEAL},
                                              {2, PILE_TYPE_WASTE},       {3, PILE_TYPE_STOCK},
                                              {4, PILE_TYPE_TABLEAU},     {10, PILE_TYPE_TABLEAU},
                                              {11, PILE_TYPE_FOUNDATION}, {14, PILE_TYPE_FOUNDATION},
                                              {15, PILE_TYPE_NONE},       {-1, PILE_TYPE_NONE}};
    for (const auto& [id, type] : kinds) {
        EXPECT_EQ(Pile::PileID2PileType(id), type) << id;
        // Creation gives null for an id that belongs to no kind, so a caller with a computed id
        // has to check the result.
        auto p = Pile::create(id, engine::Size(98, 136), nullptr);
        EXPECT_EQ(p != nullptr, type != PILE_TYPE_NONE) << id;
        if (p) {
            EXPECT_EQ(p->getPileID(), id);
            EXPECT_EQ(p->getName(), "Pile");
        }
    }
}

TEST_F(CardRulesTest, TableauTakesKingsWhenEmptyAndAlternatingColoursDownward) {
    auto empty = pile(PILE_ID_TABLEAU_1);
    // Thirteen diamonds are offered to the same empty column. Asking does not add the card, so the
    // column is still empty for the next rank.
    for (int rank = 1; rank <= 13; ++rank)
        EXPECT_EQ(empty->couldAddCards({card(200 + rank, PILE_ID_WASTE)}), rank == 13) << rank;

    struct Case {
        int top, moving;
        bool accepted;
    };
    const Case cases[] = {
        {113, 12, true},   // queen of hearts on king of clubs
        {313, 12, true},   // on king of spades
        {213, 12, false},  // not on king of diamonds
        {13, 12, false},   // nor on king of hearts
        {113, 11, false},  // a jack does not go on a king
        {108, 207, true},  // red seven on black eight
        {108, 307, false},
    };
    // Each case gets its own column, so only the stated top card decides.
    for (const auto& c : cases) {
        auto column = pile(PILE_ID_TABLEAU_3, {c.top});
        EXPECT_EQ(column->couldAddCards({card(c.moving, PILE_ID_TABLEAU_1)}), c.accepted)
            << c.top << " <- " << c.moving;
    }
    // A run is judged by its first card.
    auto column = pile(PILE_ID_TABLEAU_3, {113});
    EXPECT_TRUE(column->couldAddCards({card(12, PILE_ID_TABLEAU_1), card(111, PILE_ID_TABLEAU_1)}));
    // Dealing is always accepted.
    EXPECT_TRUE(column->couldAddCards({card(5, PILE_ID_DEAL), card(7, PILE_ID_DEAL)}));
    // An empty list is no move in this form, while the two-list form goes on to judge its second
    // list when the first is empty.
    EXPECT_FALSE(column->couldAddCards(CardVector{}));
}

TEST_F(CardRulesTest, FoundationTakesOneCardBuildingUpBySuit) {
    // An empty foundation takes an ace of any suit and nothing else: 301 is accepted, 302 refused.
    auto empty = pile(PILE_ID_FOUNDATION_1);
    EXPECT_TRUE(empty->couldAddCards({card(301, PILE_ID_WASTE)}));
    EXPECT_FALSE(empty->couldAddCards({card(302, PILE_ID_WASTE)}));
    EXPECT_FALSE(empty->couldAddCards({card(1, PILE_ID_TABLEAU_1), card(2, PILE_ID_TABLEAU_1)}))
        << "two cards never go on a foundation, even when the bottom one fits";

    // The top card is the five of clubs. 106 fits, 306 has the right rank in the wrong suit, and
    // 107 has the right suit but skips the six.
    auto clubs = pile(PILE_ID_FOUNDATION_2, {101, 102, 103, 104, 105});
    EXPECT_TRUE(clubs->couldAddCards({card(106, PILE_ID_TABLEAU_2)}));
    EXPECT_FALSE(clubs->couldAddCards({card(306, PILE_ID_TABLEAU_2)}));
    EXPECT_FALSE(clubs->couldAddCards({card(107, PILE_ID_TABLEAU_2)}));
    EXPECT_FALSE(clubs->couldAddCards(CardVector{}));
}

TEST_F(CardRulesTest, TopRowPilesAcceptCardsOnlyFromWhereTheyMayCome) {
    struct Case {
        int pileId, from;
        bool accepted;
    };
    // These piles look at the source and not at rank or suit, which is why the same card, 7,
    // serves every row. The waste takes cards from the stock, the stock from the deal or the
    // waste, and the deal pile only cards that are in no pile yet.
    const Case cases[] = {
        {PILE_ID_WASTE, PILE_ID_STOCK, true},  {PILE_ID_WASTE, PILE_ID_TABLEAU_1, false},
        {PILE_ID_WASTE, PILE_ID_WASTE, false}, {PILE_ID_STOCK, PILE_ID_DEAL, true},
        {PILE_ID_STOCK, PILE_ID_WASTE, true},  {PILE_ID_STOCK, PILE_ID_TABLEAU_2, false},
        {PILE_ID_DEAL, PILE_ID_NONE, true},    {PILE_ID_DEAL, PILE_ID_STOCK, false},
    };
    for (const auto& c : cases) {
        auto p = pile(c.pileId);
        EXPECT_EQ(p->couldAddCards({card(7, c.from)}), c.accepted) << c.pileId << " from " << c.from;
        // Two empty lists describe no move, so the two-list form refuses them for these piles as
        // well.
        EXPECT_FALSE(p->couldAddCards(CardVector{}, CardVector{})) << c.pileId;
    }
}

// The two lists are two moves onto the same pile, and the answer is whether both can be made.
// Nothing is placed while asking, so one pile serves many questions.
TEST_F(CardRulesTest, TwoListFormLooksOneMoveAhead) {
    auto empty = pile(PILE_ID_FOUNDATION_1);
    // On a foundation the order of the lists does not matter: the two of hearts is accepted
    // because the ace in the other list can go first. An ace of another suit does not help it.
    EXPECT_TRUE(empty->couldAddCards({card(2, PILE_ID_WASTE)}, {card(1, PILE_ID_TABLEAU_1)}));
    EXPECT_TRUE(empty->couldAddCards({card(1, PILE_ID_WASTE)}, {card(2, PILE_ID_TABLEAU_1)}));
    EXPECT_FALSE(empty->couldAddCards({card(2, PILE_ID_WASTE)}, {card(301, PILE_ID_TABLEAU_1)}));
    EXPECT_TRUE(empty->couldAddCards(CardVector{}, {card(301, PILE_ID_TABLEAU_1)}));
    EXPECT_FALSE(empty->couldAddCards({card(1, PILE_ID_WASTE), card(2, PILE_ID_WASTE)}, CardVector{}));

    auto clubs = pile(PILE_ID_FOUNDATION_2, {101, 102, 103, 104, 105});
    // With the five of clubs on top, 106 and 107 fit in either order. 106 with 108 is refused
    // although 106 alone would fit, since both cards have to find a place.
    EXPECT_TRUE(clubs->couldAddCards({card(107, PILE_ID_WASTE)}, {card(106, PILE_ID_TABLEAU_1)}));
    EXPECT_TRUE(clubs->couldAddCards({card(106, PILE_ID_WASTE)}, {card(107, PILE_ID_TABLEAU_1)}));
    EXPECT_FALSE(clubs->couldAddCards({card(106, PILE_ID_WASTE)}, {card(108, PILE_ID_TABLEAU_1)}));
    EXPECT_FALSE(clubs->couldAddCards({card(106, PILE_ID_WASTE)}, {card(307, PILE_ID_TABLEAU_1)}));

    auto column = pile(PILE_ID_TABLEAU_2, {113});
    // A red queen from a foundation, then a black jack on it.
    EXPECT_TRUE(column->couldAddCards({card(212, PILE_ID_FOUNDATION_1)}, {card(311, PILE_ID_WASTE)}));
    // The red jack fails at the second step, on the red queen. In the next line the black queen
    // already fails at the first, on the black king.
    EXPECT_FALSE(column->couldAddCards({card(212, PILE_ID_FOUNDATION_1)}, {card(211, PILE_ID_WASTE)}));
    EXPECT_FALSE(column->couldAddCards({card(312, PILE_ID_FOUNDATION_1)}, {card(211, PILE_ID_WASTE)}));
    EXPECT_TRUE(column->couldAddCards(CardVector{}, {card(212, PILE_ID_WASTE)}));
    EXPECT_TRUE(column->couldAddCards({card(5, PILE_ID_DEAL)}, {card(9, PILE_ID_DEAL)}));

    auto waste = pile(PILE_ID_WASTE);
    // Each list must come from the stock; one card from a column is enough to refuse the pair.
    EXPECT_TRUE(waste->couldAddCards({card(3, PILE_ID_STOCK)}, {card(4, PILE_ID_STOCK)}));
    EXPECT_FALSE(waste->couldAddCards({card(3, PILE_ID_STOCK)}, {card(4, PILE_ID_TABLEAU_1)}));
}

TEST_F(CardRulesTest, SubCardsByCardAndByPosition) {
    auto column = pile(PILE_ID_TABLEAU_1, {13, 112, 11, 110});
    const CardVector& cards = column->getCards();
    // The result runs from the given card up to the top, here 112, 11 and 110. A count cuts it
    // short from the top end: 2 keeps 112 and 11.
    auto fromSecond = column->getSubCards(cards[1].get(), Pile::ALL_CARDS);
    ASSERT_EQ(fromSecond.size(), 3u);
    EXPECT_EQ(fromSecond.front()->getCode(), 112);
    EXPECT_EQ(column->getSubCards(cards[1].get(), 2).size(), 2u);
    auto stranger = Card::create(5);
    // A card that is not in this pile gives an empty list rather than a failure.
    EXPECT_TRUE(column->getSubCards(stranger.get(), Pile::ALL_CARDS).empty());
    EXPECT_EQ(column->getSubCards(3, Pile::ALL_CARDS).size(), 1u);
    // Position 4 is one past the last of four cards. It and a negative position give an empty
    // list.
    EXPECT_TRUE(column->getSubCards(4, 1).empty());
    EXPECT_TRUE(column->getSubCards(-1, 1).empty());
    // Asking for sub-cards only copies references: the cards stay in the column and keep its id.
    for (const auto& c : cards) EXPECT_EQ(c->getPileID(), PILE_ID_TABLEAU_1);
}

TEST_F(CardRulesTest, TableauNextCardFansFaceUpAndFaceDownCardsApart) {
    auto column = Pile::create(PILE_ID_TABLEAU_1, engine::Size(98, 544), nullptr);
    // The node is 544 high, so its top edge is at 732 + 272 = 1004, and the first card's centre
    // lies half a card, 68, below that: 936.
    column->setPosition(54, 732);  // node centre; its first card sits 204 higher
    EXPECT_EQ(column->getNextPosition(), engine::Vec2(54, 936));
    auto down = card(5, PILE_ID_DEAL);
    // The card is turned before it is added and without a duration, so the column already measures
    // it as face down. It takes 16 units, 936 to 920, whereas the face-up card after it takes 46,
    // 920 to 874.
    down->flipCardWithDuration(false, 0, true);
    column->addCards({down}, true);
    EXPECT_EQ(column->getNextPosition(), engine::Vec2(54, 920));
    column->addCards({card(6, PILE_ID_WASTE)}, true);
    EXPECT_EQ(column->getNextPosition(), engine::Vec2(54, 874));
}

TEST_F(CardRulesTest, WasteSlotsStandInAFanOfThree) {
    auto waste = Pile::create(PILE_ID_WASTE, engine::Size(174, 136), nullptr);
    waste->setPosition(518, 1102);
    // The cast relies on Pile::create() building a WastePile for this id.
    auto* fan = static_cast<WastePile*>(waste.get());
    // The pile's left edge is 518 - 87 = 431. Slot 0 is half a card further in, at 480. Slot 2 is
    // at 431 + 125 = 556, where its card ends exactly at the pile's right edge, since 125 + 49 =
    // 174.
    EXPECT_EQ(fan->getSlotPosition(0), engine::Vec2(518 - 87 + 49, 1102));
    EXPECT_EQ(fan->getSlotPosition(2), engine::Vec2(518 - 87 + 125, 1102));
    EXPECT_EQ(waste->getNextPosition(), fan->getSlotPosition(0));
}

}  // namespace
