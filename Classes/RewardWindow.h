/// The small window that tells the player what a share reward brought: lives or gold, the amount, and
/// what the player holds now. Continue and the back key close it and tell the sharing component.
#pragma once

#include <cstdint>
#include <string>

#include "RewardData.h"
#include "UIBaseWindow.h"
#include "UIComponentButton.h"
#include "UIGo2ParentBase.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

/// The reward window.
class RewardWindow : public UIBaseWindow, public UIGo2ParentBase {
public:
    /// Height of the panel; its width is the screen's.
    static constexpr float PANEL_HEIGHT = 653;
    /// Raised when the window is closed by continue or the back key.
    static constexpr const char* EVENT_CONTINUE = "event_game_reward_click_continue";

    /// An empty title shows the localised "tip_operator_suc". An unknown kind is reported and yields nothing.
    static engine::RefPtr<RewardWindow> createWithReward(const RewardData& data, const std::string& title);
    bool initWithReward(const RewardData& data, const std::string& title);

    /// Closes the window and raises EVENT_CONTINUE.
    void continueButtonCallback();
    /// The back key: the same as continue.
    bool go2Parent() override;

    const RewardData& getReward() const { return reward_; }
    engine::Label* getTitleLabel() const { return titleLabel_.get(); }
    engine::Sprite* getPicture() const { return picture_.get(); }
    engine::Label* getAmountLabel() const { return amountLabel_.get(); }
    engine::Label* getContentLabel() const { return contentLabel_.get(); }
    UIComponentButton* getContinueButton() const { return continueButton_.get(); }
    const char* getDescription() const override { return "RewardWindow"; }

private:
    RewardWindow() = default;

    RewardData reward_;
    engine::RefPtr<engine::Label> titleLabel_;
    engine::RefPtr<engine::Sprite> picture_;
    engine::RefPtr<engine::Label> amountLabel_;
    engine::RefPtr<engine::Label> contentLabel_;
    engine::RefPtr<UIComponentButton> continueButton_;
};
