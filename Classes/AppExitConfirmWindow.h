/// The question, from the map's back key, whether to leave the application.
#pragma once

#include "UIBaseWindow.h"
#include "UIComponentButton.h"
#include "UIGo2ParentBase.h"
#include "engine/scene/Label.h"

/// Application-exit confirmation.
class AppExitConfirmWindow : public UIBaseWindow, public UIGo2ParentBase {
public:
    /// Panel height.
    static constexpr float PANEL_HEIGHT = 270;
    /// The window's node name in the running scene.
    static constexpr const char* NODE_NAME = "name_appexitconfirmwindow_instance";

    ENGINE_CREATE_FUNC(AppExitConfirmWindow)
    /// Adds the window to the running scene (the map's back key); an open one is kept rather than
    /// doubled. The window, or null without a running scene.
    static AppExitConfirmWindow* show();
    bool init() override;

    /// The back key declines.
    bool go2Parent() override;
    /// Ends the application's main loop.
    void yesButtonCallback();
    /// Closes the window.
    void noButtonCallback();

    engine::Label* getTextLabel() const { return textLabel_.get(); }
    UIComponentButton* getYesButton() const { return yesButton_.get(); }
    UIComponentButton* getNoButton() const { return noButton_.get(); }

protected:
    engine::RefPtr<engine::Label> textLabel_;
    engine::RefPtr<UIComponentButton> yesButton_;
    engine::RefPtr<UIComponentButton> noButton_;
};
