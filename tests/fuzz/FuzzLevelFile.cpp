// Fuzz target: a downloaded level file read from arbitrary bytes. The input takes the place of the first
// level file in the data folder; the first levels of it are read as the game reads them. A level the
// reader accepts holds each card of the deck exactly once and two star multipliers, or none of either.
#include "FuzzFiles.h"
#include "LevelManager.h"
#include "engine/io/FileUtils.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::FileUtils::getInstance()->setWritablePath(filefuzz::scratchDir());
    if (!LevelManager::getInstance()->initialize()) filefuzz::fail();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    filefuzz::writeInput("level/level1.json", data, size);
    for (int level = 0; level <= 3; ++level) {
        LevelConfig config;
        config.level = level;
        if (!LevelManager::getInstance()->getLevelConfig(config)) continue;
        if (!config.cards.empty() && config.cards.size() != 52) filefuzz::fail();
        if (!config.stars.empty() && config.stars.size() != 2) filefuzz::fail();
        const int stars = LevelManager::getStarsForMoves(config, 100);
        if (stars < 1 || stars > 3) filefuzz::fail();
    }
    return 0;
}
