/*
 * Puts a touch-blocking overlay on the running scene and takes it off again, finding it by name
 * rather than by a stored pointer. The listener made in `init` blocks touches from the start,
 * while `onEnter` hides the dark sheet and shows it after a delay, so a short wait does not flash.
 * The animation is a child of the sheet and appears and disappears with it.
 */
#include "MaskLayer.h"

#include "GameAuxiliary.h"
#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Armature.h"

using namespace engine;

void MaskLayer::show() {
    Scene* scene = Director::getInstance()->getRunningScene();
    // Shows are not counted: after two calls there is still one overlay, and a single `hide`
    // removes it.
    if (!scene || scene->getChildByName(NAME)) return;
    auto layer = create();
    if (!layer) return;
    scene->addChild(layer.get(), Z_ORDER, NAME);
}

void MaskLayer::hide() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (scene) scene->removeChildByName(NAME, true);
}

bool MaskLayer::init() {
    if (!Layer::init()) return false;
    colorLayer_ = LayerColor::create(Color4B(0, 0, 0, 128));
    if (!colorLayer_) return false;
    addChild(colorLayer_.get());
    // A missing animation is only logged, because the overlay can block input without it.
    if (!ArmatureDataManager::getInstance()->addArmatureFile(ANIMATION_FILE))
        log("MaskLayer: wait animation %s unavailable", ANIMATION_FILE);

    touchListener_ = EventListenerTouchOneByOne::create();
    if (!touchListener_) return false;
    touchListener_->setSwallowTouches(true);
    // Returning true claims the touch; with swallowing on, it goes no further to listeners behind
    // the overlay.
    touchListener_->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touchListener_.get(), this);
    enableResponseGo2Parent(this);
    GameAuxiliary::onLayoutChanged(this, [this] { layoutForScreen(); });
    layoutForScreen();
    return true;
}

void MaskLayer::layoutForScreen() {
    // The dark sheet covers the whole visible plane; the mascot keeps to the lower right of the design
    // area, whose origin the sheet's corner may lie left of.
    auto* director = Director::getInstance();
    colorLayer_->setPosition(director->getVisibleOrigin());
    colorLayer_->setContentSize(director->getVisibleSize());
    if (armature_) armature_->setPosition(getArmaturePosition());
}

Vec2 MaskLayer::getArmaturePosition() const {
    // The sheet sits at the visible origin, so that origin is taken off to get a position inside
    // the sheet. With a width of 640 and an origin of (-50, 0), (450, 215) becomes (500, 215).
    return Vec2(getContentSize().width - 190, 215) - Director::getInstance()->getVisibleOrigin();
}

void MaskLayer::onEnter() {
    Layer::onEnter();
    // The layer can enter a scene more than once; the animation is made the first time only.
    if (!armature_) {
        armature_ = Armature::create("tovik");
        if (armature_) {
            armature_->playWithIndex(0);
            armature_->setPosition(getArmaturePosition());
            colorLayer_->addChild(armature_.get());
        }
    }
    colorLayer_->setVisible(false);
    colorLayer_->stopAllActions();
    colorLayer_->runAction(Sequence::create(DelayTime::create(SHOW_DELAY).get(), Show::create().get()).get());
}
