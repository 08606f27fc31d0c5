/// The text button of every window: a rounded, coloured body with a caption that shrinks while
/// pressed, pops in when its window arrives, and runs its callback when a press ends on it.
#pragma once

#include <functional>
#include <string>

#include "PressableButton.h"
#include "UIComponentProtocol.h"
#include "engine/scene/Label.h"
#include "engine/scene/NineSliceSprite.h"

/// The window text button.
class UIComponentButton : public PressableButton, public UIComponentProtocol {
public:
    /// Picture of the body: a white disc of radius 36 cut as a nine-slice.
    static constexpr const char* BACKGROUND_FILE = "res/ui/icon/white_solid_circle_r36.png";

    /// A w x h button of the colour (alpha ignored) with the caption `text` in `fontConfig`.
    static engine::RefPtr<UIComponentButton> create(const engine::TTFConfig& fontConfig,
                                                    const std::string& text, const engine::Color4F& color,
                                                    float width, float height);
    bool init(const engine::TTFConfig& fontConfig, const std::string& text, const engine::Color4F& color,
              float width, float height);

    /// Pop-in: the body springs from 0.3 to full size over 0.5 s; touches wait until it has.
    void onEnterStage() override;

    /// Attention pulse: the pop-in from 0.7 over 0.4 s.
    void onBtnAction();
    void setTextColor(const engine::Color3B& color);
    /// Sets the caption, scaled down when it would run past the button's sides.
    void setTextContent(const std::string& text);
    /// Space kept between a caption that had to shrink and each side of the button.
    static constexpr float CAPTION_MARGIN = 14;
    /// Moves the caption by the offset from where it is.
    void setTextOffsetPosition(const engine::Vec2& offset);
    /// Adds a node above the caption inside the body, so that it scales with the button.
    void addChildEx(engine::Node* node);

    engine::Node* getBody() const { return body_.get(); }
    /// The nine-slice body picture (null when the picture could not be read).
    engine::NineSliceSprite* getBackground() const { return background_.get(); }
    engine::Label* getTextLabel() const { return label_.get(); }
    const engine::Color3B& getNormalColor() const { return normalColor_; }

protected:
    /// Scales the caption down to the button's width less the margins (1 when it fits).
    void fitCaption();
    /// Only while shown on screen: this button and all its ancestors are visible.
    bool canPress() const override;
    /// The body springs to 1.0 (elastic).
    void showNormal() override;
    /// The body shrinks to 0.6 (elastic).
    void showPressed() override;
    /// Full size at once and a grey background.
    void showDisabled() override;
    /// The background takes the normal colour again.
    void restoreEnabledColor() override;
    void popIn(float fromScale, float duration);
    void scaleBodyTo(float scale);

    engine::RefPtr<engine::Node> body_;
    engine::RefPtr<engine::NineSliceSprite> background_;
    engine::Color3B normalColor_;
    engine::Color3B disabledColor_ = BUTTON_DISABLED_COLOR;
    engine::RefPtr<engine::Label> label_;
};
