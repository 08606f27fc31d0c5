/*
 * Builds an icon with a caption below it and runs it as a three-state button. Touch callbacks and
 * setEnabled both go through the state setters, which return early when state_ already matches,
 * move the icon's look and then record the new state. Only a release that finds the button still
 * pressed and the finger inside plays the sound and runs the callback.
 */
#include "TintButton.h"

#include "AudioCues.h"
#include "AudioManager.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"

using namespace engine;

RefPtr<TintButton> TintButton::create(const std::string& iconFile, const Color3B& normalColor,
                                      const Color3B& selectedColor, const TTFConfig& fontConfig,
                                      const std::string& text) {
    return createRef<TintButton>(iconFile, normalColor, selectedColor, fontConfig, text);
}

bool TintButton::init(const std::string& iconFile, const Color3B& normalColor, const Color3B& selectedColor,
                      const TTFConfig& fontConfig, const std::string& text) {
    if (!Node::init()) return false;
    normalColor_ = normalColor;
    selectedColor_ = selectedColor;
    icon_ = Sprite::create(iconFile);
    if (!icon_) {
        // An unreadable picture is logged and replaced by an empty sprite, so the button still
        // comes up with its caption.
        log("TintButton: icon %s unreadable", iconFile.c_str());
        icon_ = Sprite::create();
        if (!icon_) return false;
    }
    label_ = createCaptionLabel(fontConfig, text);
    if (!label_) return false;

    Size iconSize = icon_->getContentSize();
    float captionHeight = label_->getContentSize().height;
    // The width is the icon's alone, so a longer caption overhangs it. With a 60x50 icon and a
    // caption 20 high, the node is 60x70, the icon's centre is at y 45 and the caption's at y 10.
    Size size(iconSize.width, iconSize.height + captionHeight);
    setContentSize(size);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);

    icon_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    icon_->setPosition(size.width / 2, size.height - iconSize.height / 2);
    icon_->setColor(normalColor_);
    addChild(icon_.get(), 2);
    label_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    label_->setPosition(size.width / 2, captionHeight / 2);
    addChild(label_.get(), 1);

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

bool TintButton::isInside(Touch* touch) const {
    Vec2 p = convertToNodeSpace(touch->getLocation());
    float w = contentSize_.width, h = contentSize_.height;
    return Rect(-w / 2, 0, 2 * w, h).containsPoint(p);
}

bool TintButton::onTouchBegan(Touch* touch, Event* /*event*/) {
    if (!isInside(touch)) return false;
    setSelectedState();
    return true;
}

void TintButton::onTouchMoved(Touch* touch, Event* /*event*/) {
    // Sliding out cancels the press for good: coming back inside does not press again, and
    // onTouchEnded then finds no pressed state.
    if (state_ == BUTTON_STATE_PRESSED && !isInside(touch)) setNormalState();
}

void TintButton::onTouchEnded(Touch* touch, Event* /*event*/) {
    if (state_ != BUTTON_STATE_PRESSED) return;
    if (!isInside(touch)) {
        setNormalState();
        return;
    }
    // The callback may drop the last outside reference to the button or replace callback_, so a
    // reference and a copy of the function are held until it returns.
    RefPtr<TintButton> keepAlive(this);
    if (!audioEffectName_.empty()) AudioManager::getInstance()->playAudioEffect(audioEffectName_, 1.0f);
    setNormalState();
    auto callback = callback_;
    if (callback) callback();
}

void TintButton::onTouchCancelled(Touch* /*touch*/, Event* /*event*/) {
    if (state_ == BUTTON_STATE_PRESSED) setNormalState();
}

void TintButton::setEnabled(bool enabled) {
    if (enabled && state_ == BUTTON_STATE_DISABLED)
        setNormalState();
    else if (!enabled && state_ != BUTTON_STATE_DISABLED)
        setDisabledState();
}

void TintButton::leaveDisabled() {
    if (state_ != BUTTON_STATE_DISABLED) return;
    // The grey is replaced at once, so the tint that follows starts from the normal colour.
    icon_->setColor(normalColor_);
    listener_->setEnabled(true);
}

void TintButton::transitionTo(float scale, const Color3B& color) {
    // A transition still running would pull scale and colour towards its own targets. The new one
    // starts from whatever scale the icon has reached.
    icon_->stopAllActions();
    float d = getButtonTransitionDuration(icon_->getScale(), scale);
    auto both = Spawn::create(ScaleTo::create(d, scale).get(), TintTo::create(d, color).get());
    icon_->runAction(both.get());
}

void TintButton::setNormalState() {
    if (state_ == BUTTON_STATE_NORMAL) return;
    leaveDisabled();
    transitionTo(1.0f, normalColor_);
    state_ = BUTTON_STATE_NORMAL;
}

void TintButton::setSelectedState() {
    if (state_ == BUTTON_STATE_PRESSED) return;
    leaveDisabled();
    transitionTo(1.6f, selectedColor_);
    state_ = BUTTON_STATE_PRESSED;
}

void TintButton::setDisabledState() {
    if (state_ == BUTTON_STATE_DISABLED) return;
    // Running actions must stop first, or they would overwrite the scale and the grey set here.
    icon_->stopAllActions();
    icon_->setScale(1.0f);
    icon_->setColor(disabledColor_);
    listener_->setEnabled(false);
    state_ = BUTTON_STATE_DISABLED;
}

void TintButton::setTextContent(const std::string& text) { label_->setString(text); }

void TintButton::setTextColor(const Color3B& color) { label_->setTextColor(Color4B(color, 255)); }
