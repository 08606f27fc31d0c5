#include "AppExitConfirmWindow.h"

#include "GameAuxiliary.h"
#include "engine/app/Director.h"

using namespace engine;

AppExitConfirmWindow* AppExitConfirmWindow::show() {
    if (auto* open = dynamic_cast<AppExitConfirmWindow*>(GameAuxiliary::getRunningSceneChild(NODE_NAME));
        open && !open->isClosing())
        return open;
    return InGameWindows::addToRunningScene(create());
}

bool AppExitConfirmWindow::init() {
    using namespace InGameWindows;
    const float w = getPanelWidth();
    QuestionWindowOptions options;
    options.panelHeight = PANEL_HEIGHT;
    options.textKey = "app_quit_confirm_window_quit_tip";
    // The buttons stand below the text; the text may take what is left above them.
    options.textClearance = 110;
    options.buttons = {
        {.textKey = "button_yes",
         .color = POSITIVE_COLOR,
         .position = {182, 0},
         .belowText = 50,
         .action = [] { Director::getInstance()->end(); }},
        {.textKey = "button_no", .color = NEGATIVE_COLOR, .position = {w - 182, 0}, .belowText = 50},
    };
    options.backButton = NO;
    if (!QuestionWindow::init(options)) return false;
    setName(NODE_NAME);
    return true;
}
