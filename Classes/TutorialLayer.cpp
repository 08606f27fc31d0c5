#include "TutorialLayer.h"

#include <cmath>

#include "AudioCues.h"
#include "AudioManager.h"
#include "BIActionModel.h"
#include "GameConfigManager.h"
#include "TutorialManager.h"
#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/DrawNode.h"

using namespace engine;

namespace {

constexpr const char* kHand = "res/tutorial/hand.png";
/// Where every picture of a tutorial (masks, hand, mascot, arrows) lives.
constexpr const char* kTutorialPictures = "res/tutorial/";
/// Stencil fragments below this alpha leave the overlay dark: a mask's soft edge still cuts.
constexpr float kHoleAlphaThreshold = 0.05f;

/// The "BIUiAct" report of a step done: the tutorial's action number and the step's number.
void sendTutorialStepBI(int actionId, int step) {
    BIActionModel::sendActionBI(actionId, step, NetworkManager::PRIORITY_HIGH);
}

}  // namespace

TutorialLayer::~TutorialLayer() {
    if (listener_ && listener_->isRegistered())
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    // A tutorial shows rarely and its masks are large: once it has gone, its pictures leave the cache
    // (and the device) and are read again when a tutorial next shows. A picture something else still
    // shows stays.
    removeAllChildren();
    popup_ = nullptr;
    overlay_ = nullptr;
    holes_ = nullptr;
    shade_ = nullptr;
    hand_ = nullptr;
    TextureCache::getInstance()->removeUnusedTexturesIn(kTutorialPictures);
}

void TutorialLayer::install() {
    TutorialScreen::setFactory([] { return RefPtr<Ref>(TutorialLayer::create()); });
}

bool TutorialLayer::init() {
    if (!Layer::init()) return false;
    setName(NAME);
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    setCascadeOpacityEnabled(true);
    const Size& win = Director::getInstance()->getWinSize();
    setContentSize(win);

    holes_ = Node::create();
    overlay_ = ClippingNode::create(holes_.get());
    shade_ = LayerColor::create(Color4B(0, 0, 0, 255), win.width, win.height);
    popup_ = TutorialPopupWindow::create();
    hand_ = Sprite::create(kHand);
    if (!holes_ || !overlay_ || !shade_ || !popup_) return false;
    overlay_->setInverted(true);
    overlay_->setAlphaThreshold(kHoleAlphaThreshold);
    overlay_->setCascadeOpacityEnabled(true);
    shade_->setOpacity(OVERLAY_OPACITY);
    overlay_->addChild(shade_.get());
    addChild(overlay_.get(), 0);

    popup_->setVisible(false);
    addChild(popup_.get(), 1);
    if (hand_) {
        hand_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        hand_->setVisible(false);
        addChild(hand_.get(), 2);
    } else {
        ENGINE_ASSERT_LOG("init", kHand);
    }

    listener_ = EventListenerTouchOneByOne::create();
    if (!listener_) return false;
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(),
                                                                                          this);
    scheduleUpdate();
    return true;
}

void TutorialLayer::onEnter() {
    Layer::onEnter();
    alignToScreen();
}

void TutorialLayer::alignToScreen() {
    Node* parent = getParent();
    if (!parent) return;
    // Steps are laid out in the screen's space, so the layer undoes where and how large its parent is.
    const Vec2 origin = parent->convertToWorldSpace(Vec2::ZERO);
    const Vec2 unit = parent->convertToWorldSpace(Vec2(1, 0)) - origin;
    const float scale = std::sqrt(unit.x * unit.x + unit.y * unit.y);
    setPosition(parent->convertToNodeSpace(Vec2::ZERO));
    setScale(scale > 0 ? 1 / scale : 1);
}

void TutorialLayer::update(float /*dt*/) {
    if (!ending_ && endCondition_ && endCondition_()) onSkipBtnPressed();
}

void TutorialLayer::nextStepHandler() {
    if (ending_) return;
    touchable_.clear();
    tapAnywhere_ = false;
    stopAllActions();
    const float fade = firstStep_ ? 0 : 0.2f;
    runAction(
        Sequence::create(FadeTo::create(fade, 0), CallFunc::create([this] { nextStepPreHandler(); })).get());
}

void TutorialLayer::nextStepPreHandler() {
    popup_->stopAllActions();
    firstStep_ = false;
    if (TutorialManager::getInstance()->popTutorialStep(step_)) {
        runAction(Sequence::create(DelayTime::create(step_.stepDelay),
                                   CallFunc::create([this] { nextStepPostHandler(); }),
                                   FadeTo::create(0.2f, 255))
                      .get());
        return;
    }
    if (playMapAudio_) AudioManager::getInstance()->playBackgroundMusic(AudioCues::MAP_MUSIC, 1.0f);
    endTutorial();
}

void TutorialLayer::nextStepPostHandler() {
    sendTutorialStepBI(actionId_, stepCounter_);
    ++stepCounter_;
    alignToScreen();
    const Vec2 base = TutorialManager::getInstance()->getBasePos();
    addHoles(base);
    placePopup(base);
    showHand(base);
    if (step_.tapAnywhereDelay > 0)
        scheduleOnce([this](float) { tapAnywhere_ = true; }, step_.tapAnywhereDelay, "tapAnywhere");
}

void TutorialLayer::addHoles(const Vec2& base) {
    holes_->removeAllChildren();
    for (const OpenArea& area : step_.openAreas) {
        Rect box;
        if (area.type == OPEN_AREA_TYPE_MASK) {
            // A mask only cuts the overlay where it is not clear: half its pixels cut the same hole.
            TextureCache::getInstance()->addSoftPicture(area.mask);
            auto mask = Sprite::create(area.mask);
            if (!mask) {
                // No hole for this area; a step that waited for a tap inside it takes a tap anywhere.
                ENGINE_ASSERT_LOG("operator()", area.mask);
                if (area.touchable) tapAnywhere_ = true;
                continue;
            }
            mask->setAnchorPoint(area.anchor);
            mask->setPosition(base + area.position * area.factor);
            mask->setScale(area.scale);
            mask->setBlendFunc(BlendFunc{BLEND_ZERO, BLEND_ONE_MINUS_SRC_ALPHA});
            holes_->addChild(mask.get());
            box = mask->getBoundingBox();
        } else if (area.type == OPEN_AREA_TYPE_RECT) {
            auto rect = DrawNode::create();
            if (!rect) {
                ENGINE_ASSERT_LOG("operator()", "DrawNode");
                if (area.touchable) tapAnywhere_ = true;
                continue;
            }
            rect->drawSolidRect(Vec2::ZERO, Vec2(area.size.width, area.size.height), Color4F(0, 0, 0, 1));
            rect->setContentSize(area.size);
            rect->setAnchorPoint(area.anchor);
            rect->setPosition(base + area.position);
            rect->setScale(area.scale);
            rect->setBlendFunc(BlendFunc{BLEND_ZERO, BLEND_ZERO});
            holes_->addChild(rect.get());
            box = rect->getBoundingBox();
        } else {
            continue;
        }
        if (area.touchable) touchable_.push_back(box);
    }
}

void TutorialLayer::placePopup(const Vec2& base) {
    if (step_.kind == 0) {
        popup_->setVisible(false);
        return;
    }
    const Vec2 p = step_.position;
    const float h = step_.height, s = step_.scale;
    Vec2 speaker;
    popup_->setScale(s);
    popup_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    switch (step_.kind) {
        case 1:
            popup_->setPosition(360, s * p.y + s * h / 2);
            speaker = p + Vec2(0, h / 2);
            break;
        case 2:
        case 3:
        case 4:
            popup_->setPosition(360, base.y + s * p.y - s * h / 2);
            speaker = base + p - Vec2(0, h / 2);
            break;
        default: {
            const bool left = GameConfigManager::getInstance()->getHandHabit() == "left";
            popup_->setAnchorPoint(left ? Vec2::ANCHOR_BOTTOM_RIGHT : Vec2::ANCHOR_BOTTOM_LEFT);
            popup_->setPosition(base + p * s - Vec2(0, s * h / 2));
            speaker = popup_->getPosition();
            break;
        }
    }
    popup_->setVisible(true);
    std::function<void()> next;
    if (step_.buttonAction == POPUP_BUTTON_ACTION_NEXT_LEVEL)
        next = [this] { nextLev(); };
    else
        next = [this] { nextStepHandler(); };
    popup_->updateContent(step_.text, speaker, std::move(next), step_);
}

void TutorialLayer::showHand(const Vec2& base) {
    if (!hand_) return;
    hand_->stopAllActions();
    hand_->setVisible(step_.handShown);
    if (!step_.handShown) return;
    hand_->setOpacity(0);
    hand_->setPosition(base + step_.handPosition);
    auto point = Sequence::create(MoveBy::create(0.4f, Vec2(-65, 30)), MoveBy::create(0.4f, Vec2(65, -30)));
    hand_->runAction(
        Sequence::create(DelayTime::create(3.5f), FadeIn::create(0.3f), RepeatForever::create(point.get()))
            .get());
}

bool TutorialLayer::onTouchBegan(Touch* touch, Event* /*event*/) {
    if (ending_) return false;
    if (tapAnywhere_) {
        tapAnywhere_ = false;
        nextStepHandler();
        // The how-to-play tutorial lets that tap reach the settings panel as well.
        return actionId_ != TutorialManager::ACTION_HOW_TO_PLAY;
    }
    const Vec2 at = touch->getLocation();
    for (const Rect& r : touchable_) {
        if (r.containsPoint(at)) {
            nextStepHandler();
            return false;
        }
    }
    return true;
}

void TutorialLayer::nextLev() {
    if (ending_) return;
    endTutorial();
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(EVENT_NEXT_LEVEL);
}

void TutorialLayer::onSkipBtnPressed() {
    if (!ending_) endTutorial();
}

void TutorialLayer::endTutorial() {
    ending_ = true;
    tapAnywhere_ = false;
    touchable_.clear();
    // Gone from the screen at once; out of the scene at the next frame, so that a button or listener
    // of the layer that ended it returns into a living node.
    setVisible(false);
    stopAllActions();
    runAction(RemoveSelf::create().get());
}
