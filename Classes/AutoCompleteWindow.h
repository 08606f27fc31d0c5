/// The offer to finish a game automatically once every card can go home: yes starts the completion,
/// no leaves the choice on the bottom bar's auto-complete button instead of undo.
#pragma once

#include "QuestionWindow.h"

/// Auto-complete offer, rising from the bottom edge.
class AutoCompleteWindow : public QuestionWindow {
public:
    /// Panel height.
    static constexpr float PANEL_HEIGHT = 270;

    ENGINE_CREATE_FUNC(AutoCompleteWindow)
    /// Creates the window and adds it to the running scene (the card table after a move).
    static AutoCompleteWindow* show();
    /// The text and the two answers; the back key declines.
    bool init() override;

    /// Starts the completion when it is still possible; the game clock runs again.
    void yesButtonCallback() { answer(YES); }
    /// The auto-complete button takes undo's place; the game clock and the automatic hints resume.
    void noButtonCallback() { answer(NO); }

    UIComponentButton* getYesButton() const { return getButton(YES); }
    UIComponentButton* getNoButton() const { return getButton(NO); }
};
