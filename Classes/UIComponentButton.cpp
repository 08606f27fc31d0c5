/*
 * Builds a text button whose visible parts all hang from one inner node, body_, and animates it.
 * Presses, releases and pop-ins scale that node and leave the button's own scale alone, so its
 * size and place in the window hold still while the picture springs. The touch listener and the
 * press state come from PressableButton; the overrides here only supply the look of each state.
 * init builds the parts first and starts the press handling last, so the parts exist before a
 * touch can reach them.
 */
#include "UIComponentButton.h"

#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"

using namespace engine;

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
    // A missing picture does not fail init: background_ stays null and the button works with its
    // caption alone, which is why the colour changes further down test the pointer first.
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
    // The caption sits a little under the middle: on a button 100 high its centre is at 47.
    label_->setPosition(width / 2, height * 0.47f);
    body_->addChild(label_.get(), 2);
    fitCaption();

    setContentSize(Size(width, height));
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);

    return initPressable();
}

bool UIComponentButton::canPress() const {
    // isVisible tells only a node's own flag, so the walk goes up to the root; one hidden ancestor
    // is enough to refuse the press.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

void UIComponentButton::scaleBodyTo(float scale) {
    // Stopping the running animation first keeps two scalings from pulling at the body together;
    // the new one starts from the scale reached so far, and its duration is worked out from that
    // scale and the target.
    body_->stopAllActions();
    const float d = getButtonTransitionDuration(body_->getScale(), scale);
    body_->runAction(EaseElasticOut::create(ScaleTo::create(d, scale).get(), 0.3f).get());
}

void UIComponentButton::showNormal() { scaleBodyTo(1.0f); }

void UIComponentButton::showPressed() { scaleBodyTo(0.6f); }

void UIComponentButton::showDisabled() {
    body_->stopAllActions();
    body_->setScale(1.0f);
    if (background_) background_->setColor(disabledColor_);
}

void UIComponentButton::restoreEnabledColor() {
    if (background_) background_->setColor(normalColor_);
}

void UIComponentButton::popIn(float fromScale, float duration) {
    // Touches stay off until the callback at the end of the sequence, so a press cannot start its
    // own scaling in the middle of the pop.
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

void UIComponentButton::setTextContent(const std::string& text) {
    label_->setString(text);
    fitCaption();
}

void UIComponentButton::fitCaption() {
    // A caption wider than its button (a long word, another language) is scaled down to stay inside
    // it, with a margin on each side; one that fits keeps its size.
    const float room = body_->getContentSize().width - 2 * CAPTION_MARGIN;
    // The content size does not include the label's scale, so repeated calls do not shrink the
    // caption further. On a button 200 wide the room is 200 - 28 = 172, and a caption 215 wide is
    // scaled to 0.8. A button of 28 or less has no room and leaves the scale at 1.
    const float captionWidth = label_->getContentSize().width;
    label_->setScale(captionWidth > room && room > 0 ? room / captionWidth : 1.0f);
}

void UIComponentButton::setTextOffsetPosition(const Vec2& offset) {
    // Offsets add up: two calls with (0, 5) raise the caption by 10.
    label_->setPosition(label_->getPosition() + offset);
}

void UIComponentButton::addChildEx(Node* node) {
    if (!ENGINE_CHECK(node, "addChildEx")) return;
    body_->addChild(node, 3);
}
