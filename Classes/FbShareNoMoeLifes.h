/// The out-of-lives window with the day's free offer: share for 5 lives, refill for gold, or go back.
/// It closes once the share brought the lives, the refill is confirmed, a purchase failed or the
/// network is gone.
#pragma once

#include "LifeWindow.h"
#include "RefillLivesButton.h"
#include "engine/event/Event.h"

/// The free-lives share offer.
class FbShareNoMoeLifes : public LifeWindow {
public:
    /// Colour of the share button.
    static constexpr engine::Color3B SHARE_COLOR{59, 89, 151};

    ENGINE_CREATE_FUNC(FbShareNoMoeLifes)
    bool init() override;

    /// Shares the offer (nothing when sharing is not possible now); the window waits for the result.
    void shareButtonCallback();
    /// Closes the window.
    void backButtonCallback() { onCloseWindow(); }
    /// A share result: closes when it is this offer's and it went through.
    void sharedFacebookCallback(engine::EventCustom* event);

    engine::Label* getDescLabel() const { return descLabel_.get(); }
    UIComponentButton* getShareButton() const { return shareButton_.get(); }
    RefillLivesButton* getRefillButton() const { return refillButton_.get(); }
    UIComponentButton* getBackButton() const { return backButton_.get(); }
    const char* getDescription() const override { return "FbShareNoMoeLifes"; }

private:
    engine::RefPtr<engine::Label> descLabel_;
    engine::RefPtr<UIComponentButton> shareButton_;
    engine::RefPtr<RefillLivesButton> refillButton_;
    engine::RefPtr<UIComponentButton> backButton_;
};
