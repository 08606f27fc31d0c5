#include "GlobalManager.h"

#include <new>

#include "AudioManager.h"
#include "CustomShadersManager.h"
#include "GameConfigManager.h"
#include "LevelManager.h"
#include "LocaleManager.h"
#include "NetworkManager.h"
#include "UserInfoManager.h"
#include "WorldManager.h"
#include "engine/core/Log.h"

GlobalManager* GlobalManager::getInstance() {
    static GlobalManager* instance = new (std::nothrow) GlobalManager();
    return instance;
}

namespace {
struct StartupStep {
    const char* name;
    bool (*run)();
};

// In start-up order. The chain in full: message queue, particle presets, account values, game
// settings, content fetch, audio, level catalogue, localised text, card shader, world catalogue,
// the three configuration managers, then sign-on or the user-data download. Each manager joins at
// its own place as it is built.
const StartupStep kSteps[] = {
    {"message queue", [] { return NetworkManager::getInstance()->initialize(); }},
    {"account values", [] { return UserInfoManager::getInstance()->initialize(); }},
    {"game settings", [] { return GameConfigManager::getInstance()->initialize(); }},
    {"audio", [] { return AudioManager::getInstance()->initialize(); }},
    {"level catalogue", [] { return LevelManager::getInstance()->initialize(); }},
    {"localised text", [] { return LocaleManager::getInstance()->initialize(); }},
    {"card shader", [] { return CustomShadersManager::getInstance()->initialize(); }},
    {"world catalogue", [] { return WorldManager::getInstance()->initialize(); }},
};
}  // namespace

bool GlobalManager::initialize() {
    for (const auto& step : kSteps) {
        if (!step.run()) {
            engine::log("GlobalManager: start-up stopped: the %s could not be initialised", step.name);
            return false;
        }
    }
    initialized_ = true;
    return true;
}
