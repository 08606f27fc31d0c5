// Fixture of the card-table scene tests: the play scene on the null renderer and null audio, a wall
// clock that follows the simulated frames, small hand-made level files, and a recording in-game HUD.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "CardsLayer.h"
#include "engine/scene/Scene.h"
#include "support/CardTableHarness.h"

namespace cardstest {

/// The HUD the card table talks to, recording what it is told. Its score display counts pending points
/// up over a few frames and, when it has caught up while the table is balanced, ends the game as won,
/// as the real score display does.
class RecordingHUD : public engine::Layer, public CardTableHUD {
public:
    ENGINE_CREATE_FUNC(RecordingHUD)
    bool init() override;
    void update(float dt) override;

    void onGameBegin() override;
    void showGameUI() override { ++shown_; }
    void showAndHideButtons(const std::vector<std::string>& show,
                            const std::vector<std::string>& hide) override;
    bool isButtonActive(const std::string& name) const override { return active_.count(name) != 0; }
    void setLevel(int level) override { level_ = level; }
    int getLevel() const override { return level_; }
    void addMove(int count) override { moves_ += count; }
    int getMoveCount() const override { return moves_; }
    void addScore(int delta, bool immediately) override;
    int getCurrentScore() const override { return score_; }
    void startTiming() override { timing_ = true; }
    void stopTiming() override { timing_ = false; }
    int getElapsedSeconds() const override { return static_cast<int>(elapsed_); }

    /// Every addScore delta in order.
    const std::vector<int>& getScoreCalls() const { return scoreCalls_; }
    void clearScoreCalls() { scoreCalls_.clear(); }
    int getDisplayedScore() const { return displayed_; }
    bool isTiming() const { return timing_; }
    void setElapsedSeconds(float s) { elapsed_ = s; }
    void setButtonActive(const std::string& name, bool active);
    int getShownCount() const { return shown_; }
    int getGameBeginCount() const { return gameBegins_; }

private:
    int level_ = 0, moves_ = 0, score_ = 0, displayed_ = 0, shown_ = 0, gameBegins_ = 0;
    float elapsed_ = 0;
    bool timing_ = false;
    std::set<std::string> active_;
    std::vector<int> scoreCalls_;
};

using zvtest::Placed;

/// A column with a face-down card, so a hand-made layout is never completed automatically.
inline const std::pair<const int, std::vector<Placed>> kBlocker{PILE_ID_TABLEAU_7, {{313, false}, {312}}};

class CardTableTest : public zvtest::CardTableHarness {
protected:
    void SetUp() override;
    void TearDown() override;

    /// The 52 codes of the hand-made deals: level 1 is won by taps and draws, level 2 by taps and
    /// the automatic completion; levels 3 and 4 repeat them.
    static std::vector<int> getTapDeal() { return tapDeal(); }
    static std::vector<int> getAutoDeal() { return autoDeal(); }
    /// Writes the downloaded level file with these levels (number -> codes), optimalMoves 76 (or as
    /// given per level), stars 1.2/1.5.
    void writeLevels(const std::map<int, std::vector<int>>& levels, int optimalMoves = 76,
                     const std::map<int, int>& optimalByLevel = {});

    /// Starts a level under a rule and draw count and waits until it is dealt and stable.
    void startLevel(int level, int rule = 0, int drawCount = 1);
    /// Lets every running animation finish.
    void settle(float seconds = 1.0f) { advance(seconds); }

    RecordingHUD* hud() const { return hud_; }
    /// Taps a card and lets the move settle.
    void tapCard(int code);
    /// Drags a card (and what lies on it) so that it lands on the pile's next-card position.
    void dragCardTo(int code, int pileId, float seconds = 0.3f);
    /// Taps the stock's top card (a draw) or, with an empty stock, the recycle mark.
    void tapStock();
    // The tap, drag and stock helpers answer the windows a move brings up (answerOffers) after every
    // move.
    /// How often a file sounded since the last clear.
    int countSound(const std::string& file) const { return static_cast<int>(playsOf(file)); }

    RecordingHUD* hud_ = nullptr;
};

}  // namespace cardstest
