/*
 * Runs the real card table in a play scene whose map is removed and whose HUD is replaced by one
 * that records what the table tells it. SetUp() writes four levels, swaps the layers and runs the
 * scene; a test then calls startLevel() and plays through the gesture methods, which answer the
 * table's offers after each move. The recording HUD also has a part in the game: when its
 * displayed score catches up in the balance state, it moves the table on to the win.
 */
#include "CardTableFixture.h"

#include <cmath>

#include "AutoCompleteWindow.h"
#include "DualFacesSprite.h"
#include "GamePlayScene.h"
#include "NoUsefulMovesWindow.h"
#include "UIBaseWindow.h"

namespace cardstest {

// ---------------------------------------------------------------------------------------------------
// RecordingHUD

bool RecordingHUD::init() {
    if (!Layer::init()) return false;
    // The name of the layer that SetUp() removes, so a lookup by that name finds this one.
    setName("UILayer");
    // Without the frame updates the displayed score would not count up, and a won game would stay
    // in the balance state.
    scheduleUpdate();
    return true;
}

void RecordingHUD::onGameBegin() {
    // Counts on over all games of a test, while the values below start again with each one. The
    // set of active buttons is left as it was.
    ++gameBegins_;
    moves_ = 0;
    score_ = displayed_ = 0;
    elapsed_ = 0;
    timing_ = false;
    scoreCalls_.clear();
}

void RecordingHUD::showAndHideButtons(const std::vector<std::string>& show,
                                      const std::vector<std::string>& hide) {
    for (const auto& name : show) active_.insert(name);
    // Hiding comes last, so a name in both lists ends up inactive.
    for (const auto& name : hide) active_.erase(name);
}

void RecordingHUD::setButtonActive(const std::string& name, bool active) {
    if (active)
        active_.insert(name);
    else
        active_.erase(name);
}

void RecordingHUD::addScore(int delta, bool immediately) {
    scoreCalls_.push_back(delta);
    score_ += delta;
    // Jumps to the full total, including any earlier points still being counted up.
    if (immediately) displayed_ = score_;
}

void RecordingHUD::update(float dt) {
    if (timing_) elapsed_ += dt;
    if (displayed_ == score_) return;
    // A few frames of counting up, as the real display does.
    const int step = std::max(1, std::abs(score_ - displayed_) / 4);
    // Moves a quarter of the gap per frame, at least 1 and never past the target, in either
    // direction: a gap of 100 shrinks to 75, then to 57.
    displayed_ +=
        score_ > displayed_ ? std::min(step, score_ - displayed_) : -std::min(step, displayed_ - score_);
    if (displayed_ != score_) return;
    auto* table = CardsLayer::getRunningCardTable();
    // Reached only in the frame that completes the count; a score already level returned further
    // up.
    if (table && table->getBalanced() && table->getFSM()->getCurrentState() == FSM_STATE_BALANCE)
        table->getFSM()->changeState(FSM_STATE_GAME_WIN);
}

// ---------------------------------------------------------------------------------------------------
// CardTableTest

void CardTableTest::writeLevels(const std::map<int, std::vector<int>>& levels, int optimalMoves,
                                const std::map<int, int>& optimalByLevel) {
    zvtest::LevelFileOptions options;
    options.optimalMoves = optimalMoves;
    options.optimalByLevel = optimalByLevel;
    options.rev = 2;
    CardTableHarness::writeLevels(levels, options);
}

void CardTableTest::SetUp() {
    CardTableHarness::SetUp();
    // A fatal failure in the base class ends only its own SetUp(), so it has to be checked before
    // going on.
    if (HasFatalFailure()) return;
    writeLevels({{1, getTapDeal()}, {2, getAutoDeal()}, {3, getTapDeal()}, {4, getAutoDeal()}});

    auto scene = createPlayScene();
    ASSERT_TRUE(scene);
    // The table is tested alone: the map would cover it, and the HUD is a recording one.
    scene->removeChildByName("MapLayer");
    scene->removeChildByName("UILayer");
    auto hud = RecordingHUD::create();
    scene->addChild(hud.get());
    // A plain pointer: the scene owns the HUD, and TearDown() clears this before the base class
    // cleans up.
    hud_ = hud.get();
    zvtest::PlaySceneOptions start;
    start.gameTimeClock = true;
    runPlayScene(scene.get(), start);
}

void CardTableTest::TearDown() {
    hud_ = nullptr;
    CardTableHarness::TearDown();
}

void CardTableTest::startLevel(int level, int rule, int drawCount) {
    // Draw count and scoring rule are set before the deal, so that the new game begins with them.
    setDrawCount(drawCount);
    setScoringRule(rule);
    // A settlement opened by an earlier win in the same test would cover the table: let it arrive,
    // then take it away, as the player's choice in it would.
    if (table_->getFSM() && table_->getFSM()->getCurrentState() == FSM_STATE_GAME_WIN) advance(6.0f);
    for (auto* window : childrenOf<UIBaseWindow>()) window->removeFromParent();
    dealLevel(level, 2.0f);
}

void CardTableTest::tapCard(int code) {
    CardTableHarness::tapCard(code);
    answerOffers();
}

void CardTableTest::dragCardTo(int code, int pileId, float seconds) {
    Card* c = card(code);
    const engine::Vec2 from = touchPoint(c);
    // Where the card is held, relative to its position. Added to the target, it brings the card
    // and not the finger to the pile: held 10 to the right, it is released 10 to the right of the
    // target.
    const engine::Vec2 grip = from - worldPos(c);
    drag(from, pile(pileId)->getCardsProperWorldPosition() + grip, seconds);
    // Lets the dropped card come to rest before any offer is answered.
    settle(0.8f);
    answerOffers();
}

void CardTableTest::tapStock() {
    CardTableHarness::tapStock();
    answerOffers();
}

}  // namespace cardstest
