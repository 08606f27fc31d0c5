/// The catalogue of worlds read from "res/map/worlds/worlds.json": each world's scenery resources, its
/// type and the water (stars) each of its four deserts needs. Every count of levels, deserts and worlds
/// takes the world count from here.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "SingletonTemplate.h"
#include "engine/core/Ref.h"

/// One decoration picture of a world.
struct decorate {
    std::string decorateRes;
    int32_t layer = 0;
    float x = 0;
    float y = 0;
};

/// One world of the catalogue.
struct worldData {
    int32_t worldId = 0;
    int32_t worldType = 1;
    std::string worldName;
    std::string worldResourceTmx;
    std::string upBackground;
    std::string middleBackground;
    std::string downBackground;
    std::string greenLand;
    std::vector<int32_t> water;
    std::vector<::decorate> decorate;
};

/// Process-wide world catalogue; main thread only.
class WorldManager : public SingletonTemplate<WorldManager>, public engine::Ref {
public:
    /// Deserts in one world.
    static constexpr int DESERTS_PER_WORLD = 4;
    /// Levels in one world.
    static constexpr int LEVELS_PER_WORLD = 100;

    ~WorldManager() override = default;

    /// Reads and parses the world file; what parse() returns.
    bool initialize();
    /// Fills the catalogue from a JSON text (the file's content); a text that does not parse leaves it
    /// empty. Always true.
    bool parse(const std::string& json);
    /// The world of that id, or null.
    const worldData* getWorldResouce(int worldId) const;
    /// The world's type, 0 when unknown.
    int getWorldType(int worldId) const;
    /// Stars that fill a desert's pool (by global desert number); 0 when its world is unknown.
    int getWater(int desert) const;
    /// The number of worlds N (levels run to 100 N, deserts to 4 N).
    int getWorldCount() const { return static_cast<int>(worlds_.size()); }
    const std::map<unsigned, worldData>& getWorlds() const { return worlds_; }

private:
    friend class SingletonTemplate<WorldManager>;
    WorldManager() = default;

    std::map<unsigned, worldData> worlds_;
};
