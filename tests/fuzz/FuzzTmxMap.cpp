// Fuzz target: a TMX map read from arbitrary text and built into a map node. A map the parser accepts has
// positive, finite sizes, and every object and property it read is on the node built from it.
#include <cmath>
#include <string>

#include "CustomTMXTiledMap.h"
#include "FuzzFiles.h"

namespace {
bool positive(float v) { return std::isfinite(v) && v > 0; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TMXMapInfo info;
    if (!info.parseXML(std::string(reinterpret_cast<const char*>(data), size))) return 0;
    if (!positive(info.mapSize.width) || !positive(info.mapSize.height) || !positive(info.tileSize.width) ||
        !positive(info.tileSize.height))
        filefuzz::fail();
    auto map = engine::createRef<CustomTMXTiledMap>();
    if (!map || !map->initWithMapInfo(info)) filefuzz::fail();
    if (map->getObjectGroups().size() != info.objectGroups.size() ||
        map->getProperties().size() != info.properties.size())
        filefuzz::fail();
    for (const auto& group : info.objectGroups)
        if (map->getObjectGroup(group.name) == nullptr) filefuzz::fail();
    return 0;
}
