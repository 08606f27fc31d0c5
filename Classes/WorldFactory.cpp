#include "WorldFactory.h"

#include "WorldManager.h"

// Only the normal world (type 1) has scenery; its scene class comes with the world map, so until then
// no world type yields a scene.
engine::RefPtr<engine::Node> WorldFactory::createWorld(int worldId) {
    if (WorldManager::getInstance()->getWorldType(worldId) != 1) return nullptr;
    return nullptr;
}

void WorldFactory::createWorldAsync(int worldId, const WorldCallback& callback, void* userData) {
    (void)callback;
    (void)userData;
    if (WorldManager::getInstance()->getWorldType(worldId) != 1) return;
}
