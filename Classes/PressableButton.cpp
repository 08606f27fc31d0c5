/*
 * Turns touches into button presses through a small state machine: normal, pressed and disabled.
 * The touch handlers and setEnabled choose the next state, and the three set...State methods carry
 * it out, calling the matching show method and keeping the touch listener off while disabled.
 * initPressable has to succeed before any change into or out of the disabled state, because those
 * use the listener.
 */
#include "PressableButton.h"

#include <cmath>

#include "AudioCues.h"
#include "AudioManager.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"

using namespace engine;

// Time is proportional to the scale change, at 20 scale units per unit of time: going from 1.0 to
// 0.8 takes 0.01.
float getButtonTransitionDuration(float currentScale, float targetScale) {
    return std::fabs(targetScale - currentScale) / 20.f;
}

RefPtr<Label> createCaptionLabel(const TTFConfig& fontConfig, const std::string& text) {
    if (auto label = Label::createWithTTF(fontConfig, text)) return label;
    log("button caption: font %s unreadable, caption \"%s\" left blank", fontConfig.fontFilePath.c_str(),
        text.c_str());
    // An unreadable font still yields a label holding the text, so callers get null only if this
    // plain label cannot be made either.
    auto blank = createRef<Label>();
    if (blank) blank->setString(text);
    return blank;
}

RefPtr<EventListenerTouchOneByOne> createButtonTouchListener(Node* button,
                                                             std::function<bool(Touch*, Event*)> began,
                                                             std::function<void(Touch*, Event*)> moved,
                                                             std::function<void(Touch*, Event*)> ended,
                                                             std::function<void(Touch*, Event*)> cancelled) {
    auto listener = EventListenerTouchOneByOne::create();
    if (!listener) return nullptr;
    listener->setSwallowTouches(true);
    listener->onTouchBegan = std::move(began);
    listener->onTouchMoved = std::move(moved);
    listener->onTouchEnded = std::move(ended);
    listener->onTouchCancelled = std::move(cancelled);
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener.get(),
                                                                                          button);
    return listener;
}

bool PressableButton::initPressable() {
    listener_ = createButtonTouchListener(
        this, [this](Touch* t, Event* e) { return onTouchBegan(t, e); },
        [this](Touch* t, Event* e) { onTouchMoved(t, e); },
        [this](Touch* t, Event* e) { onTouchEnded(t, e); },
        [this](Touch* t, Event* e) { onTouchCancelled(t, e); });
    if (!listener_) return false;
    setNormalState();
    audioEffectName_ = AudioCues::OPEN_CLOSE_TAP;
    return true;
}

bool PressableButton::isInside(Touch* touch) const {
    // The touch is tested in the button's own space, so its position and scale are already
    // accounted for.
    Vec2 p = convertToNodeSpace(touch->getLocation());
    return Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(p);
}

bool PressableButton::onTouchBegan(Touch* touch, Event* /*event*/) {
    if (!canPress() || !isInside(touch)) return false;
    setSelectedState();
    return true;
}

void PressableButton::onTouchMoved(Touch* touch, Event* /*event*/) {
    // Sliding off drops the press for good: sliding back does not restore it, and the release is
    // then ignored.
    if (state_ == BUTTON_STATE_PRESSED && !isInside(touch)) setNormalState();
}

void PressableButton::onTouchEnded(Touch* touch, Event* /*event*/) {
    if (state_ != BUTTON_STATE_PRESSED) return;
    if (!isInside(touch)) {
        setNormalState();
        return;
    }
    RefPtr<PressableButton> keepAlive(this);  // the callback may close the window holding this button
    if (!audioEffectName_.empty()) AudioManager::getInstance()->playAudioEffect(audioEffectName_, 1.0f);
    onTapped();
    setNormalState();
    // The callback runs last and from a copy, so it may replace callback_ or disable this button
    // without its change being overwritten here.
    auto callback = callback_;
    if (callback) callback();
}

void PressableButton::onTouchCancelled(Touch* /*touch*/, Event* /*event*/) {
    if (state_ == BUTTON_STATE_PRESSED) setNormalState();
}

void PressableButton::setEnabled(bool enabled) {
    // Enabling a button that is already pressed changes nothing, so a press in progress survives.
    if (enabled && state_ == BUTTON_STATE_DISABLED)
        setNormalState();
    else if (!enabled && state_ != BUTTON_STATE_DISABLED)
        setDisabledState();
}

// Must run before state_ is overwritten, since it reads the old state to decide whether colour and
// listener need restoring.
void PressableButton::leaveDisabled() {
    if (state_ != BUTTON_STATE_DISABLED) return;
    restoreEnabledColor();
    listener_->setEnabled(true);
}

void PressableButton::setNormalState() {
    if (state_ == BUTTON_STATE_NORMAL) return;
    leaveDisabled();
    showNormal();
    state_ = BUTTON_STATE_NORMAL;
}

void PressableButton::setSelectedState() {
    if (state_ == BUTTON_STATE_PRESSED) return;
    leaveDisabled();
    showPressed();
    state_ = BUTTON_STATE_PRESSED;
}

void PressableButton::setDisabledState() {
    if (state_ == BUTTON_STATE_DISABLED) return;
    showDisabled();
    listener_->setEnabled(false);
    state_ = BUTTON_STATE_DISABLED;
}
