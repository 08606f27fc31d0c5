/*
 * Runs a rating button that unfolds a comment window and folds it again. A tap on the button
 * toggles the two states, while the window's close event and the back key can only fold. All three
 * routes end in closeWindow(), and open_ tells them which state holds. The window is created at
 * the first opening and added to the running scene, then reused by later openings.
 */
#include "UIMapComment.h"

#include <algorithm>

#include "AudioCues.h"
#include "AudioManager.h"
#include "LocaleManager.h"
#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/app/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Shared by the growing and shrinking actions, so starting one can stop the other before both
// write the container's scale.
constexpr int kScaleTag = 1;
// Above the bar's other buttons while the dialogue is open.
constexpr int kFrontZOrder = 100;

void playTap() { AudioManager::getInstance()->playAudioEffect(AudioCues::OPEN_CLOSE_TAP, 1.0f); }

}  // namespace

bool UIMapComment::init() {
    if (!Node::init()) return false;
    container_ = Node::create();
    if (!container_) return false;
    // The background is optional: without its picture init() still succeeds, whereas a missing
    // button makes it fail.
    background_ = Sprite::create("res/ui/setting/bg_tpt.png");
    if (background_) container_->addChild(background_.get());
    const LocaleManager* locale = LocaleManager::getInstance();
    button_ =
        TintButton::create("res/ui/icon/rate_us.png", Color3B::WHITE, Color3B::WHITE,
                           TTFConfig{locale->getLocaleFontName(), 29}, locale->getText("button_rateus"));
    if (!button_) return false;
    button_->setName("button_rateus");
    button_->setTouchEvent([this] { onRateTouched(); });
    container_->addChild(button_.get());
    container_->setScale(FOLDED_SCALE);
    addChild(container_.get());
    // Centred on its place, as the bar's other buttons are.
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // The node takes the button's size and the container sits at its middle, with its children at
    // the origin, so scaling happens around the centre.
    const Size size = button_->getContentSize();
    setContentSize(size);
    container_->setPosition(Vec2(size.width / 2, size.height / 2));
    button_->setPosition(Vec2::ZERO);
    if (background_) background_->setPosition(Vec2::ZERO);

    closeListener_ = Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        MapCommentWindow::EVENT_CLOSE, [this](EventCustom*) {
            // A close event that arrives while folded is dropped, without a sound or a second
            // fold.
            if (!open_) return;
            playTap();
            closeWindow();
        });
    return true;
}

void UIMapComment::onExit() {
    if (closeListener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(closeListener_.get());
        closeListener_ = nullptr;
    }
    // The window is a child of the scene, not of this node, so it would stay there unless removed
    // here.
    if (window_) window_->removeFromParent();
    disableResponseGo2Parent();
    Node::onExit();
}

void UIMapComment::onRateTouched() {
    playTap();
    if (open_)
        closeWindow();
    else
        openWindow();
}

void UIMapComment::openWindow() {
    if (!window_) {
        window_ = MapCommentWindow::create();
        Scene* scene = Director::getInstance()->getRunningScene();
        // Without a scene the new window is dropped again, so the next tap starts afresh and open_
        // stays false.
        if (!window_ || !scene) {
            window_ = nullptr;
            return;
        }
        scene->addChild(window_.get());
    }
    // The growing time follows the distance left: from halfway between folded and full scale it is
    // 0.5 * 0.2 = 0.1 s.
    open_ = true;
    setLocalZOrder(kFrontZOrder);
    // Growing from part way takes the part of 0.2 s that is left.
    const float t = std::clamp((1.0f - container_->getScale()) / (1.0f - FOLDED_SCALE) * 0.2f, 0.f, 0.2f);
    container_->stopAllActionsByTag(kScaleTag);
    auto grow = ScaleTo::create(t, 1.0f);
    grow->setTag(kScaleTag);
    container_->runAction(grow.get());
    window_->openWindow();
    enableResponseGo2Parent(this);
}

void UIMapComment::closeWindow() {
    // Cleared before the window is told to close, so a close event raised during that call would
    // be ignored.
    open_ = false;
    container_->stopAllActionsByTag(kScaleTag);
    auto shrink = EaseSineIn::create(ScaleTo::create(0.2f, FOLDED_SCALE).get());
    shrink->setTag(kScaleTag);
    container_->runAction(shrink.get());
    if (window_) window_->closeWindow();
    disableResponseGo2Parent();
}

bool UIMapComment::go2Parent() {
    if (!open_) return false;
    closeWindow();
    return true;
}
