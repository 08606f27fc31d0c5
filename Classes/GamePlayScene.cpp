/*
 * Builds the play scene from six layers and handles what happens when it enters and leaves the
 * stage. init creates the layers and adds them in order; onEnter then shows a due update window
 * and starts a level given at launch, finding the map and the table by node name.
 */
#include "GamePlayScene.h"

#include "AppDelegate.h"
#include "AudioManager.h"
#include "BGLayer.h"
#include "CardsLayer.h"
#include "EnergySystemTimerNode.h"
#include "MapLayer.h"
#include "MonitorKeyBackLayer.h"
#include "UILayer.h"
#include "UpdateManager.h"
#include "engine/core/Log.h"

bool GamePlayScene::init() {
    if (!Scene::init()) return false;
    // The order here is the draw order, since the loop adds the children without a depth of their
    // own.
    const std::pair<const char*, engine::RefPtr<engine::Node>> children[] = {
        {"table background", BGLayer::create()},
        {"card table", CardsLayer::create()},
        {"map", MapLayer::create()},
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
    UpdateManager::showUpdateWindowIfDue();
    // A level given at launch starts at once, with the map lowered as the level window would.
    const unsigned level = AppDelegate::getLaunchLevel();
    if (level == 0) return;
    // Cleared before the level starts, so entering the scene again does not start it a second
    // time.
    AppDelegate::setLaunchLevel(0);
    if (auto* map = getChildByName<MapLayer>("MapLayer"); map && map->getOpenMap()) map->closeTileMap();
    if (auto* table = getChildByName<CardsLayer>("CardsLayer")) table->startGame(static_cast<int>(level));
}

void GamePlayScene::onExit() {
    AudioManager::getInstance()->stopAll();
    Scene::onExit();
}
