#include "TintButton.h"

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
        log("TintButton: icon %s unreadable", iconFile.c_str());
        icon_ = Sprite::create();
        if (!icon_) return false;
    }
    label_ = createCaptionLabel(fontConfig, text);
    if (!label_) return false;

    Size iconSize = icon_->getContentSize();
    float captionHeight = label_->getContentSize().height;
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

    return initPressable();
}

bool TintButton::isInside(Touch* touch) const {
    Vec2 p = convertToNodeSpace(touch->getLocation());
    float w = contentSize_.width, h = contentSize_.height;
    return Rect(-w / 2, 0, 2 * w, h).containsPoint(p);
}

void TintButton::restoreEnabledColor() { icon_->setColor(normalColor_); }

void TintButton::transitionTo(float scale, const Color3B& color) {
    icon_->stopAllActions();
    float d = getButtonTransitionDuration(icon_->getScale(), scale);
    auto both = Spawn::create(ScaleTo::create(d, scale).get(), TintTo::create(d, color).get());
    icon_->runAction(both.get());
}

void TintButton::showNormal() { transitionTo(1.0f, normalColor_); }

void TintButton::showPressed() { transitionTo(1.6f, selectedColor_); }

void TintButton::showDisabled() {
    icon_->stopAllActions();
    icon_->setScale(1.0f);
    icon_->setColor(disabledColor_);
}

void TintButton::setTextContent(const std::string& text) { label_->setString(text); }

void TintButton::setTextColor(const Color3B& color) { label_->setTextColor(Color4B(color, 255)); }
