/*
 * Listens for key releases through the scene graph and turns the back key into a custom event, so
 * whoever handles it needs no link to this layer.
 */
#include "MonitorKeyBackLayer.h"

#include "engine/app/Director.h"
#include "engine/event/EventDispatcher.h"

bool MonitorKeyBackLayer::init() {
    if (!Layer::init()) return false;
    auto listener = engine::EventListenerKeyboard::create();
    // Calls the virtual method, so an override in a subclass gets the keys too.
    listener->onKeyReleased = [this](engine::KeyCode code, engine::Event* e) { onKeyReleased(code, e); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener.get(), this);
    return true;
}

void MonitorKeyBackLayer::onKeyReleased(engine::KeyCode keyCode, engine::Event* /*event*/) {
    if (keyCode != engine::KeyCode::KEY_BACK) return;
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("event_go2parent");
}
