#include "AppExitConfirmWindow.h"

#include "ExitWindow.h"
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
    if (!UIBaseWindow::init(ENTER_TYPE_TOP, FINAL_POS_CENTER)) return false;
    setName(NODE_NAME);
    if (!fillPanel(content_.get(), PANEL_HEIGHT)) return false;
    const float w = content_->getContentSize().width, h = PANEL_HEIGHT;

    textLabel_ = createText("app_quit_confirm_window_quit_tip", w - 60, h - 150 - 10);
    if (!textLabel_) return false;
    const float textHeight = textLabel_->getBoundingBox().size.height;
    textLabel_->setPosition(w / 2, h - 50 - textHeight / 2);
    content_->addChild(textLabel_.get());

    const float buttonY = h - 100 - textHeight;
    yesButton_ = createButton("button_yes", POSITIVE_COLOR, 200, 80, Vec2(182, buttonY),
                              [this] { yesButtonCallback(); });
    noButton_ = createButton("button_no", NEGATIVE_COLOR, 200, 80, Vec2(w - 182, buttonY),
                             [this] { noButtonCallback(); });
    if (!yesButton_ || !noButton_) return false;
    content_->addChild(yesButton_.get());
    content_->addChild(noButton_.get());

    enableResponseGo2Parent(this);
    return true;
}

bool AppExitConfirmWindow::go2Parent() {
    noButtonCallback();
    return true;
}

void AppExitConfirmWindow::yesButtonCallback() {
    if (isClosing()) return;
    Director::getInstance()->end();
    onCloseWindow();
}

void AppExitConfirmWindow::noButtonCallback() {
    if (isClosing()) return;
    onCloseWindow();
}
