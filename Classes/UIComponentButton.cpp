#include "UIComponentButton.h"

#include <cmath>

#include "AudioCues.h"
#include "AudioManager.h"
#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"

using namespace engine;

float getButtonTransitionDuration(float currentScale, float targetScale) {
    return std::fabs(targetScale - currentScale) / 20.f;
}

RefPtr<Label> createCaptionLabel(const TTFConfig& fontConfig, const std::string& text) {
    if (auto label = Label::createWithTTF(fontConfig, text)) return label;
    log("UIComponentButton: font %s unreadable, caption \"%s\" left blank", fontConfig.fontFilePath.c_str(),
        text.c_str());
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

RefPtr<UIComponentButton> UIComponentButton::create(const TTFConfig& fontConfig, const std::string& text,
                                                    const Color4F& color, float width, float height) {
    return createRef<UIComponentButton>(fontConfig, text, color, width, height);
}

bool UIComponentButton::init(const TTFConfig& fontConfig, const std::string& text, const Color4F& color,
                             float width, float height) {
    if (!Node::init()) return false;
    normalColor_ = Color3B(Color4B(color));

    body_ = Node::create();
    if (!body_) return false;
    body_->setContentSize(Size(width, height));
    body_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    body_->setCascadeColorEnabled(true);
    body_->setCascadeOpacityEnabled(true);
    body_->setPosition(width / 2, height / 2);
    addChild(body_.get());

    // Drawn at double size and halved so the rounded corners stay crisp.
    background_ = NineSliceSprite::create(BACKGROUND_FILE, Rect(35, 35, 2, 2));
    if (background_) {
        background_->setContentSize(Size(width * 2, height * 2));
        background_->setColor(normalColor_);
        background_->setScale(0.5f);
        background_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        background_->setPosition(width / 2, height / 2);
        body_->addChild(background_.get(), 1);
    } else {
        log("UIComponentButton: %s unreadable, button drawn without its body", BACKGROUND_FILE);
    }

    label_ = createCaptionLabel(fontConfig, text);
    if (!label_) return false;
    label_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    label_->setPosition(width / 2, height * 0.47f);
    body_->addChild(label_.get(), 2);

    setContentSize(Size(width, height));
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);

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

bool UIComponentButton::isInside(Touch* touch) const {
    Vec2 p = convertToNodeSpace(touch->getLocation());
    return Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(p);
}

bool UIComponentButton::isShown() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool UIComponentButton::onTouchBegan(Touch* touch, Event* /*event*/) {
    if (!isShown() || !isInside(touch)) return false;
    setSelectedState();
    return true;
}

void UIComponentButton::onTouchMoved(Touch* touch, Event* /*event*/) {
    if (state_ == BUTTON_STATE_PRESSED && !isInside(touch)) setNormalState();
}

void UIComponentButton::onTouchEnded(Touch* touch, Event* /*event*/) {
    if (state_ != BUTTON_STATE_PRESSED) return;
    if (!isInside(touch)) {
        setNormalState();
        return;
    }
    RefPtr<UIComponentButton> keepAlive(this);  // the callback may close the window holding this button
    if (!audioEffectName_.empty()) AudioManager::getInstance()->playAudioEffect(audioEffectName_, 1.0f);
    setNormalState();
    auto callback = callback_;
    if (callback) callback();
}

void UIComponentButton::onTouchCancelled(Touch* /*touch*/, Event* /*event*/) {
    if (state_ == BUTTON_STATE_PRESSED) setNormalState();
}

void UIComponentButton::setEnabled(bool enabled) {
    if (enabled && state_ == BUTTON_STATE_DISABLED)
        setNormalState();
    else if (!enabled && state_ != BUTTON_STATE_DISABLED)
        setDisabledState();
}

void UIComponentButton::leaveDisabled() {
    if (state_ != BUTTON_STATE_DISABLED) return;
    if (background_) background_->setColor(normalColor_);
    listener_->setEnabled(true);
}

void UIComponentButton::setNormalState() {
    if (state_ == BUTTON_STATE_NORMAL) return;
    leaveDisabled();
    body_->stopAllActions();
    float s = body_->getScale();
    auto ease =
        EaseElasticOut::create(ScaleTo::create(getButtonTransitionDuration(s, 1.0f), 1.0f).get(), 0.3f);
    body_->runAction(ease.get());
    state_ = BUTTON_STATE_NORMAL;
}

void UIComponentButton::setSelectedState() {
    if (state_ == BUTTON_STATE_PRESSED) return;
    leaveDisabled();
    body_->stopAllActions();
    float s = body_->getScale();
    auto ease =
        EaseElasticOut::create(ScaleTo::create(getButtonTransitionDuration(s, 0.6f), 0.6f).get(), 0.3f);
    body_->runAction(ease.get());
    state_ = BUTTON_STATE_PRESSED;
}

void UIComponentButton::setDisabledState() {
    if (state_ == BUTTON_STATE_DISABLED) return;
    body_->stopAllActions();
    body_->setScale(1.0f);
    if (background_) background_->setColor(disabledColor_);
    listener_->setEnabled(false);
    state_ = BUTTON_STATE_DISABLED;
}

void UIComponentButton::popIn(float fromScale, float duration) {
    listener_->setEnabled(false);
    body_->setScale(fromScale);
    body_->stopAllActions();
    auto grow = EaseElasticOut::create(ScaleTo::create(duration, 1.0f).get(), 0.3f);
    // A button disabled meanwhile keeps its listener off.
    auto seq = Sequence::create(grow.get(), CallFunc::create([this] {
                                                if (state_ != BUTTON_STATE_DISABLED)
                                                    listener_->setEnabled(true);
                                            }).get());
    body_->runAction(seq.get());
}

void UIComponentButton::onEnterStage() { popIn(0.3f, 0.5f); }

void UIComponentButton::onBtnAction() { popIn(0.7f, 0.4f); }

void UIComponentButton::setTextColor(const Color3B& color) {
    label_->setTextColor(Color4B(color.r, color.g, color.b, 255));
}

void UIComponentButton::setTextContent(const std::string& text) { label_->setString(text); }

void UIComponentButton::setTextOffsetPosition(const Vec2& offset) {
    label_->setPosition(label_->getPosition() + offset);
}

void UIComponentButton::addChildEx(Node* node) {
    if (!ENGINE_CHECK(node, "addChildEx")) return;
    body_->addChild(node, 3);
}
