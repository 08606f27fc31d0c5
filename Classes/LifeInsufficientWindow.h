/// The window of a player without a whole life: the lives count, the countdown to the next life,
/// a refill for gold and a way back.
#pragma once

#include "LifeWindow.h"
#include "RefillLivesButton.h"

/// No-lives window; while it is open the map bar hides its lives button.
class LifeInsufficientWindow : public LifeWindow {
public:
    ENGINE_CREATE_FUNC(LifeInsufficientWindow)
    /// The title, the seedling, the countdown strip, the refill and the back button; closes itself when
    /// the refill is confirmed, a gold purchase fails or the network is gone.
    bool init() override;

    /// Closes the window.
    void backButtonCallback() { onCloseWindow(); }

    engine::Label* getTipLabel() const { return tipLabel_.get(); }
    RefillLivesButton* getRefillButton() const { return refillButton_.get(); }
    UIComponentButton* getBackButton() const { return backButton_.get(); }

protected:
    engine::RefPtr<engine::Label> tipLabel_;
    engine::RefPtr<RefillLivesButton> refillButton_;
    engine::RefPtr<UIComponentButton> backButton_;
};
