/*
 * Builds the two-button notice and ties its life to the game beneath it. Opening reports to
 * GameAuxiliary; resuming reports the close there, while quitting goes through quitGame. Both
 * answers end in onCloseWindow and do nothing once the window is closing.
 */
#include "NoUsefulMovesWindow.h"

#include "ExitWindow.h"
#include "GameAuxiliary.h"

using namespace engine;

NoUsefulMovesWindow* NoUsefulMovesWindow::show() { return InGameWindows::addToRunningScene(create()); }

bool NoUsefulMovesWindow::init() {
    using namespace InGameWindows;
    if (!UIBaseWindow::init(ENTER_TYPE_TOP, FINAL_POS_CENTER)) return false;
    if (!fillPanel(content_.get(), PANEL_HEIGHT)) return false;
    const float w = content_->getContentSize().width, h = PANEL_HEIGHT;

    // The text hangs from near the top edge down to just above the buttons.
    textLabel_ = createText("tip_no_more_moves", w - 60, h - 50 - (90 + 40) - 10);
    resumeButton_ = createButton("button_resume", NEGATIVE_COLOR, 200, 80, Vec2(200, 90),
                                 [this] { resumeButtonCallback(); });
    quitButton_ = createButton("button_quit", POSITIVE_COLOR, 200, 80, Vec2(w - 200, 90),
                               [this] { quitButtonCallback(); });
    if (!textLabel_ || !resumeButton_ || !quitButton_) return false;
    textLabel_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_TOP);
    // The text starts at 280 - 50 = 230 and is 90 high, so it ends at 140, 10 above the button
    // tops at 90 + 40 = 130.
    textLabel_->setPosition(w / 2, h - 50);
    content_->addChild(textLabel_.get());
    content_->addChild(resumeButton_.get());
    content_->addChild(quitButton_.get());

    enableResponseGo2Parent(this);
    GameAuxiliary::onWindowOpenWhileInGame();
    return true;
}

bool NoUsefulMovesWindow::go2Parent() {
    resumeButtonCallback();
    return true;
}

void NoUsefulMovesWindow::resumeButtonCallback() {
    // A second tap, or the back key during the close, must not report the close twice.
    if (isClosing()) return;
    GameAuxiliary::onWindowCloseWhileInGame();
    onCloseWindow();
}

void NoUsefulMovesWindow::quitButtonCallback() {
    if (isClosing()) return;
    InGameWindows::quitGame();
    onCloseWindow();
}
