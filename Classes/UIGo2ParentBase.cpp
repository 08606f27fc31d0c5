/*
 * Ties a back-key listener to its owner's go2Parent(). The first enable creates and registers it;
 * later calls only switch it on or off, and the destructor unregisters it.
 */
#include "UIGo2ParentBase.h"

#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"

using namespace engine;

void UIGo2ParentBase::enableResponseGo2Parent(Node* node) {
    // Once the listener exists, node is ignored: it keeps the place in the scene graph it was
    // first registered with.
    if (go2ParentListener_) {
        go2ParentListener_->setEnabled(true);
        return;
    }
    if (!ENGINE_CHECK(node, "enableResponseGo2Parent")) return;
    go2ParentListener_ =
        EventListenerCustom::create(EVENT_GO2PARENT, [this](EventCustom* e) { onEventGo2Parent(e); });
    if (!go2ParentListener_) return;
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        go2ParentListener_.get(), node);
}

void UIGo2ParentBase::disableResponseGo2Parent() {
    if (go2ParentListener_) go2ParentListener_->setEnabled(false);
}

UIGo2ParentBase::~UIGo2ParentBase() {
    // The listener calls back into this object; it must not outlive it in the dispatcher.
    if (go2ParentListener_ && go2ParentListener_->isRegistered())
        Director::getInstance()->getEventDispatcher()->removeEventListener(go2ParentListener_.get());
}

void UIGo2ParentBase::onEventGo2Parent(EventCustom* event) {
    // A false answer leaves the event running, so listeners behind this one get their turn.
    if (go2Parent() && event) event->stopPropagation();
}
