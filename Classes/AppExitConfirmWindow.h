/// The question, from the map's back key, whether to leave the application.
#pragma once

#include "QuestionWindow.h"

/// Application-exit confirmation.
class AppExitConfirmWindow : public QuestionWindow {
public:
    /// Panel height.
    static constexpr float PANEL_HEIGHT = 270;
    /// The window's node name in the running scene.
    static constexpr const char* NODE_NAME = "name_appexitconfirmwindow_instance";

    ENGINE_CREATE_FUNC(AppExitConfirmWindow)
    /// Adds the window to the running scene (the map's back key); an open one is kept rather than
    /// doubled. The window, or null without a running scene.
    static AppExitConfirmWindow* show();
    /// The text and the two answers; the back key declines.
    bool init() override;

    /// Ends the application's main loop.
    void yesButtonCallback() { answer(YES); }
    /// Closes the window.
    void noButtonCallback() { answer(NO); }

    UIComponentButton* getYesButton() const { return getButton(YES); }
    UIComponentButton* getNoButton() const { return getButton(NO); }
};
