/*
 * Builds the pause window, together with helpers in InGameWindows for the panel, text, buttons and
 * the way out of a game. The window's init() assembles its content from those helpers and then
 * reports itself to GameAuxiliary. Both answers pass through a closing check before they act, and
 * the back key takes the same path as resume. Giving up goes through quitGame(), which puts the
 * state machine in the loss state before it picks the confirmation or the map.
 */
#include "ExitWindow.h"

#include <algorithm>

#include "CardsLayer.h"
#include "ConfirmExitWindow.h"
#include "GameAuxiliary.h"
#include "LocaleManager.h"
#include "MapLayer.h"
#include "UILayer.h"
#include "engine/core/Log.h"
#include "engine/scene/LayerColor.h"

using namespace engine;

namespace InGameWindows {

namespace {
// Null when the running scene has no such child or the child is of another type, so callers must
// test the result.
UILayer* getHUDLayer() { return dynamic_cast<UILayer*>(GameAuxiliary::getRunningSceneChild("UILayer")); }
MapLayer* getMapLayer() { return dynamic_cast<MapLayer*>(GameAuxiliary::getRunningSceneChild("MapLayer")); }
}  // namespace

TTFConfig getFont() {
    TTFConfig font;
    font.fontFilePath = LocaleManager::getInstance()->getLocaleFontName();
    font.fontSize = FONT_SIZE;
    return font;
}

// Makes the content as wide as the window and lays a white sheet in it. Call it before adding
// other children, so that the sheet lies beneath them.
bool fillPanel(Node* content, float height) {
    if (!ENGINE_CHECK(content, "fillPanel")) return false;
    const float width = Director::getInstance()->getWinSize().width;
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
        // The wrap width grows as the scale falls: a box 600 wide lets lines run to 1200 at scale
        // 0.5, which again cover 600 once scaled.
        label->setMaxLineWidth(maxWidth / scale);
        const Size& size = label->getContentSize();
        if (size.width * scale <= maxWidth && size.height * scale <= maxHeight) {
            label->setScale(scale);
            return label;
        }
    }
    // No scale down to about 0.3 fitted, so the height alone decides now: a text 400 high in a box
    // of 100 gets 0.25. The height test avoids dividing by zero.
    const float height = label->getContentSize().height;
    if (height > 0) label->setScale(std::min(1.0f, maxHeight / height));
    return label;
}

// Returns null when the button cannot be made. The caller still has to add the button to a parent.
RefPtr<UIComponentButton> createButton(const std::string& key, const Color3B& color, float width,
                                       float height, const Vec2& position, std::function<void()> action) {
    auto button = UIComponentButton::create(getFont(), LocaleManager::getInstance()->getText(key),
                                            Color4F(color), width, height);
    if (!button) return nullptr;
    // A caption wider than its button ("Resume" on the narrow pair, longer words in other languages)
    // is scaled down to stay inside it, with a margin on each side.
    if (Label* caption = button->getTextLabel()) {
        const float room = width - 2 * CAPTION_MARGIN;
        const float captionWidth = caption->getContentSize().width;
        // Captions are only ever shrunk: one 400 wide with room for 300 gets 0.75. The test on
        // room keeps a button narrower than its two margins from giving a zero or negative scale.
        if (captionWidth > room && room > 0) caption->setScale(room / captionWidth);
    }
    button->setPosition(position);
    button->setTouchEvent(std::move(action));
    return button;
}

bool hasGameLayers() { return CardsLayer::getRunningCardTable() && getHUDLayer() && getMapLayer(); }

// Each layer is looked up and tested separately, so a missing one does not stop the remaining
// steps. The game ends before the map interface and the map come up.
void leaveGameToMap() {
    if (CardsLayer* table = CardsLayer::getRunningCardTable()) table->endGame();
    if (UILayer* hud = getHUDLayer()) hud->showMapUI();
    if (MapLayer* map = getMapLayer()) map->openTileMap(true, false, true);
}

void quitGame() {
    if (!hasGameLayers()) return;
    CardsLayer* table = CardsLayer::getRunningCardTable();
    // FSM::changeState() does not compare states; it would leave and enter the loss state a second
    // time, so the check is made here.
    if (table->getFSM()->getCurrentState() != FSM_STATE_GAME_LOSE)
        table->getFSM()->changeState(FSM_STATE_GAME_LOSE);
    // A game left before its first move costs nothing and needs no confirmation.
    if (getHUDLayer()->getMoveCount() != 0)
        ConfirmExitWindow::show();
    else
        leaveGameToMap();
}

}  // namespace InGameWindows

ExitWindow* ExitWindow::show() { return InGameWindows::addToRunningScene(create()); }

// Any failed part makes init() return false. The game is told of the window last, so a window that
// failed to build is never reported as open.
bool ExitWindow::init() {
    using namespace InGameWindows;
    if (!UIBaseWindow::init(ENTER_TYPE_TOP, FINAL_POS_CENTER)) return false;
    if (!fillPanel(content_.get(), PANEL_HEIGHT)) return false;
    const float w = content_->getContentSize().width, h = PANEL_HEIGHT;

    resumeButton_ = createButton("button_resume", POSITIVE_COLOR, 336, 80, Vec2(w / 2, 194),
                                 [this] { resumeButtonCallback(); });
    quitButton_ = createButton("button_quit", NEGATIVE_COLOR, 336, 80, Vec2(w / 2, 90),
                               [this] { quitButtonCallback(); });
    // The text hangs from near the top edge down to just above the resume button.
    textLabel_ = createText("instruction_exit", w - 60, h - 46 - (194 + 40) - 6);
    if (!resumeButton_ || !quitButton_ || !textLabel_) return false;
    textLabel_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_TOP);
    textLabel_->setPosition(w / 2, h - 46);
    content_->addChild(textLabel_.get());
    content_->addChild(resumeButton_.get());
    content_->addChild(quitButton_.get());

    enableResponseGo2Parent(this);
    GameAuxiliary::onWindowOpenWhileInGame();
    return true;
}

// Answers true even when the window is already closing and the callback does nothing.
bool ExitWindow::go2Parent() {
    resumeButtonCallback();
    return true;
}

void ExitWindow::resumeButtonCallback() {
    // A second tap or back key during the closing would otherwise report the window closed twice.
    if (isClosing()) return;
    GameAuxiliary::onWindowCloseWhileInGame();
    onCloseWindow();
}

void ExitWindow::quitButtonCallback() {
    if (isClosing()) return;
    // The game is given up first, so a confirmation is opened before this window starts to close.
    // When quitGame() finds a layer missing it does nothing, and the window closes all the same.
    InGameWindows::quitGame();
    onCloseWindow();
}
