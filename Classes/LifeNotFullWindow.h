/// The window of a player with some lives: the lives count and the countdown to the next life, which
/// gives way to "full" once the lives have all grown back.
#pragma once

#include "UIBaseWindow.h"
#include "UIComponentButton.h"
#include "UIGo2ParentBase.h"
#include "engine/scene/Label.h"

/// Lives-not-full window; while it is open the map bar hides its lives and gold buttons.
class LifeNotFullWindow : public UIBaseWindow, public UIGo2ParentBase {
public:
    /// Seconds the countdown row takes to slide out when lives become full.
    static constexpr float SLIDE_DURATION = 0.2f;

    ENGINE_CREATE_FUNC(LifeNotFullWindow)
    bool init() override;
    ~LifeNotFullWindow() override;

    /// Hides the map bar's buttons, then runs the entrance.
    void onEnter() override;
    /// Shows the map bar's buttons again and slides the window out.
    void onCloseWindow() override;
    /// The back key does what the continue button does.
    bool go2Parent() override;
    /// Closes the window.
    void continueButtonCallback();

    engine::Label* getTitleLabel() const { return titleLabel_.get(); }
    engine::Label* getCountLabel() const { return countLabel_.get(); }
    engine::Label* getCountdownLabel() const { return countdownLabel_.get(); }
    /// The tip and the countdown side by side.
    engine::Node* getCountdownRow() const { return countdownRow_.get(); }
    /// "Full", shown in the row's place once lives are full.
    engine::Label* getFullLabel() const { return fullLabel_.get(); }
    UIComponentButton* getContinueButton() const { return continueButton_.get(); }

protected:
    void onRestTimeUpdated(engine::Ref* object);
    /// Count label and, once lives are full, the swap of the countdown row for "full".
    void refreshLives();

    engine::RefPtr<engine::Label> titleLabel_;
    engine::RefPtr<engine::Label> countLabel_;
    engine::RefPtr<engine::Node> countdownRow_;
    engine::RefPtr<engine::Label> countdownLabel_;
    engine::RefPtr<engine::Label> fullLabel_;
    engine::RefPtr<UIComponentButton> continueButton_;
    bool showsFull_ = false;
    bool hidesHudButtons_ = false;
};
