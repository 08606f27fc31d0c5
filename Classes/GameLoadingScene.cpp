/*
 * Puts the loading layer into the scene and still reports success when there is none, logging the
 * failure instead.
 */
#include "GameLoadingScene.h"

#include "LoadingLayer.h"
#include "engine/core/Log.h"

bool GameLoadingScene::init() {
    if (!Scene::init()) return false;
    auto layer = LoadingLayer::create();
    if (layer)
        addChild(layer.get());
    else
        engine::log("GameLoadingScene: start-up failed; the game cannot continue");
    return true;
}
