/// The window of a player with some lives: the lives count and the countdown to the next life, which
/// gives way to "full" once the lives have all grown back.
#pragma once

#include "LifeWindow.h"

/// Lives-not-full window; while it is open the map bar hides its lives and gold buttons.
class LifeNotFullWindow : public LifeWindow {
public:
    /// Seconds the countdown row takes to slide out when lives become full.
    static constexpr float SLIDE_DURATION = 0.2f;

    ENGINE_CREATE_FUNC(LifeNotFullWindow)
    /// The title, the seedling, the countdown row, the hidden "full" and the continue button.
    bool init() override;

    /// Closes the window.
    void continueButtonCallback() { onCloseWindow(); }

    /// The tip and the countdown side by side.
    engine::Node* getCountdownRow() const { return countdownRow_.get(); }
    /// "Full", shown in the row's place once lives are full.
    engine::Label* getFullLabel() const { return fullLabel_.get(); }
    UIComponentButton* getContinueButton() const { return continueButton_.get(); }

protected:
    /// Count label and, once lives are full, the swap of the countdown row for "full".
    void onLivesChanged() override;

    engine::RefPtr<engine::Node> countdownRow_;
    engine::RefPtr<engine::Label> fullLabel_;
    engine::RefPtr<UIComponentButton> continueButton_;
    bool showsFull_ = false;
};
