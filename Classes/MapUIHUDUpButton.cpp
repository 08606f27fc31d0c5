/*
 * Dresses a plain button body as a top-bar button and later changes its texts and plus sign.
 * `create` makes only the body, so `redefinedUI` has to run before the update and plus calls have
 * anything to act on; until then they do nothing. The capsule and the icon hang on the button, the
 * plus sign and the life count on the icon, and the text on the capsule, so each part moves with
 * its parent.
 */
#include "MapUIHUDUpButton.h"

#include <cmath>
#include <numbers>

#include "engine/action/Actions.h"

using engine::Color4B;
using engine::Color4F;
using engine::RefPtr;
using engine::Vec2;

namespace {

constexpr const char* kNumberFont = "res/font/tovik_QEL.ttf";
/// Seconds before the plus sign follows a show or hide.
constexpr float kPlusDelay = 0.2f;
/// Tag of the pending plus-sign change, so that a newer one replaces it.
constexpr int kPlusActionTag = 0x504c;

}  // namespace

RefPtr<MapUIHUDUpButton> MapUIHUDUpButton::create(const engine::TTFConfig& fontConfig,
                                                  const std::string& text, const Color4F& color, float width,
                                                  float height) {
    return engine::createRef<MapUIHUDUpButton>(fontConfig, text, color, width, height);
}

bool MapUIHUDUpButton::redefinedUI(const std::string& iconFile) {
    if (background_) background_->setVisible(false);
    const float faceHeight = getContentSize().height;

    // The capsule: a half disc of radius 20 on the right of a 100 x 40 band.
    vertices_.clear();
    // Together with the last point this gives the flat left edge, from (0, 0) to (0, 40).
    vertices_.emplace_back(0, 0);
    // One point per degree, counterclockwise from the bottom of the disc to its top: 270 gives
    // (100, 0), 360 gives (120, 20) and 450 gives (100, 40).
    for (int degrees = 270; degrees <= 450; ++degrees) {
        const double a = degrees * std::numbers::pi / 180;
        vertices_.emplace_back(100 + 20 * static_cast<float>(std::cos(a)),
                               20 + 20 * static_cast<float>(std::sin(a)));
    }
    vertices_.emplace_back(0, 40);
    capsule_ = engine::DrawNode::create();
    icon_ = engine::Sprite::create(iconFile);
    plus_ = engine::Sprite::create(PLUS_ICON);
    if (!capsule_ || !icon_ || !plus_) return false;
    capsule_->drawPolygon(vertices_.data(), static_cast<int>(vertices_.size()), Color4F::WHITE, 0.3f,
                          Color4F(1, 1, 1, 0.5f));

    const engine::Size plus = plus_->getContentSize();
    plus_->setPosition(0.2f * plus.width, 0.2f * plus.height);
    icon_->addChild(plus_.get());
    icon_->setPosition(plus.width, faceHeight / 4 + 0.2f * plus.height);
    // The capsule's origin is its lower left corner and it is 40 high, so 20 down puts its middle
    // level with the icon's position.
    capsule_->setPosition(icon_->getPositionX() + 20, icon_->getPositionY() - 20);
    addChildEx(capsule_.get());
    addChildEx(icon_.get());

    content_ = createCaptionLabel(engine::TTFConfig{kNumberFont, 40}, "");
    if (!content_) return false;
    content_->setTextColor(Color4B::BLACK);
    content_->setPosition(60, 18);
    capsule_->addChild(content_.get());

    // Elsewhere `count_` stays null, which is what makes `updateDisplayEnergyCount` do nothing
    // there.
    if (iconFile == POWER_ICON) {
        count_ = createCaptionLabel(engine::TTFConfig{kNumberFont, 41}, "");
        if (!count_) return false;
        count_->setTextColor(Color4B::WHITE);
        const engine::Size icon = icon_->getContentSize();
        count_->setPosition(0.6f * icon.width, icon.height / 2 - 2);
        icon_->addChild(count_.get());
    }
    return true;
}

void MapUIHUDUpButton::updateDisplayContent(const std::string& text) {
    if (content_) content_->setString(text);
}

void MapUIHUDUpButton::updateDisplayEnergyCount(const std::string& text) {
    if (count_) count_->setString(text);
}

void MapUIHUDUpButton::showPlusIcon() { setPlusIconVisible(true); }

void MapUIHUDUpButton::hidePlusIcon() { setPlusIconVisible(false); }

void MapUIHUDUpButton::setPlusIconVisible(bool visible) {
    if (!plus_) return;
    // A hide that comes within 0.2 s of a show cancels it, so the last request decides.
    stopActionByTag(kPlusActionTag);
    // The pending action holds its own reference, so the sprite outlives the wait.
    RefPtr<engine::Sprite> plus = plus_;
    auto change =
        engine::Sequence::create(engine::DelayTime::create(kPlusDelay),
                                 engine::CallFunc::create([plus, visible] { plus->setVisible(visible); }));
    change->setTag(kPlusActionTag);
    runAction(change.get());
}
