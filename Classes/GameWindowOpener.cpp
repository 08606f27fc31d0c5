#include "GameWindowOpener.h"

#include "GameLeadToEvaluation.h"
#include "LifeFullWindow.h"
#include "LifeInsufficientWindow.h"
#include "LifeNotFullWindow.h"
#include "MapUIHUDDown.h"
#include "NoConnectionWindow.h"
#include "RefillConfirmationWindow.h"
#include "SettlementWindow.h"
#include "TutorialLayer.h"
#include "UIMapComment.h"
#include "UpdateManager.h"
#include "UpdateWindow.h"
#include "engine/app/Director.h"
#include "engine/scene/Scene.h"

namespace {

void addToRunningScene(const engine::RefPtr<engine::Node>& window) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene && window) scene->addChild(window.get());
}

}  // namespace

void GameWindowOpener::openNoConnectionWindow() { addToRunningScene(NoConnectionWindow::create()); }

void GameWindowOpener::openNoLivesWindow() {
    // The share offer for a free life (FacebookShareManager::canShareWhenNoLifes) takes precedence
    // here once sharing is part of the game.
    addToRunningScene(LifeInsufficientWindow::create());
}

void GameWindowOpener::openLivesFullWindow() { addToRunningScene(LifeFullWindow::create()); }

void GameWindowOpener::openLivesNotFullWindow() { addToRunningScene(LifeNotFullWindow::create()); }

void GameWindowOpener::openRefillConfirmation() { addToRunningScene(RefillConfirmationWindow::create()); }

void GameWindowOpener::openSettlementAfterWin(const LevelResult& result, int water) {
    SettlementWindow::showAfterWin(result, water);
}

void GameWindowOpener::openUpdateWindow() { addToRunningScene(UpdateWindow::create()); }

void GameWindowOpener::install() {
    static GameWindowOpener opener;
    WindowOpener::setInstance(&opener);
    // The tutorials' layers are the other presentation the lower parts ask for.
    TutorialLayer::install();
    MapUIHUDDown::Hooks& hooks = MapUIHUDDown::getHooks();
    hooks.needShowUpdateButton = UpdateManager::needShowUpdateButton;
    hooks.needPopUpdateWindow = UpdateManager::needPopUpdateWindow;
    hooks.showUpdateWindow = UpdateManager::showUpdateWindow;
    hooks.goUpdateNewVersion = UpdateManager::goUpdateNewVersion;
    hooks.isShowLeadToEvaluationWindow = [] {
        return GameLeadToEvaluation::getInstance()->isShowLeadToEvaluationWindow();
    };
    hooks.createRatingButton = []() -> engine::RefPtr<engine::Node> { return UIMapComment::create(); };
}
