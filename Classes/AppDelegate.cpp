#include "AppDelegate.h"

#include "AudioManager.h"
#include "CDNDataManager.h"
#include "GameAuxiliary.h"
#include "GameLeadToEvaluation.h"
#include "GameLoadingScene.h"
#include "GameWindowOpener.h"
#include "GlobalManager.h"
#include "HUDComponents.h"
#include "InAppEventManager.h"
#include "NetworkManager.h"
#include "UILayer.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/FileUtils.h"

namespace {
void reportWake() {
    const int64_t now = GameAuxiliary::getTimeInMilliseconds();
    NetworkManager::getInstance()->postMessage<RidazoredIvu::BIAppWake>({now}, NetworkManager::PRIORITY_HIGH);
    InAppEventManager::sendInAppEvent("BIAppWake", {{"Time", std::to_string(now)}});
}

// A function-local static is built on first use, so the level can be stored before any AppDelegate
// exists. Both static accessors go through this one reference, and it stays 0 until a level is
// set.
unsigned& launchLevel() {
    static unsigned level = 0;
    return level;
}
}  // namespace

AppDelegate::~AppDelegate() { AudioManager::getInstance()->end(); }

AppDelegate::GLContextAttrs AppDelegate::initGLContextAttrs() const { return GLContextAttrs(); }

void AppDelegate::setLaunchLevel(unsigned level) { launchLevel() = level; }
unsigned AppDelegate::getLaunchLevel() { return launchLevel(); }

bool AppDelegate::applicationDidFinishLaunching() {
    auto* director = engine::Director::getInstance();
    // Desktop builds open their window here; on a device the host has made the view already.
    if (viewFactory_ && !viewCreated_) {
        if (!viewFactory_("Zovavezad", engine::Size(640, 960), 1.0f)) {
            engine::log("AppDelegate: the game window could not be opened");
            return false;
        }
        viewCreated_ = true;
    }
    director->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FIXED_WIDTH);
    director->setDisplayStats(false);
    // The managers and the game states open their windows through this.
    GameWindowOpener::install();
    director->setAnimationInterval(1.0f / 60);
    engine::FileUtils::getInstance()->addSearchPath("res");
    auto scene = GameLoadingScene::create();
    if (!scene) return false;
    director->runWithScene(scene.get());
    reportWake();
    GameLeadToEvaluation::getInstance()->markPlaying();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    // The in-game timer stops here and restarts only when the player next moves a card.
    if (auto* hud = dynamic_cast<UILayer*>(GameAuxiliary::getRunningSceneChild("UILayer")))
        if (GameUIHUDUp* up = hud->getGameUIHUDUp()) up->stopTiming();
    engine::Director::getInstance()->stopAnimation();
    AudioManager::getInstance()->pauseAll();
    CDNDataManager::getInstance()->stopWhenAppEnterBackground();
    const int64_t now = GameAuxiliary::getTimeInMilliseconds();
    NetworkManager::getInstance()->postMessage<RidazoredIvu::BIAppSleep>({now},
                                                                         NetworkManager::PRIORITY_NORMAL);
    InAppEventManager::sendInAppEvent("BIAppSleep", {{"Time", std::to_string(now)}});
}

void AppDelegate::applicationWillEnterForeground() {
    auto* director = engine::Director::getInstance();
    director->startAnimation();
    AudioManager::getInstance()->resumeAll();
    // A device that could not sign on at start (no network) tries again each time it comes back.
    if (GlobalManager::getInstance()->isInitialized()) {
        GlobalManager::getInstance()->registerUserWithServer();
        // Streaming stopped in the background; the catalogue check starts it again.
        CDNDataManager::getInstance()->startWhenLogin();
    }
    reportWake();
    GameLeadToEvaluation::getInstance()->markOpenGame();
    director->getEventDispatcher()->dispatchCustomEvent("applicationWillEnterForeground");
}
