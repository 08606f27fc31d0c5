#include "DualFacesButton.h"

#include "AudioCues.h"
#include "AudioManager.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"

using namespace engine;

RefPtr<DualFacesButton> DualFacesButton::create(const std::string& face1File, const Color3B& face1Color,
                                                const std::string& face2File, const Color3B& face2Color) {
    return createRef<DualFacesButton>(face1File, face1Color, face2File, face2Color);
}

bool DualFacesButton::init(const std::string& face1File, const Color3B& face1Color,
                           const std::string& face2File, const Color3B& face2Color) {
    if (!Node::init()) return false;
    face1File_ = face1File;
    face1Color_ = face1Color;
    face2File_ = face2File;
    face2Color_ = face2Color;
    sprite_ = Sprite::create(face1File);
    // An unreadable picture is replaced by an empty sprite, because the later methods use sprite_
    // without a null check.
    if (!sprite_) {
        log("DualFacesButton: face %s unreadable", face1File.c_str());
        sprite_ = Sprite::create();
        if (!sprite_) return false;
    }
    // The fallback sprite gets the name too, otherwise neither face would count as shown and
    // changeButtonFace() would do nothing.
    sprite_->setName(face1File);
    sprite_->setColor(face1Color);
    Size size = sprite_->getContentSize();
    sprite_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // The sprite sits in the middle of the node's box, so a press scales it about the centre: a
    // 100x80 picture is placed at (50, 40). The box keeps the size of this first picture when the
    // face changes.
    sprite_->setPosition(size.width / 2, size.height / 2);
    addChild(sprite_.get());

    setContentSize(size);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);

    listener_ = createButtonTouchListener(
        this, [this](Touch* t, Event* e) { return onTouchBegan(t, e); },
        [this](Touch* t, Event* e) { onTouchMoved(t, e); },
        [this](Touch* t, Event* e) { onTouchEnded(t, e); },
        [this](Touch* t, Event* e) { onTouchCancelled(t, e); });
    if (!listener_) return false;
    // Needs sprite_ and listener_ in place. The state is still BUTTON_STATE_NONE here, so the
    // early return for an already normal button does not apply.
    setNormalState();
    audioEffectName_ = AudioCues::OPEN_CLOSE_TAP;
    return true;
}

void DualFacesButton::showFace(const std::string& file, const Color3B& color) {
    sprite_->setTexture(file);
    sprite_->setName(file);
    // A disabled toggle stays grey; leaving the disabled state gives it the face's colour.
    if (state_ != BUTTON_STATE_DISABLED) sprite_->setColor(color);
}

bool DualFacesButton::isDisplayFace1() const { return sprite_->getName() == face1File_; }
bool DualFacesButton::isDisplayFace2() const { return sprite_->getName() == face2File_; }

void DualFacesButton::setDisplayFace1() {
    if (!isDisplayFace1()) showFace(face1File_, face1Color_);
}

void DualFacesButton::setDisplayFace2() {
    if (!isDisplayFace2()) showFace(face2File_, face2Color_);
}

void DualFacesButton::changeButtonFace() {
    if (isDisplayFace1())
        showFace(face2File_, face2Color_);
    else if (isDisplayFace2())
        showFace(face1File_, face1Color_);
}

void DualFacesButton::setFace1(const std::string& file) {
    // Read before the field changes: isDisplayFace1() compares the sprite's name with face1File_,
    // so after the assignment the old picture would no longer be recognised as face 1.
    bool shown = isDisplayFace1();
    face1File_ = file;
    if (shown) showFace(face1File_, face1Color_);
}

void DualFacesButton::setFace2(const std::string& file) {
    bool shown = isDisplayFace2();
    face2File_ = file;
    if (shown) showFace(face2File_, face2Color_);
}

void DualFacesButton::setFace1Color(const Color3B& color) {
    face1Color_ = color;
    if (isDisplayFace1() && state_ != BUTTON_STATE_DISABLED) sprite_->setColor(color);
}

void DualFacesButton::setFace2Color(const Color3B& color) {
    face2Color_ = color;
    if (isDisplayFace2() && state_ != BUTTON_STATE_DISABLED) sprite_->setColor(color);
}

Color3B DualFacesButton::getShownFaceColor() const { return isDisplayFace2() ? face2Color_ : face1Color_; }

// Tests against the node's own box. Presses scale only the sprite, so the touch area stays the
// same while the picture is enlarged.
bool DualFacesButton::isInside(Touch* touch) const {
    Vec2 p = convertToNodeSpace(touch->getLocation());
    return Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(p);
}

bool DualFacesButton::onTouchBegan(Touch* touch, Event* /*event*/) {
    if (!isInside(touch)) return false;
    setSelectedState();
    return true;
}

// Sliding out cancels the tap for good: the state is normal from then on, so sliding back in does
// not press again and onTouchEnded() returns at once.
void DualFacesButton::onTouchMoved(Touch* touch, Event* /*event*/) {
    if (state_ == BUTTON_STATE_PRESSED && !isInside(touch)) setNormalState();
}

void DualFacesButton::onTouchEnded(Touch* touch, Event* /*event*/) {
    if (state_ != BUTTON_STATE_PRESSED) return;
    if (!isInside(touch)) {
        setNormalState();
        return;
    }
    // The callback may drop the last outside reference to this button; this one keeps it alive
    // until the method returns.
    RefPtr<DualFacesButton> keepAlive(this);
    if (!audioEffectName_.empty()) AudioManager::getInstance()->playAudioEffect(audioEffectName_, 1.0f);
    changeButtonFace();
    setNormalState();
    // Runs a copy, so a callback that calls setTouchEvent() does not destroy the function being
    // executed.
    auto callback = callback_;
    if (callback) callback();
}

void DualFacesButton::onTouchCancelled(Touch* /*touch*/, Event* /*event*/) {
    if (state_ == BUTTON_STATE_PRESSED) setNormalState();
}

void DualFacesButton::setEnabled(bool enabled) {
    if (enabled && state_ == BUTTON_STATE_DISABLED)
        setNormalState();
    else if (!enabled && state_ != BUTTON_STATE_DISABLED)
        setDisabledState();
}

// Undoes the grey colour and the switched-off listener. Callers must run it before they assign
// state_, since it acts only while the state still reads disabled.
void DualFacesButton::leaveDisabled() {
    if (state_ != BUTTON_STATE_DISABLED) return;
    sprite_->setColor(getShownFaceColor());
    listener_->setEnabled(true);
}

void DualFacesButton::scaleTo(float scale) {
    // Stops a running transition first, so two actions do not drive the scale at once; the new one
    // starts from whatever scale the sprite has reached.
    sprite_->stopAllActions();
    auto action = ScaleTo::create(getButtonTransitionDuration(sprite_->getScale(), scale), scale);
    sprite_->runAction(action.get());
}

void DualFacesButton::setNormalState() {
    if (state_ == BUTTON_STATE_NORMAL) return;
    leaveDisabled();
    scaleTo(1.0f);
    state_ = BUTTON_STATE_NORMAL;
}

void DualFacesButton::setSelectedState() {
    if (state_ == BUTTON_STATE_PRESSED) return;
    leaveDisabled();
    scaleTo(1.3f);
    state_ = BUTTON_STATE_PRESSED;
}

void DualFacesButton::setDisabledState() {
    if (state_ == BUTTON_STATE_DISABLED) return;
    // A press animation still running would go on changing the scale after the reset, so it is
    // stopped before the scale jumps to 1.
    sprite_->stopAllActions();
    sprite_->setScale(1.0f);
    sprite_->setColor(disabledColor_);
    listener_->setEnabled(false);
    state_ = BUTTON_STATE_DISABLED;
}
