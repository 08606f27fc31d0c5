/// The notice that no useful move is left in the game: play on, or give the game up.
#pragma once

#include "QuestionWindow.h"

/// No-useful-moves notice.
class NoUsefulMovesWindow : public QuestionWindow {
public:
    /// Panel height.
    static constexpr float PANEL_HEIGHT = 280;
    /// The answers, by index.
    enum Answer : size_t { RESUME = 0, QUIT = 1 };

    ENGINE_CREATE_FUNC(NoUsefulMovesWindow)
    /// Creates the window and adds it to the running scene (the move controller after a move).
    static NoUsefulMovesWindow* show();
    /// The text and the two answers; the back key resumes.
    bool init() override;

    /// Back to the game: automatic hints resume.
    void resumeButtonCallback() { answer(RESUME); }
    /// Gives the game up.
    void quitButtonCallback() { answer(QUIT); }

    UIComponentButton* getResumeButton() const { return getButton(RESUME); }
    UIComponentButton* getQuitButton() const { return getButton(QUIT); }
};
