/// The touch machine every button kind shares: a swallowing one-touch listener, the states normal,
/// pressed and disabled, the tap sound and the callback run when a press ends on the button. Each kind
/// only says how it looks in each state and where it can be hit.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/event/Event.h"
#include "engine/scene/Label.h"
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

/// Base of the button kinds. A kind builds its look in its init, then calls initPressable(), and
/// implements the four look hooks; the base decides when each runs.
class PressableButton : public engine::Node {
public:
    /// The tap sound (empty: silent).
    virtual std::string getAudioEffectName() const { return audioEffectName_; }
    /// Sets the tap sound (empty: silent).
    virtual void setAudioEffectName(const std::string& name) { audioEffectName_ = name; }
    /// A press begins when the touch is inside and the button may be pressed; otherwise the touch
    /// goes on to the listeners below.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    /// Sliding off abandons the press; sliding back in does not press again.
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    /// A press released inside: tap sound, onTapped, normal state, then the callback.
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    /// A cancelled press goes back to normal.
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    /// Replaces the tap callback (may be empty).
    void setTouchEvent(std::function<void()> callback) { callback_ = std::move(callback); }
    /// True on a disabled button goes to normal; false on any other goes to disabled.
    void setEnabled(bool enabled);
    /// False only in the disabled state.
    bool isEnabled() const { return state_ != BUTTON_STATE_DISABLED; }
    /// To normal (nothing when already normal).
    void setNormalState();
    /// To pressed (nothing when already pressed).
    void setSelectedState();
    /// To disabled: the disabled look and no touches (nothing when already disabled).
    void setDisabledState();
    /// The current state.
    BUTTON_STATE getState() const { return state_; }
    /// The button's touch listener.
    engine::EventListenerTouchOneByOne* getTouchListener() const { return listener_.get(); }

protected:
    /// The end of a kind's init: registers the listener, goes to normal and sets the default tap sound.
    bool initPressable();
    /// Whether the touch, in the button's own coordinates, lies in (0, 0, w, h).
    virtual bool isInside(engine::Touch* touch) const;
    /// Whether a press may begin at all, wherever the touch is.
    virtual bool canPress() const { return true; }
    /// A press ended on the button: runs after the tap sound, before the normal look and the callback.
    virtual void onTapped() {}
    /// Animates to the normal look (the state is still the old one while this runs).
    virtual void showNormal() = 0;
    /// Animates to the pressed look.
    virtual void showPressed() = 0;
    /// Shows the disabled look at once.
    virtual void showDisabled() = 0;
    /// Leaving the disabled state: the colour the button has when enabled.
    virtual void restoreEnabledColor() = 0;

    std::string audioEffectName_;
    BUTTON_STATE state_ = BUTTON_STATE_NONE;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
    std::function<void()> callback_;

private:
    void leaveDisabled();
};
