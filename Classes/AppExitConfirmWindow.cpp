/*
 * Asks whether to quit the application, with at most one open window per running scene, found by
 * its node name.
 */
#include "AppExitConfirmWindow.h"

#include "GameAuxiliary.h"
#include "engine/app/Director.h"

using namespace engine;

AppExitConfirmWindow* AppExitConfirmWindow::show() {
    // A window already closing can still be found by name, so it is passed over and a new one
    // made.
    if (auto* open = dynamic_cast<AppExitConfirmWindow*>(GameAuxiliary::getRunningSceneChild(NODE_NAME));
        open && !open->isClosing())
        return open;
    return InGameWindows::addToRunningScene(create());
}

bool AppExitConfirmWindow::init() {
    auto options = getYesNoOptions(
        "app_quit_confirm_window_quit_tip", PANEL_HEIGHT, [] { Director::getInstance()->end(); }, nullptr);
    if (!QuestionWindow::init(options)) return false;
    setName(NODE_NAME);
    return true;
}
