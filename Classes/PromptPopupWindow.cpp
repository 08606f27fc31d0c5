/*
 * Builds a 720 by 220 white panel holding the message and one OK button. A press on OK ends in
 * okButtonCallback, which runs the stored action and then closes the window. A null sheet, label
 * or button makes init fail.
 */
#include "PromptPopupWindow.h"

#include "LocaleManager.h"

using namespace engine;

RefPtr<PromptPopupWindow> PromptPopupWindow::create(const std::string& text, const Vec2& restFractions,
                                                    std::function<void()> onOk) {
    return createRef<PromptPopupWindow>(text, restFractions, std::move(onOk));
}

bool PromptPopupWindow::init(const std::string& text, const Vec2& restFractions, std::function<void()> onOk) {
    if (!UIBaseWindow::init(ENTER_TYPE_TOP, FINAL_POS_CENTER)) return false;
    // Only from here on does getRestPosition use the opener's fractions; until then it gives the
    // default centre, (0.5, 0.5).
    restFractions_ = restFractions;
    onOk_ = std::move(onOk);
    const Size panel(720, 220);
    content_->setContentSize(panel);
    auto sheet = LayerColor::create(Color4B::WHITE, panel.width, panel.height);
    if (!sheet) return false;
    content_->addChild(sheet.get());

    auto* locale = LocaleManager::getInstance();
    TTFConfig font;
    font.fontFilePath = locale->getLocaleFontName();
    font.fontSize = 38;
    textLabel_ = createCaptionLabel(font, text);
    if (!textLabel_) return false;
    textLabel_->setTextColor(Color4B::BLACK);
    textLabel_->setDimensions(650, 110);
    textLabel_->setAlignment(TextHAlignment::LEFT, TextVAlignment::TOP);
    textLabel_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_TOP);
    textLabel_->setPosition(360, 200);
    content_->addChild(textLabel_.get());

    font.fontSize = 56;
    okButton_ =
        UIComponentButton::create(font, locale->getText("button_ok"), Color4F(Color3B(87, 145, 36)), 336, 80);
    if (!okButton_) return false;
    okButton_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_TOP);
    okButton_->setPosition(360, 100);
    // Captures the raw pointer because the window already holds the button, so an owning capture
    // would make a reference cycle.
    okButton_->setTouchEvent([this] { okButtonCallback(); });
    content_->addChild(okButton_.get());
    return true;
}

Vec2 PromptPopupWindow::getRestPosition() const {
    const Size& size = getContentSize();
    return Vec2(size.width * restFractions_.x, size.height * restFractions_.y);
}

void PromptPopupWindow::okButtonCallback() {
    // The action is optional, and calling an empty std::function throws std::bad_function_call.
    if (onOk_) onOk_();
    onCloseWindow();
}
