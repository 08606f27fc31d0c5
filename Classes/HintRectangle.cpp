/*
 * Builds a glow frame from three sprites and hangs it on the first card of a run. attachToCard
 * works out the height and makes the frame a child of that card, so the glow moves with it;
 * getAttached finds it again by name.
 */
#include "HintRectangle.h"

#include "Card.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

constexpr const char* kSheet = "res/card/cards.plist";
constexpr const char* kCapFrame = "Active_prompt_glow_top.png";
constexpr const char* kMiddleFrame = "Active_prompt_glow.png";
// The glow reaches this far beyond the cards on every side.
constexpr float kMargin = 37.f;
// A covering card leaves this much of the card below it visible in a column.
constexpr float kFanStep = 46.f;

}  // namespace

engine::RefPtr<HintRectangle> HintRectangle::create(float height) {
    return engine::createRef<HintRectangle>(height);
}

bool HintRectangle::init(float height) {
    if (!Node::init()) return false;
    setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    auto top = engine::Sprite::createWithSpriteFrameName(kCapFrame);
    auto bottom = engine::Sprite::createWithSpriteFrameName(kCapFrame);
    auto middle = engine::Sprite::createWithSpriteFrameName(kMiddleFrame);
    if (!top || !bottom || !middle) return false;
    const engine::Size cap = top->getContentSize();
    const float middleHeight = middle->getContentSize().height;

    top->setAnchorPoint(engine::Vec2::ANCHOR_TOP_LEFT);
    top->setPosition(0, height);
    setContentSize(engine::Size(cap.width, height));
    bottom->setFlippedY(true);
    bottom->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    bottom->setPosition(0, 0);
    middle->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    middle->setPosition(0, cap.height);
    // The caps keep their size and only the middle stretches, so the height should be at least two
    // caps; below that the scale turns negative.
    middle->setScaleY(middleHeight > 0 ? (height - 2 * cap.height) / middleHeight : 0);
    addChild(top.get());
    addChild(bottom.get());
    addChild(middle.get());
    return true;
}

void HintRectangle::attachToCard(Card* first, size_t runLength) {
    // A length of 0 would wrap round in the unsigned runLength - 1.
    if (!first || runLength == 0) return;
    const engine::Size card = first->getContentSize();
    // For three cards this is 46 * 2 + card height + 74. Hung from 37 above the first card, the
    // frame ends at -129, which is 37 below the third card's bottom edge at -92.
    auto frame = create(kFanStep * static_cast<float>(runLength - 1) + card.height + 2 * kMargin);
    if (!frame) return;
    frame->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_TOP);
    frame->setPosition(card.width / 2, card.height + kMargin);
    frame->setName(kRunGlowName);
    first->addChild(frame.get());
}

HintRectangle* HintRectangle::getAttached(const Card* card) {
    return card ? dynamic_cast<HintRectangle*>(card->getChildByName(kRunGlowName)) : nullptr;
}
