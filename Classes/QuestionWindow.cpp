/*
 * Builds question windows from an options record: a white panel, an optional text and a list of
 * buttons, using helpers that also fit texts to a box and lead from the game back to the map. init
 * lays out the panel, then the text, then the buttons, because a button may be placed relative to
 * the text's lower edge. Button taps and go2Parent both end in answer, which runs the chosen
 * button's action and then resumes the game and closes the window if its spec says so.
 */
#include "QuestionWindow.h"

#include <algorithm>

#include "CardTable.h"
#include "CardTableHUD.h"
#include "GameAuxiliary.h"
#include "LocaleManager.h"
#include "MapHUD.h"
#include "MapScreen.h"
#include "engine/core/Log.h"
#include "engine/scene/LayerColor.h"

using namespace engine;

namespace InGameWindows {

TTFConfig getFont() {
    TTFConfig font;
    font.fontFilePath = LocaleManager::getInstance()->getLocaleFontName();
    font.fontSize = FONT_SIZE;
    return font;
}

float getPanelWidth() { return Director::getInstance()->getWinSize().width; }

bool fillPanel(Node* content, float height) {
    if (!ENGINE_CHECK(content, "fillPanel")) return false;
    const float width = getPanelWidth();
    content->setContentSize(Size(width, height));
    auto sheet = LayerColor::create(Color4B::WHITE, width, height);
    if (!sheet) return false;
    content->addChild(sheet.get());
    return true;
}

RefPtr<Label> createText(const std::string& key, float maxWidth, float maxHeight) {
    auto label = createCaptionLabel(getFont(), LocaleManager::getInstance()->getText(key));
    if (!label) return nullptr;
    label->setTextColor(Color4B::BLACK);
    label->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    // Full size when the text fits; otherwise the largest scale at which the text, wrapped to the
    // box's width at that scale, fits the box: fewer, longer lines read better than a tiny block.
    for (float scale = 1.0f; scale > 0.3f; scale -= 0.02f) {
        // The wrap width is in unscaled units: at scale 0.5 a box 600 wide wraps at 1200, which
        // draws 600 wide.
        label->setMaxLineWidth(maxWidth / scale);
        const Size& size = label->getContentSize();
        if (size.width * scale <= maxWidth && size.height * scale <= maxHeight) {
            label->setScale(scale);
            return label;
        }
    }
    // No scale down to about 0.3 fitted, so the last wrapping stays and the height alone sets the
    // scale: 400 high in a box of 100 gives 0.25. A label of zero height skips the division.
    const float height = label->getContentSize().height;
    if (height > 0) label->setScale(std::min(1.0f, maxHeight / height));
    return label;
}

RefPtr<UIComponentButton> createButton(const std::string& key, const Color3B& color, float width,
                                       float height, const Vec2& position, std::function<void()> action) {
    auto button = UIComponentButton::create(getFont(), LocaleManager::getInstance()->getText(key),
                                            Color4F(color), width, height);
    if (!button) return nullptr;
    button->setPosition(position);
    button->setTouchEvent(std::move(action));
    return button;
}

bool hasGameLayers() {
    return CardTable::getRunning() && CardTableHUD::getRunning() && MapScreen::getRunning();
}

// Ends the game before the map's interface and tile map come back. Each layer is tested on its
// own, so an absent one skips only its own step.
void leaveGameToMap() {
    if (CardTable* table = CardTable::getRunning()) table->endGame();
    if (MapHUD* hud = MapHUD::getRunning()) hud->showMapUI();
    if (MapScreen* map = MapScreen::getRunning()) map->openTileMap(true, false, true);
}

}  // namespace InGameWindows

QuestionWindowOptions QuestionWindow::getYesNoOptions(const std::string& textKey, float panelHeight,
                                                      std::function<void()> yes, std::function<void()> no) {
    using namespace InGameWindows;
    const float w = getPanelWidth();
    QuestionWindowOptions options;
    options.panelHeight = panelHeight;
    options.textKey = textKey;
    // The buttons stand below the text; the text may take what is left above them.
    options.textClearance = 110;
    // The y of 0 is a filler that init replaces, since belowText is set. The x values mirror each
    // other: 182 and 538 on a panel 720 wide.
    options.buttons = {
        {.textKey = "button_yes",
         .color = POSITIVE_COLOR,
         .position = {182, 0},
         .belowText = 50,
         .action = yes},
        {.textKey = "button_no",
         .color = NEGATIVE_COLOR,
         .position = {w - 182, 0},
         .belowText = 50,
         .action = no},
    };
    // An index into the list above, so it must keep matching the no button's place there.
    options.backButton = NO;
    return options;
}

RefPtr<QuestionWindow> QuestionWindow::create(const QuestionWindowOptions& options) {
    return createRef<QuestionWindow>(options);
}

bool QuestionWindow::init(const QuestionWindowOptions& options) {
    using namespace InGameWindows;
    options_ = options;
    if (!UIBaseWindow::init(options_.enterType, options_.finalPos)) return false;
    const float h = options_.panelHeight;
    if (!fillPanel(content_.get(), h)) return false;
    const float w = content_->getContentSize().width;

    // Without a text the foot stays at the line where the text would start, and belowText is
    // measured from there.
    float textFoot = h - options_.textTop;
    if (!options_.textKey.empty()) {
        textLabel_ = createText(options_.textKey, w - 60, h - options_.textTop - options_.textClearance);
        if (!textLabel_) return false;
        textLabel_->setTextColor(Color4B(options_.textColor, 255));
        textLabel_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_TOP);
        textLabel_->setPosition(w / 2, h - options_.textTop);
        content_->addChild(textLabel_.get());
        // The bounding box includes the scale createText chose. With h 400, textTop 40 and a text
        // drawn 120 high, the foot is 240, and a belowText of 50 puts the button at y 190.
        textFoot -= textLabel_->getBoundingBox().size.height;
    }

    for (size_t i = 0; i < options_.buttons.size(); ++i) {
        const QuestionButton& spec = options_.buttons[i];
        Vec2 at = spec.position;
        if (spec.belowText) at.y = textFoot - *spec.belowText;
        // The button carries only its index, so options_.buttons must keep its order after init.
        auto button = createButton(spec.textKey, spec.color, spec.size.width, spec.size.height, at,
                                   [this, i] { answer(i); });
        if (!button) return false;
        content_->addChild(button.get());
        buttons_.push_back(button);
    }

    // Checked after the loop because buttons_ is only complete then; an index out of range fails
    // init.
    if (options_.backButton) {
        if (!ENGINE_CHECK(*options_.backButton < buttons_.size(), "QuestionWindow::init back button"))
            return false;
        enableResponseGo2Parent(this);
    }
    // Comes last, when nothing can fail any more, so a failed init never reports an open window.
    if (options_.inGame) GameAuxiliary::onWindowOpenWhileInGame();
    return true;
}

UIComponentButton* QuestionWindow::getButton(size_t index) const {
    return index < buttons_.size() ? buttons_[index].get() : nullptr;
}

// Returns true even when answer ignores the call because the window is closing or hidden.
bool QuestionWindow::go2Parent() {
    if (!options_.backButton) return false;
    answer(*options_.backButton);
    return true;
}

void QuestionWindow::answer(size_t index) {
    if (!ENGINE_CHECK(index < options_.buttons.size(), "QuestionWindow::answer")) return;
    // A second tap while the window closes must not run an action again.
    if (isClosing() || isHidden()) return;
    RefPtr<QuestionWindow> keepAlive(this);  // the action may take the window out of the scene
    // This reference points into the window's own options_, so the reads after the action rely on
    // keepAlive too.
    const QuestionButton& spec = options_.buttons[index];
    if (spec.action) spec.action();
    if (spec.resumesGame) GameAuxiliary::onWindowCloseWhileInGame();
    if (spec.closesWindow) onCloseWindow();
}
