/// The window of a player without a whole life: the lives count, the countdown to the next life,
/// a refill for gold and a way back.
#pragma once

#include "RefillLivesButton.h"
#include "UIBaseWindow.h"
#include "UIComponentButton.h"
#include "UIGo2ParentBase.h"
#include "engine/scene/Label.h"

/// No-lives window; while it is open the map bar hides its lives button.
class LifeInsufficientWindow : public UIBaseWindow, public UIGo2ParentBase {
public:
    ENGINE_CREATE_FUNC(LifeInsufficientWindow)
    bool init() override;
    ~LifeInsufficientWindow() override;

    /// Hides the map bar's lives button, then runs the entrance.
    void onEnter() override;
    /// Shows the map bar's lives button again and slides the window out.
    void onCloseWindow() override;
    /// The back key does what the back button does.
    bool go2Parent() override;
    /// Closes the window.
    void backButtonCallback();

    engine::Label* getTitleLabel() const { return titleLabel_.get(); }
    engine::Label* getCountLabel() const { return countLabel_.get(); }
    engine::Label* getTipLabel() const { return tipLabel_.get(); }
    engine::Label* getCountdownLabel() const { return countdownLabel_.get(); }
    RefillLivesButton* getRefillButton() const { return refillButton_.get(); }
    UIComponentButton* getBackButton() const { return backButton_.get(); }

protected:
    /// The seconds to the next life arrived: countdown and count follow.
    void onRestTimeUpdated(engine::Ref* object);

    engine::RefPtr<engine::Label> titleLabel_;
    engine::RefPtr<engine::Label> countLabel_;
    engine::RefPtr<engine::Label> tipLabel_;
    engine::RefPtr<engine::Label> countdownLabel_;
    engine::RefPtr<RefillLivesButton> refillButton_;
    engine::RefPtr<UIComponentButton> backButton_;
    bool hidesLivesButton_ = false;
};
