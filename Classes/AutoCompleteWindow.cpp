#include "AutoCompleteWindow.h"

#include "CardTable.h"
#include "CardTableHUD.h"
#include "FSM.h"

using namespace engine;

namespace {

void startCompletion() {
    // The table may have changed since the offer was made.
    if (CardTable* table = CardTable::getRunning(); table && table->checkAutoComplete())
        table->getFSM()->changeState(FSM_STATE_AUTO_COMPLETE);
    if (CardTableHUD* hud = CardTableHUD::getRunning()) hud->startTiming();
}

void keepTheChoiceOnTheBar() {
    if (CardTableHUD* hud = CardTableHUD::getRunning()) {
        hud->showAndHideButtons({"button_complete"}, {"button_undo"});
        hud->startTiming();
    }
}

}  // namespace

AutoCompleteWindow* AutoCompleteWindow::show() {
    return InGameWindows::addToRunningScene(create());
}

bool AutoCompleteWindow::init() {
    using namespace InGameWindows;
    const float w = getPanelWidth();
    QuestionWindowOptions options;
    options.enterType = ENTER_TYPE_BOTTOM;
    options.finalPos = FINAL_POS_BOTTOM;
    options.panelHeight = PANEL_HEIGHT;
    options.textKey = "instruction_autocomplete";
    // The buttons stand below the text; the text may take what is left above them.
    options.textClearance = 110;
    options.buttons = {
        {.textKey = "button_yes",
         .color = POSITIVE_COLOR,
         .position = {182, 0},
         .belowText = 50,
         .action = startCompletion},
        {.textKey = "button_no",
         .color = NEGATIVE_COLOR,
         .position = {w - 182, 0},
         .belowText = 50,
         .action = keepTheChoiceOnTheBar,
         .resumesGame = true},
    };
    options.backButton = NO;
    options.inGame = true;
    return QuestionWindow::init(options);
}
