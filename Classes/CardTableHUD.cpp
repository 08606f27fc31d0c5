#include "CardTableHUD.h"

#include "engine/app/Director.h"
#include "engine/scene/Scene.h"

namespace {
// Looked up by name each time: the running scene's layers are never cached.
engine::Node* runningChild(const char* name) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? scene->getChildByName(name) : nullptr;
}
}  // namespace

CardTableHUD* CardTableHUD::getRunning() { return dynamic_cast<CardTableHUD*>(runningChild("UILayer")); }
