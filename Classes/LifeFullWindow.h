/// The window of a player whose lives are all there: "full" and the lives count.
#pragma once

#include "LifeWindow.h"

/// Full-lives window; while it is open the map bar hides its lives and gold buttons.
class LifeFullWindow : public LifeWindow {
public:
    ENGINE_CREATE_FUNC(LifeFullWindow)
    /// "Full" as the title, the seedling and the continue button.
    bool init() override;

    /// Closes the window.
    void continueButtonCallback() { onCloseWindow(); }

    /// "Full", the window's title.
    engine::Label* getFullLabel() const { return getTitleLabel(); }
    UIComponentButton* getContinueButton() const { return continueButton_.get(); }

protected:
    engine::RefPtr<UIComponentButton> continueButton_;
};
