/// The window of a player whose lives are all there: "full" and the lives count.
#pragma once

#include "UIBaseWindow.h"
#include "UIComponentButton.h"
#include "UIGo2ParentBase.h"
#include "engine/scene/Label.h"

/// Full-lives window; while it is open the map bar hides its lives and gold buttons.
class LifeFullWindow : public UIBaseWindow, public UIGo2ParentBase {
public:
    ENGINE_CREATE_FUNC(LifeFullWindow)
    bool init() override;

    /// Hides the map bar's buttons, then runs the entrance.
    void onEnter() override;
    /// Shows the map bar's buttons again and slides the window out.
    void onCloseWindow() override;
    /// The back key does what the continue button does.
    bool go2Parent() override;
    /// Closes the window.
    void continueButtonCallback();

    engine::Label* getFullLabel() const { return fullLabel_.get(); }
    engine::Label* getCountLabel() const { return countLabel_.get(); }
    UIComponentButton* getContinueButton() const { return continueButton_.get(); }

protected:
    engine::RefPtr<engine::Label> fullLabel_;
    engine::RefPtr<engine::Label> countLabel_;
    engine::RefPtr<UIComponentButton> continueButton_;
    bool hidesHudButtons_ = false;
};
