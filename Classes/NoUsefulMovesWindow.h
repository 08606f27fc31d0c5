/// The notice that no useful move is left in the game: play on, or give the game up.
#pragma once

#include "UIBaseWindow.h"
#include "UIComponentButton.h"
#include "UIGo2ParentBase.h"
#include "engine/scene/Label.h"

/// No-useful-moves notice.
class NoUsefulMovesWindow : public UIBaseWindow, public UIGo2ParentBase {
public:
    /// Panel height.
    static constexpr float PANEL_HEIGHT = 280;

    ENGINE_CREATE_FUNC(NoUsefulMovesWindow)
    /// Creates the window and adds it to the running scene (the move controller after a move).
    static NoUsefulMovesWindow* show();
    bool init() override;

    /// The back key resumes the game.
    bool go2Parent() override;
    /// Back to the game: automatic hints resume.
    void resumeButtonCallback();
    /// Gives the game up.
    void quitButtonCallback();

    engine::Label* getTextLabel() const { return textLabel_.get(); }
    UIComponentButton* getResumeButton() const { return resumeButton_.get(); }
    UIComponentButton* getQuitButton() const { return quitButton_.get(); }

protected:
    engine::RefPtr<engine::Label> textLabel_;
    engine::RefPtr<UIComponentButton> resumeButton_;
    engine::RefPtr<UIComponentButton> quitButton_;
};
