#include "NoUsefulMovesWindow.h"

#include "ExitWindow.h"

using namespace engine;

NoUsefulMovesWindow* NoUsefulMovesWindow::show() { return InGameWindows::addToRunningScene(create()); }

bool NoUsefulMovesWindow::init() {
    using namespace InGameWindows;
    const float w = getPanelWidth();
    QuestionWindowOptions options;
    options.panelHeight = PANEL_HEIGHT;
    options.textKey = "tip_no_more_moves";
    // The text hangs from near the top edge down to just above the buttons.
    options.textClearance = 90 + 40 + 10;
    options.buttons = {
        {.textKey = "button_resume", .color = NEGATIVE_COLOR, .position = {200, 90}, .resumesGame = true},
        {.textKey = "button_quit",
         .color = POSITIVE_COLOR,
         .position = {w - 200, 90},
         .action = [] { ExitWindow::quitGame(); }},
    };
    options.backButton = RESUME;
    options.inGame = true;
    return QuestionWindow::init(options);
}
