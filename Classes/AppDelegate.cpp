#include "AppDelegate.h"

#include "AudioManager.h"
#include "GameAuxiliary.h"
#include "GameLoadingScene.h"
#include "GameWindowOpener.h"
#include "HUDComponents.h"
#include "NetworkManager.h"
#include "UILayer.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/FileUtils.h"

namespace {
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
    NetworkManager::getInstance()->postMessage<RidazoredIvu::BIAppWake>(
        {GameAuxiliary::getTimeInMilliseconds()}, NetworkManager::PRIORITY_HIGH);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    // The in-game timer stops here and restarts only when the player next moves a card.
    if (auto* hud = dynamic_cast<UILayer*>(GameAuxiliary::getRunningSceneChild("UILayer")))
        if (GameUIHUDUp* up = hud->getGameUIHUDUp()) up->stopTiming();
    engine::Director::getInstance()->stopAnimation();
    AudioManager::getInstance()->pauseAll();
    NetworkManager::getInstance()->postMessage<RidazoredIvu::BIAppSleep>(
        {GameAuxiliary::getTimeInMilliseconds()}, NetworkManager::PRIORITY_NORMAL);
}

void AppDelegate::applicationWillEnterForeground() {
    auto* director = engine::Director::getInstance();
    director->startAnimation();
    AudioManager::getInstance()->resumeAll();
    NetworkManager::getInstance()->postMessage<RidazoredIvu::BIAppWake>(
        {GameAuxiliary::getTimeInMilliseconds()}, NetworkManager::PRIORITY_HIGH);
    director->getEventDispatcher()->dispatchCustomEvent("applicationWillEnterForeground");
}
