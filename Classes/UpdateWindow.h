/// The invitation to update the application: update now opens the store page, later leaves it to the
/// map's update button. Shown once per build.
#pragma once

#include "QuestionWindow.h"

/// Update invitation.
class UpdateWindow : public QuestionWindow {
public:
    /// Panel height.
    static constexpr float PANEL_HEIGHT = 410;
    /// The answers, by index.
    enum Answer : size_t { UPDATE_NOW = 0, LATER = 1 };

    ENGINE_CREATE_FUNC(UpdateWindow)
    /// The text, the two answers and the icon; marks the invitation as shown for this build.
    bool init() override;

    UIComponentButton* getUpdateButton() const { return getButton(UPDATE_NOW); }
    UIComponentButton* getLaterButton() const { return getButton(LATER); }
};
