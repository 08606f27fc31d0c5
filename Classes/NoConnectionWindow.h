/// The window that tells the player there is no network; its back button lets the purchase flow
/// know ("event_no_network") and closes it. It does not answer the back key.
#pragma once

#include "UIBaseWindow.h"
#include "UIComponentButton.h"
#include "engine/scene/Sprite.h"

/// No-connection notice.
class NoConnectionWindow : public UIBaseWindow {
public:
    /// Notification posted by the back button.
    static constexpr const char* EVENT_NO_NETWORK = "event_no_network";

    ENGINE_CREATE_FUNC(NoConnectionWindow)
    bool init() override;

    /// Posts "event_no_network" and closes the window.
    void backButtonCallback();

    engine::Label* getTitleLabel() const { return titleLabel_.get(); }
    engine::Label* getTipLabel() const { return tipLabel_.get(); }
    UIComponentButton* getBackButton() const { return backButton_.get(); }

protected:
    engine::RefPtr<engine::Label> titleLabel_;
    engine::RefPtr<engine::Label> tipLabel_;
    engine::RefPtr<UIComponentButton> backButton_;
};
