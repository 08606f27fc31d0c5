/*
 * Builds a one-line text node and plays its whole life as a single action on the running scene.
 * The caller keeps no handle: the scene holds the node until the last action removes it.
 */
#include "PopupMessage.h"

#include "UIComponentButton.h"
#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

RefPtr<PopupMessage> PopupMessage::create(const std::string& text, const TTFConfig& fontConfig) {
    return createRef<PopupMessage>(text, fontConfig);
}

bool PopupMessage::init(const std::string& text, const TTFConfig& fontConfig) {
    if (!Node::init()) return false;
    label_ = createCaptionLabel(fontConfig, text);
    if (!label_) return false;
    label_->setTextColor(Color4B(214, 89, 76, 255));
    label_->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    label_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    label_->setPosition(Vec2::ZERO);
    float maxWidth = Director::getInstance()->getVisibleSize().width * 0.95f;
    float width = label_->getContentSize().width;
    // Long text is shrunk, never enlarged: with a visible width of 1000 the limit is 950, so a
    // 1900-wide label gets scale 0.5.
    if (width > maxWidth) label_->setScale(maxWidth / width);
    addChild(label_.get());
    // The fade runs on this node, while the text is a child, so opacity has to be passed down.
    setCascadeOpacityEnabled(true);
    setLocalZOrder(Z_ORDER);
    return true;
}

void PopupMessage::show(const std::string& text, const TTFConfig& fontConfig) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return;
    auto message = create(text, fontConfig);
    if (!message) return;
    // The centre of the design area, which is the centre of the screen on every shape.
    Size size = Director::getInstance()->getWinSize();
    message->setPosition(size.width / 2, size.height / 2);
    scene->addChild(message.get(), Z_ORDER);
    auto rise = MoveBy::create(0.8f, Vec2(0, 120));
    auto fade = Sequence::create(DelayTime::create(0.4f).get(), FadeOut::create(0.5f).get());
    // Rise (0.8) and fade (0.4 + 0.5) run together, so removal waits for the longer one, 0.9.
    message->runAction(
        Sequence::create(Spawn::create(rise.get(), fade.get()).get(), RemoveSelf::create().get()).get());
}
