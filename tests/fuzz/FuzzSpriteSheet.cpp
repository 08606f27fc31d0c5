// Fuzz target: a property-list sprite sheet read from arbitrary bytes, once over a small picture given by
// the caller and once with the picture it names itself (the shipped sheets name "lock.png", which is there).
// A sheet it refuses adds no frame, and dropping a sheet it took takes all of its frames away again.
#include <string>

#include "FuzzFiles.h"
#include "engine/scene/SpriteFrameCache.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    filefuzz::copyShipped("res/map/worlds/public/mask_2.png", "lock.png");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto* cache = engine::SpriteFrameCache::getInstance();
    const std::string sheet = filefuzz::writeInput("sheet.plist", data, size);
    for (const std::string& texture : {filefuzz::scratchDir() + "lock.png", std::string()}) {
        if (!cache->addSpriteFramesWithFile(sheet, texture)) {
            if (cache->getSpriteFrameCount() != 0) filefuzz::fail();
            continue;
        }
        cache->removeSpriteFramesFromFile(sheet);
        if (cache->getSpriteFrameCount() != 0) filefuzz::fail();
    }
    return 0;
}
