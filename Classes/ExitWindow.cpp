#include "ExitWindow.h"

#include "CardTable.h"
#include "CardTableHUD.h"
#include "ConfirmExitWindow.h"
#include "FSM.h"

using namespace engine;

ExitWindow* ExitWindow::show() { return InGameWindows::addToRunningScene(create()); }

bool ExitWindow::init() {
    using namespace InGameWindows;
    const float w = getPanelWidth();
    QuestionWindowOptions options;
    options.panelHeight = PANEL_HEIGHT;
    options.textKey = "instruction_exit";
    // The text hangs from near the top edge down to just above the resume button.
    options.textTop = 46;
    options.textClearance = 194 + 40 + 6;
    options.buttons = {
        {.textKey = "button_resume",
         .color = POSITIVE_COLOR,
         .size = {336, 80},
         .position = {w / 2, 194},
         .resumesGame = true},
        {.textKey = "button_quit",
         .color = NEGATIVE_COLOR,
         .size = {336, 80},
         .position = {w / 2, 90},
         .action = [] { quitGame(); }},
    };
    options.backButton = RESUME;
    options.inGame = true;
    return QuestionWindow::init(options);
}

void ExitWindow::quitGame() {
    if (!InGameWindows::hasGameLayers()) return;
    CardTable* table = CardTable::getRunning();
    if (table->getFSM()->getCurrentState() != FSM_STATE_GAME_LOSE)
        table->getFSM()->changeState(FSM_STATE_GAME_LOSE);
    // A game left before its first move costs nothing and needs no confirmation.
    if (CardTableHUD::getRunning()->getMoveCount() != 0)
        ConfirmExitWindow::show();
    else
        InGameWindows::leaveGameToMap();
}
