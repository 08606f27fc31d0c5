/*
 * Turns the requests of the managers and game states into windows on the running scene. Most
 * methods create one window and pass it to addToRunningScene; the purchase mask, the settlement
 * and the no-lives share offer go through their own classes instead. install makes this opener the
 * one in use and fills the hooks through which the map's bottom bar reaches the update check and
 * the rating prompt.
 */
#include "GameWindowOpener.h"

#include "FacebookShareManager.h"
#include "FbShareGameOverWindow.h"
#include "FbShareNoMoeLifes.h"
#include "GameLeadToEvaluation.h"
#include "InAppPurchaseWindow.h"
#include "LifeFullWindow.h"
#include "LifeInsufficientWindow.h"
#include "LifeNotFullWindow.h"
#include "MapUIHUDDown.h"
#include "MaskLayer.h"
#include "NoConnectionWindow.h"
#include "RewardWindow.h"
#include "SettlementWindow.h"
#include "TutorialLayer.h"
#include "UIMapComment.h"
#include "UIPurchaseResultBaseWindow.h"
#include "UpdateManager.h"
#include "UpdateWindow.h"
#include "engine/app/Director.h"
#include "engine/scene/Armature.h"
#include "engine/scene/Scene.h"

namespace {

// Does nothing when no scene is running or the window could not be created, so the openers need no
// checks of their own. Callers pass a temporary reference; afterwards the window lives on through
// its place in the scene.
void addToRunningScene(const engine::RefPtr<engine::Node>& window) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene && window) scene->addChild(window.get());
}

}  // namespace

void GameWindowOpener::openNoConnectionWindow() { addToRunningScene(NoConnectionWindow::create()); }

void GameWindowOpener::openNoLivesWindow() {
    // The day's offer of free lives for a share comes before the plain no-lives window.
    auto* shares = FacebookShareManager::getInstance();
    // Only one of the two windows appears: when the share offer is made, the plain window is left
    // out.
    if (shares->canShareWhenNoLifes()) {
        shares->openShareWindow();
        return;
    }
    addToRunningScene(LifeInsufficientWindow::create());
}

void GameWindowOpener::openLivesFullWindow() { addToRunningScene(LifeFullWindow::create()); }

void GameWindowOpener::openLivesNotFullWindow() { addToRunningScene(LifeNotFullWindow::create()); }

void GameWindowOpener::openRefillConfirmation() { addToRunningScene(UIPurchaseSeedSucWindow::create()); }

void GameWindowOpener::openPurchaseWindow(bool fromMapHud) {
    addToRunningScene(InAppPurchaseWindow::create(fromMapHud));
}

void GameWindowOpener::openPurchaseResult(const std::string& productId, bool granted) {
    if (granted)
        addToRunningScene(UIPurchaseGoldOkWindow::create(productId));
    else
        addToRunningScene(UIPurchaseGoldCancelWindow::create(productId));
}

void GameWindowOpener::showPurchaseMask(bool show) {
    if (show)
        MaskLayer::show();
    else
        MaskLayer::hide();
}

void GameWindowOpener::openShareWindow(int shareType) {
    switch (shareType) {
        // Both hundred-level offers use one window class, which receives the type to tell them
        // apart; the other windows each serve a single type and need no argument.
        case SHARE_TYPE_WIN_100:
        case SHARE_TYPE_WIN_MULTIPLE_100:
            addToRunningScene(FbShareMultipleLevels::create(shareType));
            break;
        case SHARE_TYPE_SCORE_7000:
            addToRunningScene(FbShareExtraordinaryAbility::create());
            break;
        case SHARE_TYPE_FIVE_IN_A_ROW:
            addToRunningScene(FbShareSucFive::create());
            break;
        case SHARE_TYPE_SCORE_6000:
            addToRunningScene(FbShareExcellentGrade::create());
            break;
        case SHARE_TYPE_SCORE_5000:
            addToRunningScene(FbShareShowOne::create());
            break;
        case SHARE_TYPE_NO_LIVES:
            addToRunningScene(FbShareNoMoeLifes::create());
            break;
        default:
            break;  // the green desert's offer is the oasis window itself
    }
}

void GameWindowOpener::openRewardWindow(const RewardData& reward, const std::string& title) {
    addToRunningScene(RewardWindow::createWithReward(reward, title));
}

void GameWindowOpener::openSettlementAfterWin(const LevelResult& result, int water) {
    SettlementWindow::showAfterWin(result, water);
}

void GameWindowOpener::openUpdateWindow() { addToRunningScene(UpdateWindow::create()); }

void GameWindowOpener::install() {
    // A static object, because the base class is given its address and uses it long after this
    // call. Calling install again registers the same object.
    static GameWindowOpener opener;
    WindowOpener::setInstance(&opener);
    // The tutorials' layers are the other presentation the lower parts ask for.
    TutorialLayer::install();
    // Must stay a reference: the assignments below have to reach the hooks the bar itself reads,
    // not a copy.
    MapUIHUDDown::Hooks& hooks = MapUIHUDDown::getHooks();
    hooks.needShowUpdateButton = UpdateManager::needShowUpdateButton;
    hooks.needPopUpdateWindow = UpdateManager::needPopUpdateWindow;
    hooks.showUpdateWindow = UpdateManager::showUpdateWindow;
    hooks.goUpdateNewVersion = UpdateManager::goUpdateNewVersion;
    // Wrapped in a lambda because the check is a member function; the instance is fetched when the
    // bar asks, not at installation.
    hooks.isShowLeadToEvaluationWindow = [] {
        return GameLeadToEvaluation::getInstance()->isShowLeadToEvaluationWindow();
    };
    // The stated return type hands the button over as a plain node, so the bar need not know its
    // class.
    hooks.createRatingButton = []() -> engine::RefPtr<engine::Node> { return UIMapComment::create(); };
}
