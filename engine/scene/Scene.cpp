/*
 * Sets up two full-window nodes that take the Director's window size once, in init(), and do not
 * follow later changes here; their middle anchor is ignored for positioning.
 */
#include "engine/scene/Scene.h"

#include "engine/app/Director.h"

namespace engine {

RefPtr<Scene> Scene::create() { return createRef<Scene>(); }
bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

RefPtr<Layer> Layer::create() { return createRef<Layer>(); }
bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

}  // namespace engine
