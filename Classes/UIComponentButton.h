/// The text button of every window: a rounded, coloured body with a caption that shrinks while
/// pressed, pops in when its window arrives, and runs its callback when a press ends on it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "UIComponentProtocol.h"
#include "engine/event/Event.h"
#include "engine/scene/Label.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Node.h"

/// States shared by every button kind.
enum BUTTON_STATE : int32_t {
    /// Only between construction and the end of init.
    BUTTON_STATE_NONE = 0,
    BUTTON_STATE_NORMAL = 1,
    BUTTON_STATE_PRESSED = 2,
    BUTTON_STATE_DISABLED = 3,
};

/// Colour every button kind shows while disabled.
inline constexpr engine::Color3B BUTTON_DISABLED_COLOR{125, 125, 125};

/// Seconds a state transition takes: the scale distance still to go, divided by 20.
float getButtonTransitionDuration(float currentScale, float targetScale);

/// A label of the font configuration; when the font cannot be read, an empty label that still
/// holds the text, so a missing font costs the letters but never the widget.
engine::RefPtr<engine::Label> createCaptionLabel(const engine::TTFConfig& fontConfig,
                                                 const std::string& text);

/// Registers a swallowing one-touch listener for a button node at scene-graph priority.
engine::RefPtr<engine::EventListenerTouchOneByOne> createButtonTouchListener(
    engine::Node* button, std::function<bool(engine::Touch*, engine::Event*)> began,
    std::function<void(engine::Touch*, engine::Event*)> moved,
    std::function<void(engine::Touch*, engine::Event*)> ended,
    std::function<void(engine::Touch*, engine::Event*)> cancelled);

/// The window text button.
class UIComponentButton : public engine::Node, public UIComponentProtocol {
public:
    /// Picture of the body: a white disc of radius 36 cut as a nine-slice.
    static constexpr const char* BACKGROUND_FILE = "res/ui/icon/white_solid_circle_r36.png";

    /// A w x h button of the colour (alpha ignored) with the caption `text` in `fontConfig`.
    static engine::RefPtr<UIComponentButton> create(const engine::TTFConfig& fontConfig,
                                                    const std::string& text, const engine::Color4F& color,
                                                    float width, float height);
    bool init(const engine::TTFConfig& fontConfig, const std::string& text, const engine::Color4F& color,
              float width, float height);

    /// The tap sound (empty: silent).
    virtual std::string getAudioEffectName() const { return audioEffectName_; }
    virtual void setAudioEffectName(const std::string& name) { audioEffectName_ = name; }
    /// Pop-in: the body springs from 0.3 to full size over 0.5 s; touches wait until it has.
    void onEnterStage() override;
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

    /// Attention pulse: the pop-in from 0.7 over 0.4 s.
    void onBtnAction();
    void setTextColor(const engine::Color3B& color);
    void setTextContent(const std::string& text);
    /// Moves the caption by the offset from where it is.
    void setTextOffsetPosition(const engine::Vec2& offset);
    /// Adds a node above the caption inside the body, so that it scales with the button.
    void addChildEx(engine::Node* node);

    engine::Node* getBody() const { return body_.get(); }
    /// The nine-slice body picture (null when the picture could not be read).
    engine::NineSliceSprite* getBackground() const { return background_.get(); }
    engine::Label* getTextLabel() const { return label_.get(); }
    const engine::Color3B& getNormalColor() const { return normalColor_; }
    engine::EventListenerTouchOneByOne* getTouchListener() const { return listener_.get(); }

protected:
    bool isInside(engine::Touch* touch) const;
    /// Shown on screen: this button and all its ancestors are visible.
    bool isShown() const;
    void popIn(float fromScale, float duration);
    void leaveDisabled();

    std::string audioEffectName_;
    engine::RefPtr<engine::Node> body_;
    engine::RefPtr<engine::NineSliceSprite> background_;
    engine::Color3B normalColor_;
    engine::Color3B disabledColor_ = BUTTON_DISABLED_COLOR;
    BUTTON_STATE state_ = BUTTON_STATE_NONE;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
    std::function<void()> callback_;
    engine::RefPtr<engine::Label> label_;
};
