/*
 * Builds a world either in one call or in the background. In the background case nobody else owns
 * the world yet, so it holds a reference to itself until loading ends, then hands itself to the
 * caller's callback.
 */
#include "NormalWorld.h"

#include <cstdint>
#include <new>

using namespace engine;

RefPtr<NormalWorld> NormalWorld::create(int worldId) {
    RefPtr<NormalWorld> world(new (std::nothrow) NormalWorld());
    if (!world || !world->init(worldId) || !world->loadMap()) return nullptr;
    return world;
}

void NormalWorld::createAsync(int worldId, const CreateCallback& callback, void* userData) {
    RefPtr<NormalWorld> world(new (std::nothrow) NormalWorld());
    if (!world) return;
    world->createCallback_ = callback;
    world->createUserData_ = userData;
    world->creationHold_ = world;
    NormalWorld* raw = world.get();
    raw->loadMapAsync(
        worldId,
        [raw](void*) {
            // The hold moves into a local, so the world outlives the callback and is then freed
            // unless the callback kept a reference.
            RefPtr<NormalWorld> keep = std::move(raw->creationHold_);
            CreateCallback done = std::move(raw->createCallback_);
            raw->createCallback_ = nullptr;
            if (done) done(raw, raw->createUserData_);
        },
        reinterpret_cast<void*>(static_cast<intptr_t>(worldId)));
    // An id the catalogue does not know starts nothing, so nothing will ever release the hold.
    if (raw->partsExpected_ == 0) raw->creationHold_ = nullptr;
}
