/// The offer to finish a game automatically once every card can go home: yes starts the completion,
/// no leaves the choice on the bottom bar's auto-complete button instead of undo.
#pragma once

#include "UIBaseWindow.h"
#include "UIComponentButton.h"
#include "UIGo2ParentBase.h"
#include "engine/scene/Label.h"

/// Auto-complete offer, rising from the bottom edge.
class AutoCompleteWindow : public UIBaseWindow, public UIGo2ParentBase {
public:
    /// Panel height.
    static constexpr float PANEL_HEIGHT = 270;

    ENGINE_CREATE_FUNC(AutoCompleteWindow)
    /// Creates the window and adds it to the running scene (the card table after a move).
    static AutoCompleteWindow* show();
    bool init() override;

    /// The back key declines.
    bool go2Parent() override;
    /// Starts the completion when it is still possible; the game clock runs again.
    void yesButtonCallback();
    /// The auto-complete button takes undo's place; the game clock and the automatic hints resume.
    void noButtonCallback();

    engine::Label* getTextLabel() const { return textLabel_.get(); }
    UIComponentButton* getYesButton() const { return yesButton_.get(); }
    UIComponentButton* getNoButton() const { return noButton_.get(); }

protected:
    engine::RefPtr<engine::Label> textLabel_;
    engine::RefPtr<UIComponentButton> yesButton_;
    engine::RefPtr<UIComponentButton> noButton_;
};
