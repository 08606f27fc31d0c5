/*
 * Runs a tap button that switches between a folded and an unfolded state. A touch that begins
 * inside swells the icon, and if it also ends inside without having left, the state flips through
 * fold, which moves container, icon and backdrop together and then runs the matching callback. The
 * state flag changes as soon as a fold starts, not when it ends, so a tap during the motion turns
 * it round. Press and fold animations overlap on the icon and are kept apart by their tags.
 */
#include "UIExpandButton.h"

#include <algorithm>

#include "AudioCues.h"
#include "AudioManager.h"
#include "LocaleManager.h"
#include "UIComponentButton.h"
#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {
// The press scale and the fold moves run side by side on the icon, so each stops only its own kind.
constexpr int kPressTag = 0x4550;
constexpr int kFoldTag = 0x4546;

// An unreadable picture gives an empty sprite, so the button still works and later code need not
// test for a missing icon or backdrop.
RefPtr<Sprite> createSpriteOrBlank(const std::string& file) {
    if (auto s = Sprite::create(file)) return s;
    log("UIExpandButton: %s unreadable", file.c_str());
    return Sprite::create();
}
}  // namespace

RefPtr<UIExpandButton> UIExpandButton::create(const std::string& iconFile, const std::string& text,
                                              std::function<void()> openCallback,
                                              std::function<void()> closeCallback) {
    return createRef<UIExpandButton>(iconFile, text, std::move(openCallback), std::move(closeCallback));
}

bool UIExpandButton::init(const std::string& iconFile, const std::string& text,
                          std::function<void()> openCallback, std::function<void()> closeCallback) {
    openCallback_ = std::move(openCallback);
    closeCallback_ = std::move(closeCallback);
    setContentSize(Size(60, 93));
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);

    container_ = Node::create();
    if (!container_) return false;
    container_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_BOTTOM);
    addChild(container_.get());
    // The point is a fraction of the parent's size, here (30, 0) of 60 x 93. The container has no
    // size of its own, so x = 0 inside it is the button's centre line, on which caption, icon and
    // backdrop are placed.
    container_->setNormalizedPosition(Vec2(0.5f, 0));
    container_->setCascadeColorEnabled(true);
    container_->setCascadeOpacityEnabled(true);
    container_->setScale(0.7f);

    TTFConfig font;
    font.fontFilePath = LocaleManager::getInstance()->getLocaleFontName();
    font.fontSize = 41;
    label_ = createCaptionLabel(font, text);
    backdrop_ = createSpriteOrBlank(BACKDROP_FILE);
    icon_ = createSpriteOrBlank(iconFile);
    if (!label_ || !backdrop_ || !icon_) return false;
    label_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    label_->setPosition(0, label_->getContentSize().height / 2);
    label_->setScale(0.93f);
    container_->addChild(label_.get());
    backdrop_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    backdrop_->setPosition(restPoint_);
    backdrop_->setOpacity(0);
    container_->addChild(backdrop_.get());
    icon_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    icon_->setPosition(restPoint_);
    container_->addChild(icon_.get());

    listener_ = createButtonTouchListener(
        this, [this](Touch* t, Event* e) { return onTouchBegan(t, e); },
        [this](Touch* t, Event* e) { onTouchMoved(t, e); },
        [this](Touch* t, Event* e) { onTouchEnded(t, e); },
        [this](Touch* t, Event* e) { onTouchCancelled(t, e); });
    return listener_ != nullptr;
}

// The test uses the button's fixed size, not the container's scale, so the touch area is the same
// folded and unfolded.
bool UIExpandButton::isInside(Touch* touch) const {
    Vec2 p = convertToNodeSpace(touch->getLocation());
    return Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(p);
}

bool UIExpandButton::onTouchBegan(Touch* touch, Event* /*event*/) {
    if (!isInside(touch)) return false;
    setSelectedState();
    return true;
}

void UIExpandButton::onTouchMoved(Touch* touch, Event* /*event*/) {
    // Leaving the button ends the press for good: sliding back in does not set pressed_ again, and
    // onTouchEnded then does nothing.
    if (pressed_ && !isInside(touch)) setNormalState();
}

void UIExpandButton::onTouchEnded(Touch* touch, Event* /*event*/) {
    if (!pressed_) return;
    if (!isInside(touch)) {
        setNormalState();
        return;
    }
    // Holds a reference so that the button outlives this handler even if a call below drops the
    // last other one.
    RefPtr<UIExpandButton> keepAlive(this);
    AudioManager::getInstance()->playAudioEffect(AudioCues::OPEN_CLOSE_TAP, 1.0f);
    setNormalState();
    if (open_)
        setCloseState();
    else
        setOpenState();
}

void UIExpandButton::onTouchCancelled(Touch* /*touch*/, Event* /*event*/) {
    if (pressed_) setNormalState();
}

void UIExpandButton::scaleIconTo(float scale) {
    icon_->stopAllActionsByTag(kPressTag);
    auto action = ScaleTo::create(getButtonTransitionDuration(icon_->getScale(), scale), scale);
    action->setTag(kPressTag);
    icon_->runAction(action.get());
}

void UIExpandButton::setNormalState() {
    pressed_ = false;
    scaleIconTo(1.0f);
}

void UIExpandButton::setSelectedState() {
    pressed_ = true;
    scaleIconTo(1.3f);
}

// Starts from wherever the last fold got to. There is no check for the current state, so unfolding
// an open button takes no time but still runs the open callback again.
void UIExpandButton::fold(bool open) {
    open_ = open;
    float s = container_->getScale();
    // The time shrinks with the distance left, so the speed stays the same when a fold is
    // reversed: opening from 0.7 takes 0.3 * 0.2 / 0.3 = 0.2 s, from 0.85 only 0.1 s. The clamp
    // guards against a scale outside 0.7 to 1.
    float t = std::clamp((open ? 1.0f - s : s - 0.7f) * 0.2f / 0.3f, 0.0f, 0.2f);
    Vec2 iconTarget = open ? restPoint_ + Vec2(0, 20) : restPoint_;

    // Stopping the old sequence also drops its callback, so a fold that is reversed halfway
    // reports only the state it finally reaches.
    container_->stopAllActionsByTag(kFoldTag);
    icon_->stopAllActionsByTag(kFoldTag);
    backdrop_->stopAllActionsByTag(kFoldTag);

    RefPtr<ActionInterval> scale = ScaleTo::create(t, open ? 1.0f : 0.7f);
    RefPtr<ActionInterval> eased = open ? RefPtr<ActionInterval>(EaseSineOut::create(scale.get()).get())
                                        : RefPtr<ActionInterval>(EaseSineIn::create(scale.get()).get());
    // The callback is copied into the action, which therefore needs nothing from the button when
    // it fires; an empty one is skipped.
    auto callback = open ? openCallback_ : closeCallback_;
    auto containerSeq = Sequence::create(eased.get(), CallFunc::create([callback] {
                                                          if (callback) callback();
                                                      }).get());
    containerSeq->setTag(kFoldTag);
    container_->runAction(containerSeq.get());

    // Icon and backdrop share one target, (0, 110) when open and (0, 90) when folded, so they
    // travel as one.
    auto iconMove = EaseSineOut::create(MoveTo::create(t, iconTarget).get());
    iconMove->setTag(kFoldTag);
    icon_->runAction(iconMove.get());
    auto backdropMove = Spawn::create(EaseSineOut::create(MoveTo::create(t, iconTarget).get()).get(),
                                      FadeTo::create(t, open ? 255 : 0).get());
    backdropMove->setTag(kFoldTag);
    backdrop_->runAction(backdropMove.get());
}

void UIExpandButton::setOpenState() { fold(true); }

void UIExpandButton::setCloseState() { fold(false); }
