/// The normal world (type 1): the world scene built at once or in the background.
#pragma once

#include <functional>

#include "BaseWorld.h"

/// A world scene whose pictures and tile map can load off the main thread.
class NormalWorld : public BaseWorld {
public:
    /// Called on the main thread with the complete world and the caller's data.
    using CreateCallback = std::function<void(NormalWorld* world, void* userData)>;

    /// The world loaded now, or null when its id is not in the catalogue.
    static engine::RefPtr<NormalWorld> create(int worldId);
    /// Starts loading the world and calls back once it is complete; nothing is called for an unknown id.
    static void createAsync(int worldId, const CreateCallback& callback, void* userData);

    const char* getDescription() const override { return "NormalWorld"; }

private:
    NormalWorld() = default;
    /// The loading world holds itself here until its completion has run.
    engine::RefPtr<NormalWorld> creationHold_;
    CreateCallback createCallback_;
    void* createUserData_ = nullptr;
};
