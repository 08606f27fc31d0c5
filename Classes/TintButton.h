/// The icon-over-caption button of the HUD bars: the icon grows and takes the selected colour while
/// pressed, and its hit area is twice as wide as the button.
#pragma once

#include <functional>
#include <string>

#include "UIComponentButton.h"
#include "engine/scene/Sprite.h"

/// HUD icon button.
class TintButton : public engine::Node {
public:
    /// Icon from the picture file, caption `text` in `fontConfig` under it.
    static engine::RefPtr<TintButton> create(const std::string& iconFile, const engine::Color3B& normalColor,
                                             const engine::Color3B& selectedColor,
                                             const engine::TTFConfig& fontConfig, const std::string& text);
    bool init(const std::string& iconFile, const engine::Color3B& normalColor,
              const engine::Color3B& selectedColor, const engine::TTFConfig& fontConfig,
              const std::string& text);

    /// The tap sound (empty: silent).
    virtual std::string getAudioEffectName() const { return audioEffectName_; }
    virtual void setAudioEffectName(const std::string& name) { audioEffectName_ = name; }
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    /// Replaces the tap callback (may be empty).
    void setTouchEvent(std::function<void()> callback) { callback_ = std::move(callback); }
    /// True on a disabled button goes to normal; false on any other goes to disabled.
    void setEnabled(bool enabled);
    bool isEnabled() const { return state_ != BUTTON_STATE_DISABLED; }
    void setNormalState();
    void setSelectedState();
    void setDisabledState();
    BUTTON_STATE getState() const { return state_; }

    void setTextContent(const std::string& text);
    void setTextColor(const engine::Color3B& color);

    engine::Sprite* getIcon() const { return icon_.get(); }
    engine::Label* getTextLabel() const { return label_.get(); }
    const engine::Color3B& getNormalColor() const { return normalColor_; }
    const engine::Color3B& getSelectedColor() const { return selectedColor_; }
    engine::EventListenerTouchOneByOne* getTouchListener() const { return listener_.get(); }

protected:
    /// Inside (-w/2, 0, 2w, h): the button's width again, half on each side.
    bool isInside(engine::Touch* touch) const;
    void leaveDisabled();
    void transitionTo(float scale, const engine::Color3B& color);

    std::string audioEffectName_;
    engine::RefPtr<engine::Sprite> icon_;
    engine::Color3B normalColor_, selectedColor_;
    engine::Color3B disabledColor_ = BUTTON_DISABLED_COLOR;
    engine::RefPtr<engine::Label> label_;
    BUTTON_STATE state_ = BUTTON_STATE_NONE;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
    std::function<void()> callback_;
};
