/// The pause window over a game (the bottom bar's quit button or the back key): resume, or give the
/// game up.
#pragma once

#include "QuestionWindow.h"

/// Pause window.
class ExitWindow : public QuestionWindow {
public:
    /// Panel height.
    static constexpr float PANEL_HEIGHT = 354;
    /// The answers, by index.
    enum Answer : size_t { RESUME = 0, QUIT = 1 };

    ENGINE_CREATE_FUNC(ExitWindow)
    /// Creates the window and adds it to the running scene (the quit button and the card table's back key).
    static ExitWindow* show();
    /// The text and the two answers; the back key resumes.
    bool init() override;

    /// Giving the game up: the loss state, then the confirmation when a move was made, otherwise
    /// straight back to the map at no cost. Nothing without the card table, its HUD and the map.
    static void quitGame();

    /// Back to the game: automatic hints resume.
    void resumeButtonCallback() { answer(RESUME); }
    /// Gives the game up.
    void quitButtonCallback() { answer(QUIT); }

    UIComponentButton* getResumeButton() const { return getButton(RESUME); }
    UIComponentButton* getQuitButton() const { return getButton(QUIT); }
};
