/*
 * Offers to finish the game automatically and carries out the answer on the running card table.
 * init builds the panel from the text downwards; each answer restarts the game clock and closes
 * the window, and the back action counts as a no.
 */
#include "AutoCompleteWindow.h"

#include "CardsLayer.h"
#include "ExitWindow.h"
#include "GameAuxiliary.h"

using namespace engine;

AutoCompleteWindow* AutoCompleteWindow::show() { return InGameWindows::addToRunningScene(create()); }

bool AutoCompleteWindow::init() {
    using namespace InGameWindows;
    if (!UIBaseWindow::init(ENTER_TYPE_BOTTOM, FINAL_POS_BOTTOM)) return false;
    if (!fillPanel(content_.get(), PANEL_HEIGHT)) return false;
    const float w = content_->getContentSize().width, h = PANEL_HEIGHT;

    // The buttons stand below the text; the text may take what is left above them.
    textLabel_ = createText("instruction_autocomplete", w - 60, h - 150 - 10);
    if (!textLabel_) return false;
    const float textHeight = textLabel_->getBoundingBox().size.height;
    textLabel_->setPosition(w / 2, h - 50 - textHeight / 2);
    content_->addChild(textLabel_.get());

    // The position follows the measured text: at the tallest allowed text, 270 - 160 = 110, the
    // text ends at height 110 and the buttons sit at 270 - 100 - 110 = 60.
    const float buttonY = h - 100 - textHeight;
    yesButton_ = createButton("button_yes", POSITIVE_COLOR, 200, 80, Vec2(182, buttonY),
                              [this] { yesButtonCallback(); });
    noButton_ = createButton("button_no", NEGATIVE_COLOR, 200, 80, Vec2(w - 182, buttonY),
                             [this] { noButtonCallback(); });
    if (!yesButton_ || !noButton_) return false;
    content_->addChild(yesButton_.get());
    content_->addChild(noButton_.get());

    enableResponseGo2Parent(this);
    GameAuxiliary::onWindowOpenWhileInGame();
    return true;
}

bool AutoCompleteWindow::go2Parent() {
    noButtonCallback();
    return true;
}

void AutoCompleteWindow::yesButtonCallback() {
    // A second tap during the closing animation must not run the answer again.
    if (isClosing()) return;
    // The table may have changed since the offer was made.
    if (CardsLayer* table = CardsLayer::getRunningCardTable(); table && table->checkAutoComplete())
        table->getFSM()->changeState(FSM_STATE_AUTO_COMPLETE);
    if (CardTableHUD* hud = CardsLayer::getHUD()) hud->startTiming();
    onCloseWindow();
}

void AutoCompleteWindow::noButtonCallback() {
    if (isClosing()) return;
    if (CardTableHUD* hud = CardsLayer::getHUD()) {
        // Declining keeps the offer within reach, as the complete button is shown and the undo
        // button hidden.
        hud->showAndHideButtons({"button_complete"}, {"button_undo"});
        hud->startTiming();
    }
    GameAuxiliary::onWindowCloseWhileInGame();
    onCloseWindow();
}
