/*
 * Lays out a fixed panel of 960 by 644 units from the title at the top down to the back button. A
 * sheet, label or button that can't be created makes init fail, while a picture that can't be
 * loaded is logged and left out. A press of the button runs backButtonCallback, which posts the
 * notification and then starts the close.
 */
#include "NoConnectionWindow.h"

#include "LocaleManager.h"
#include "engine/core/Log.h"
#include "engine/event/NotificationCenter.h"

using namespace engine;

namespace {
void addPicture(Node* parent, const char* file, const Vec2& position) {
    auto picture = Sprite::create(file);
    if (!picture) {
        log("NoConnectionWindow: %s unreadable", file);
        return;
    }
    picture->setPosition(position);
    parent->addChild(picture.get());
}
}  // namespace

bool NoConnectionWindow::init() {
    if (!UIBaseWindow::init(ENTER_TYPE_TOP, FINAL_POS_CENTER)) return false;
    const Size panel(960, 644);
    content_->setContentSize(panel);
    scaleContentForScreen();
    auto sheet = LayerColor::create(Color4B::WHITE, panel.width, panel.height);
    if (!sheet) return false;
    content_->addChild(sheet.get());

    auto* locale = LocaleManager::getInstance();
    TTFConfig font;
    font.fontFilePath = locale->getLocaleFontName();
    font.fontSize = 56;
    titleLabel_ = createCaptionLabel(font, locale->getText("no_connection_window_title"));
    if (!titleLabel_) return false;
    titleLabel_->setTextColor(Color4B::BLACK);
    titleLabel_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_TOP);
    titleLabel_->setPosition(480, 614);
    content_->addChild(titleLabel_.get());

    addPicture(content_.get(), "res/ui/window_network/no_wifi.png", Vec2(480, 404));

    const Vec2 tip(480, 216);
    // The same font record serves all three texts, so the size drops to 38 for the tip and has to
    // be set back to 56 before the button is made.
    font.fontSize = 38;
    tipLabel_ = createCaptionLabel(font, locale->getText("no_connection_window_internet_tip"));
    if (!tipLabel_) return false;
    tipLabel_->setTextColor(Color4B(239, 80, 119, 255));
    tipLabel_->setMaxLineWidth(450);
    tipLabel_->setHorizontalAlignment(TextHAlignment::CENTER);
    tipLabel_->setLineHeight(47);
    tipLabel_->setPosition(tip);
    content_->addChild(tipLabel_.get());
    // The tip wraps at 450, which is 225 to each side of its centre; an offset of 255 puts the
    // middle of the icon 30 units left of the widest line.
    addPicture(content_.get(), "res/ui/window_result_tip_no.png", Vec2(tip.x - 255, tip.y));

    font.fontSize = 56;
    backButton_ = UIComponentButton::create(font, locale->getText("button_back"),
                                            Color4F(Color3B(214, 89, 76)), 200, 80);
    if (!backButton_) return false;
    backButton_->setPosition(480, 88);
    backButton_->setTouchEvent([this] { backButtonCallback(); });
    content_->addChild(backButton_.get());
    return true;
}

void NoConnectionWindow::backButtonCallback() {
    // The notification goes out before the window begins to close.
    NotificationCenter::getInstance()->postNotification(EVENT_NO_NETWORK);
    onCloseWindow();
}
