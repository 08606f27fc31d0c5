/// The refill button of the lives windows: its caption on the left and a gold badge with the
/// refill's price on the right.
#pragma once

#include "UIComponentButton.h"
#include "engine/scene/Sprite.h"

/// Text button with the price badge.
class RefillLivesButton : public UIComponentButton {
public:
    /// Picture of the price badge.
    /// Space kept free on either side of the caption.
    static constexpr float CAPTION_MARGIN = 12;
    static constexpr const char* BADGE_FILE = "res/ui/window_life/window_life_icon_tip_gold.png";

    /// A w x h button as UIComponentButton::create, with the price badge added.
    static engine::RefPtr<RefillLivesButton> create(const engine::TTFConfig& fontConfig,
                                                    const std::string& text, const engine::Color4F& color,
                                                    float width, float height);
    /// Adds the badge with the price and moves the caption into the space left of it.
    void redefinedUI();

    /// The badge (null when its picture could not be read).
    engine::Sprite* getBadge() const { return badge_.get(); }
    /// The price written on the badge.
    engine::Label* getPriceLabel() const { return priceLabel_.get(); }

protected:
    engine::TTFConfig fontConfig_;
    engine::RefPtr<engine::Sprite> badge_;
    engine::RefPtr<engine::Label> priceLabel_;
};
