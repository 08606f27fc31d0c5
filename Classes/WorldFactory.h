/// Turns a world id into the scenery object of that world's type.
#pragma once

#include <functional>

#include "SingletonTemplate.h"
#include "engine/scene/Node.h"

/// Process-wide factory of world scenes; it holds no data.
class WorldFactory : public SingletonTemplate<WorldFactory> {
public:
    /// Called with the finished world scene and the caller's data.
    using WorldCallback = std::function<void(engine::Node* world, void* userData)>;

    /// The world scene of a normal world (type 1), built at once; null for any other type.
    engine::RefPtr<engine::Node> createWorld(int worldId);
    /// Starts building a normal world's scene and calls back when it is complete; nothing for other types.
    void createWorldAsync(int worldId, const WorldCallback& callback, void* userData);

private:
    friend class SingletonTemplate<WorldFactory>;
    WorldFactory() = default;
};
