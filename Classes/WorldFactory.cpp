/*
 * Builds scenery only after the catalogue confirms the world's type, so an unknown id (type 0)
 * gets none, and the asynchronous path then returns without ever calling back.
 */
#include "WorldFactory.h"

#include "NormalWorld.h"
#include "WorldManager.h"

// Only the normal world (type 1) has scenery.
engine::RefPtr<engine::Node> WorldFactory::createWorld(int worldId) {
    if (WorldManager::getInstance()->getWorldType(worldId) != 1) return nullptr;
    return NormalWorld::create(worldId);
}

void WorldFactory::createWorldAsync(int worldId, const WorldCallback& callback, void* userData) {
    if (WorldManager::getInstance()->getWorldType(worldId) != 1) return;
    NormalWorld::createAsync(
        worldId,
        [callback](NormalWorld* world, void* data) {
            // The callback is held by copy; an empty one is skipped.
            if (callback) callback(world, data);
        },
        userData);
}
