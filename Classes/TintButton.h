/// The icon-over-caption button of the HUD bars: the icon grows and takes the selected colour while
/// pressed, and its hit area is twice as wide as the button.
#pragma once

#include <functional>
#include <string>

#include "PressableButton.h"
#include "engine/scene/Sprite.h"

/// HUD icon button.
class TintButton : public PressableButton {
public:
    /// Icon from the picture file, caption `text` in `fontConfig` under it.
    static engine::RefPtr<TintButton> create(const std::string& iconFile, const engine::Color3B& normalColor,
                                             const engine::Color3B& selectedColor,
                                             const engine::TTFConfig& fontConfig, const std::string& text);
    bool init(const std::string& iconFile, const engine::Color3B& normalColor,
              const engine::Color3B& selectedColor, const engine::TTFConfig& fontConfig,
              const std::string& text);

    void setTextContent(const std::string& text);
    void setTextColor(const engine::Color3B& color);

    engine::Sprite* getIcon() const { return icon_.get(); }
    engine::Label* getTextLabel() const { return label_.get(); }
    const engine::Color3B& getNormalColor() const { return normalColor_; }
    const engine::Color3B& getSelectedColor() const { return selectedColor_; }

protected:
    /// Inside (-w/2, 0, 2w, h): the button's width again, half on each side.
    bool isInside(engine::Touch* touch) const override;
    /// The icon shrinks back to 1.0 and takes the normal colour.
    void showNormal() override;
    /// The icon grows to 1.6 and takes the selected colour.
    void showPressed() override;
    /// Icon at 1.0 at once, grey.
    void showDisabled() override;
    /// The icon takes the normal colour again.
    void restoreEnabledColor() override;
    void transitionTo(float scale, const engine::Color3B& color);

    engine::RefPtr<engine::Sprite> icon_;
    engine::Color3B normalColor_, selectedColor_;
    engine::Color3B disabledColor_ = BUTTON_DISABLED_COLOR;
    engine::RefPtr<engine::Label> label_;
};
