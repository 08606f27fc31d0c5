// The foundation bursts: every card that lands on a foundation by a move, by an undo or during the
// automatic completion breaks out of the outline with its suit's symbols, drawn from the table's batch.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "CardTableFixture.h"
#include "ParticleManager.h"
#include "RectEruptionParticleSystem.h"
#include "engine/scene/ParticleBatchNode.h"
#include "engine/scene/SpriteFrameCache.h"

namespace cardstest {
namespace {

// Bursts remove themselves from the batch when they finish, so a look at the end of a test would
// miss them. collect() therefore checks the batch after every frame, and seen_ keeps a reference
// to each burst so that it can be counted and examined later.
class BurstTest : public CardTableTest {
protected:
    void SetUp() override {
        CardTableTest::SetUp();
        ParticleManager::getInstance()->initialize();
    }
    engine::ParticleBatchNode* batch() const { return table()->getParticleBatch(); }
    /// Steps `seconds` of frames, keeping every burst that appeared in the batch meanwhile.
    void collect(float seconds) {
        // One pass per frame of a sixtieth of a second: 0.5 gives about 30 frames.
        for (float t = 0; t < seconds; t += 1.f / 60) {
            step();
            for (const auto& child : batch()->getChildren()) {
                auto* burst = dynamic_cast<RectEruptionParticleSystem*>(child.get());
                // A failure here leaves collect() only; the calling test goes on.
                ASSERT_TRUE(burst) << "only bursts live in the batch";
                // Bursts are told apart by address. That works because seen_ keeps them alive: the
                // address of a freed burst could be used again by a new one, which would then be
                // taken for known.
                if (std::none_of(seen_.begin(), seen_.end(), [&](const auto& b) { return b.get() == burst; }))
                    seen_.emplace_back(burst);
            }
        }
    }
    /// The foundation whose top card is `code` (0 when none).
    int foundationOf(int code) const {
        // Relies on the four foundation ids being consecutive. A card covered by another one is
        // not found.
        for (int f = PILE_ID_FOUNDATION_1; f <= PILE_ID_FOUNDATION_4; ++f)
            if (pile(f)->getTopCard() == card(code)) return f;
        return 0;
    }
    std::vector<engine::RefPtr<RectEruptionParticleSystem>> seen_;
};

TEST_F(BurstTest, EachSuitLandingBurstsWithItsSymbolOnItsFoundation) {
    startLevel(1);
    ASSERT_TRUE(batch());
    EXPECT_EQ(batch()->getLocalZOrder(), 999) << "above the cards at rest";
    // A code is suit * 100 + rank, so these are the four aces: 201 is rank 1 of suit 2, whose
    // symbol is the third entry of frames.
    layOut({{PILE_ID_TABLEAU_1, {{1}}},
            {PILE_ID_TABLEAU_2, {{101}}},
            {PILE_ID_TABLEAU_3, {{201}}},
            {PILE_ID_TABLEAU_4, {{301}}},
            kBlocker});
    const char* frames[] = {"Heart_L.png", "Club_L.png", "Diamond_L.png", "Spade_L.png"};
    for (int suit = 0; suit < 4; ++suit) {
        const int code = suit * 100 + 1;
        // seen_ grows through the whole loop, so the check is for exactly one burst more than
        // before this tap.
        const size_t before = seen_.size();
        tap(touchPoint(card(code)));
        // Long enough for the card to land, yet short enough that the burst is still in the batch:
        // its atlas index and its quad are read below.
        collect(0.5f);
        const int f = foundationOf(code);
        ASSERT_NE(f, 0) << code;
        ASSERT_EQ(seen_.size(), before + 1) << code;
        RectEruptionParticleSystem* burst = seen_.back().get();
        EXPECT_EQ(burst->getBatchNode(), batch());
        EXPECT_EQ(burst->getPosition(), pile(f)->getPosition()) << code;
        EXPECT_GE(burst->getRectSize().width, pile(f)->getContentSize().width) << "it grows from the outline";
        EXPECT_TRUE(burst->isAutoRemoveOnFinish());
        EXPECT_GT(burst->getParticleCount(), 0);
        engine::SpriteFrame* frame =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frames[suit]);
        ASSERT_TRUE(frame);
        EXPECT_EQ(burst->getTexture(), batch()->getTexture()) << "one texture for the cards and the bursts";
        // The burst's first quad shows which symbol it draws: its top left and bottom right
        // texture corners must be those of the suit's frame.
        const engine::V3F_C4B_T2F_Quad& q = batch()->getAtlas()[static_cast<size_t>(burst->getAtlasIndex())];
        EXPECT_NEAR(q.tl.texCoords.x, frame->texCoordAt(0, 1).x, 1e-5) << frames[suit];
        EXPECT_NEAR(q.tl.texCoords.y, frame->texCoordAt(0, 1).y, 1e-5) << frames[suit];
        EXPECT_NEAR(q.br.texCoords.x, frame->texCoordAt(1, 0).x, 1e-5) << frames[suit];
        EXPECT_NEAR(q.br.texCoords.y, frame->texCoordAt(1, 0).y, 1e-5) << frames[suit];
    }
    collect(1.5f);
    EXPECT_TRUE(batch()->getChildren().empty()) << "every burst took itself away";
    // A finished burst must give its quads back as well, not just leave the list of children.
    EXPECT_EQ(batch()->getUsedQuads(), 0);
}

TEST_F(BurstTest, AnUndoThatPutsACardBackOnAFoundationBurstsAgain) {
    startLevel(1);
    layOut({{PILE_ID_FOUNDATION_1, {{1}}}, {PILE_ID_TABLEAU_1, {{102}}}, kBlocker});
    // The ace of suit 0 goes onto the two of suit 1, which leaves the foundation empty for the
    // undo to refill.
    dragCardTo(1, PILE_ID_TABLEAU_1);
    ASSERT_EQ(pile(PILE_ID_TABLEAU_1)->getTopCard(), card(1));
    collect(1.5f);
    // Whatever the drag set off has had time to end and is forgotten here, so the count below
    // belongs to the undo alone.
    seen_.clear();
    table()->undo();
    collect(0.5f);
    EXPECT_EQ(foundationOf(1), PILE_ID_FOUNDATION_1);
    EXPECT_EQ(seen_.size(), 1u);
}

TEST_F(BurstTest, EveryCardTheCompletionCollectsBursts) {
    startLevel(1);
    std::map<int, std::vector<Placed>> layout;
    // Suit 0 has ranks 1 and 2 on its foundation, the other suits 1 to 7. What is left to collect
    // is the 3 on the tableau and the ten stock cards.
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 1; rank <= (suit == 0 ? 2 : 7); ++rank)
            layout[PILE_ID_FOUNDATION_1 + suit].push_back({suit * 100 + rank});
    layout[PILE_ID_TABLEAU_1] = {{3}};
    layout[PILE_ID_STOCK] = {{4, false},   {5, false},   {6, false},   {7, false},   {108, false},
                             {208, false}, {308, false}, {109, false}, {209, false}, {309, false}};
    layOut(layout);
    // The next line enters the state directly, so this first makes sure that the layout really
    // qualifies for completion.
    ASSERT_TRUE(table()->checkAutoComplete());
    table()->getFSM()->changeState(FSM_STATE_AUTO_COMPLETE);
    collect(3);
    // One card from the tableau and ten from the stock. Bursts that ended before the three seconds
    // were over still count, because seen_ holds them.
    EXPECT_EQ(seen_.size(), 11u) << "one burst per collected card";
}

TEST_F(BurstTest, NoBurstForAnotherSuitOrPile) {
    startLevel(1);
    // Suits 4 and -1 lie just outside the valid 0 to 3; the last pair has a valid suit but a pile
    // that is no foundation.
    for (auto [suit, pileId] :
         {std::pair<int, int>{4, PILE_ID_FOUNDATION_1}, {-1, PILE_ID_FOUNDATION_1}, {0, 99}})
        table()->showAddCardVFX(suit, pileId);
    EXPECT_TRUE(batch()->getChildren().empty());
}

}  // namespace
}  // namespace cardstest
