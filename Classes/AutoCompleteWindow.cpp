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

AutoCompleteWindow* AutoCompleteWindow::show() { return InGameWindows::addToRunningScene(create()); }

bool AutoCompleteWindow::init() {
    auto options =
        getYesNoOptions("instruction_autocomplete", PANEL_HEIGHT, startCompletion, keepTheChoiceOnTheBar);
    options.buttons[NO].resumesGame = true;
    options.enterType = ENTER_TYPE_BOTTOM;
    options.finalPos = FINAL_POS_BOTTOM;
    options.inGame = true;
    return QuestionWindow::init(options);
}
