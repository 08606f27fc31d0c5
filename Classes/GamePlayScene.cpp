#include "GamePlayScene.h"

#include "AppDelegate.h"
#include "AudioManager.h"
#include "BGLayer.h"
#include "CardsLayer.h"
#include "EnergySystemTimerNode.h"
#include "MapLayer.h"
#include "MonitorKeyBackLayer.h"
#include "UILayer.h"
#include "engine/core/Log.h"

namespace {
// Until the map and the HUD exist, their places hold empty nodes of the right
// name, so look-ups by name behave as for a missing layer of that kind.
engine::RefPtr<engine::Node> createPlaceholderLayer(const char* name) {
    auto layer = engine::Layer::create();
    if (layer) layer->setName(name);
    return layer;
}
}  // namespace

bool GamePlayScene::init() {
    if (!Scene::init()) return false;
    const std::pair<const char*, engine::RefPtr<engine::Node>> children[] = {
        {"table background", BGLayer::create()},
        {"card table", CardsLayer::create()},
        {"map", [] { engine::RefPtr<engine::Node> map = MapLayer::create(); return map ? map : createPlaceholderLayer("MapLayer"); }()},
        {"HUD", UILayer::create()},
        {"lives timer", EnergySystemTimerNode::create()},
        {"back-key monitor", MonitorKeyBackLayer::create()},
    };
    for (const auto& [what, node] : children) {
        if (!node) {
            engine::log("GamePlayScene: the %s could not be created", what);
            return false;
        }
        addChild(node.get());
    }
    return true;
}

void GamePlayScene::onEnter() {
    Scene::onEnter();
    // Until the map's level window exists, a level given at launch starts at once.
    const unsigned level = AppDelegate::getLaunchLevel();
    if (level == 0) return;
    AppDelegate::setLaunchLevel(0);
    if (auto* table = getChildByName<CardsLayer>("CardsLayer")) table->startGame(static_cast<int>(level));
}

void GamePlayScene::onExit() {
    AudioManager::getInstance()->stopAll();
    Scene::onExit();
}
