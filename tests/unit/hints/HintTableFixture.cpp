/*
 * Implements the steps the hint tests share: start a game, move cards, ask for hints. `SetUp`
 * writes a one-level file and builds the play scene, and `startGame` then deals that level. Moves
 * pass through the cards controller, so the table handles them as it would a player's drop.
 * Searches go to the table directly, and `waitForHint` steps frames until the hint layer appears.
 */
#include "HintTableFixture.h"

#include <sstream>

#include "HintLayer.h"
#include "WorldManager.h"

namespace hintstest {

std::string describe(const HintSteps& steps) {
    std::ostringstream out;
    for (const auto& step : steps) {
        out << "[";
        for (int i = 0; i < step.size; ++i) {
            const HintMove& m = step.moves[static_cast<size_t>(i)];
            out << (i ? ", " : "") << m.fromPile << ">" << m.toPile << " @" << m.start << "x" << m.count;
        }
        out << "] ";
    }
    return out.str();
}

void HintTableTest::SetUp() {
    CardTableHarness::SetUp();
    // A fatal assertion leaves only the function it is in, so a failed base set-up has to be
    // caught here before the scene is built on it.
    if (HasFatalFailure()) return;
    // The packaged world catalogue stays: only the card table is under test.
    WorldManager::getInstance()->initialize();
    zvtest::LevelFileOptions options;
    options.optimalMoves = 100;
    options.gidBase = 0;
    writeLevels({{1, orderedDeck()}}, options);
    buildPlayScene();
}

void HintTableTest::startGame(int rule, int drawCount) {
    // Both settings are made before the deal, so the new game starts under them.
    setDrawCount(drawCount);
    setScoringRule(rule);
    dealLevel(1, 2.0f);
}

void HintTableTest::play(int from, int start, int count, int to) {
    const CardVector cards = pile(from)->getSubCards(start, count);
    ASSERT_FALSE(cards.empty()) << "nothing at " << from << " @" << start;
    auto* controller = table_->getCardsController();
    // The order follows a drag: pick up, choose the target, drop.
    controller->onPrepareMoveCards(cards, from);
    controller->onUpdateDstPile(cards, to);
    controller->onDidMoveCards(false);
    // A refused move raises no error by itself; the first card's pile shows whether it went
    // through.
    ASSERT_EQ(cards.front()->getPileID(), to) << "the move " << from << " > " << to << " was refused";
}

void HintTableTest::playTop(int from, int count, int to) {
    // With two cards in the pile and `count` 1, the start position is 1.
    play(from, static_cast<int>(pile(from)->getCardsCount()) - count, count, to);
}

HintSteps HintTableTest::search(bool* isCycle) {
    bool cycle = false;
    HintSteps steps = table_->getHintSteps(cycle, false);
    if (isCycle) *isCycle = cycle;
    return steps;
}

void HintTableTest::layOutPingPong(std::vector<Placed> stock) {
    layOut({{PILE_ID_STOCK, std::move(stock)},
            {PILE_ID_TABLEAU_1, {down(107), {6}}},
            {PILE_ID_TABLEAU_2, {down(307)}},
            {PILE_ID_TABLEAU_3, {down(313), {201}}}});
    playTop(PILE_ID_TABLEAU_3, 1, PILE_ID_FOUNDATION_1);
}

// Returns 0 if the layer is there already; otherwise each frame adds 1/60 s.
float HintTableTest::waitForHint(float limit) {
    float waited = 0;
    while (!hintLayer() && waited < limit) {
        step();
        waited += 1.f / 60;
    }
    return hintLayer() ? waited : -1;
}

HintLayer* HintTableTest::hintLayer() const {
    return dynamic_cast<HintLayer*>(scene()->getChildByName(HintLayer::kName));
}

}  // namespace hintstest
