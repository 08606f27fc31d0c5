/// The hint player: a layer over the table that plays hint steps as ghost cards flying to where they
/// should go (or the stock glowing), with a tip text; any touch removes it at once.
#pragma once

#include <deque>
#include <vector>

#include "HintStep.h"
#include "Move.h"
#include "engine/scene/Scene.h"

class CardTable;
class HintRectangle;
class Pile;

namespace engine {
class Label;
}

/// One hint being played, step after step; added to the running scene while it plays.
class HintLayer : public engine::Layer {
public:
    /// Name of the layer in the running scene.
    static constexpr const char* kName = "HintLayer";

    /// Plays the steps (manual) or the single blinking move of the automatic hint; nothing for no steps.
    static engine::RefPtr<HintLayer> create(const HintSteps& steps, bool automatic);
    virtual bool init(const HintSteps& steps, bool automatic);
    /// Removes every hint layer from the running scene (their piles get their own cards back).
    static void removeFromRunningScene();

    void onEnter() override;
    void onExit() override;

    /// Plays the next step, or removes the layer when none is left.
    void playHint();
    /// Shows the next move of the current step, or ends the step.
    void playStep();
    /// Lets the stock glow; returns how long it glows.
    float stockHint();
    /// Shows the tip of the current step (manual hints only).
    void showTip();

    bool isAutomatic() const { return automatic_; }
    /// Steps at creation.
    size_t getTotalSteps() const { return total_; }
    /// Steps not yet finished, the current one included.
    size_t getRemainingSteps() const { return steps_.size(); }
    HintRectangle* getStockGlow() const { return stockGlow_.get(); }
    engine::Label* getTipLabel() const { return tip_.get(); }
    /// Ghost cards currently shown, in the order they were added.
    const CardVector& getShownCards() const { return shown_; }

    const char* getDescription() const override { return "HintLayer"; }

private:
    void after(float seconds, void (HintLayer::*next)());
    void endStep();
    void endPiles();
    void showMove(const Move& move);

    CardTable* table_ = nullptr;
    /// The card table as a node, kept alive while the hint plays.
    engine::RefPtr<engine::Node> tableNode_;
    std::deque<MoveVector> steps_;
    size_t total_ = 0;
    size_t nextMove_ = 0;
    bool stepBegun_ = false;
    std::vector<engine::RefPtr<Pile>> piles_;
    CardVector shown_;
    engine::RefPtr<HintRectangle> stockGlow_;
    engine::RefPtr<engine::Label> tip_;
    bool automatic_ = false;
};
