/*
 * Builds the window for one level, with its number, stored stars and two buttons, and carries out
 * the player's choice. init() reads the result, lays out the panel in fixed panel coordinates and
 * lowers the map only once nothing more can fail. Start passes the lives check before the table
 * deals, while back and the back key share one path that restores the map. Both ways out stop the
 * back-key response before closing the window. The map, table and HUD are looked up at each use,
 * and a step whose target is absent is skipped.
 */
#include "MapLevelWindow.h"

#include <cstdio>
#include <new>

#include "CardTable.h"
#include "CardTableHUD.h"
#include "EnergySystemManager.h"
#include "GameAuxiliary.h"
#include "LevelManager.h"
#include "LocaleManager.h"
#include "MapHUD.h"
#include "MapScreen.h"
#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

MapScreen* getMapLayer() { return MapScreen::getRunning(); }

RefPtr<Label> createText(const std::string& text, float size) {
    TTFConfig font;
    font.fontFilePath = LocaleManager::getInstance()->getLocaleFontName();
    font.fontSize = size;
    return createCaptionLabel(font, text);
}

}  // namespace

RefPtr<MapLevelWindow> MapLevelWindow::create(unsigned level) {
    RefPtr<MapLevelWindow> window(new (std::nothrow) MapLevelWindow());
    // A failed init() drops the half-built window here, so callers get either a finished window or
    // null.
    if (!window || !window->init(level)) return nullptr;
    return window;
}

bool MapLevelWindow::init(unsigned level) {
    level_ = level;
    int stars = 0;
    MapScreen* map = getMapLayer();
    // Without a running map no result is read, and the window shows zero stars.
    if (map) {
        map->setClickLev(level);
        LevelResult result;
        result.level = static_cast<int>(level);
        if (LevelManager::getInstance()->getLevelResult(result)) stars = result.stars;
    }
    // The count later indexes a three-entry picture table, so a stored value outside 0 to 3 stops
    // the window before anything is built.
    if (stars < 0 || stars > 3) return false;
    if (!UIBaseWindow::init(ENTER_TYPE_TOP, FINAL_POS_CENTER)) return false;

    const Size& screen = getContentSize();
    // Title scale relative to a 16:9 portrait screen: 1920 / 1080 gives 1, and a squarer 4:3
    // screen gives 0.75.
    const float g = static_cast<float>((screen.height / screen.width) / 1.7777777777777777);
    content_->setContentSize(Size(PANEL_WIDTH, PANEL_HEIGHT));
    scaleContentForScreen();
    auto sheet = LayerColor::create(Color4B::WHITE, PANEL_WIDTH, PANEL_HEIGHT);
    if (!sheet) return false;
    content_->addChild(sheet.get());

    auto* locale = LocaleManager::getInstance();
    auto title = createText(locale->getText("label_level"), 56);
    // Sixteen characters hold the longest 32-bit unsigned number, ten digits and the terminator.
    char number[16];
    std::snprintf(number, sizeof number, "%u", level);
    auto digits = createText(number, 56);
    if (!title || !digits) return false;
    for (Label* label : {title.get(), digits.get()}) {
        label->setAnchorPoint(Vec2::ANCHOR_TOP_LEFT);
        label->setScale(g);
        content_->addChild(label);
    }
    title->setTextColor(Color4B::BLACK);
    digits->setTextColor(Color4B(87, 145, 36, 255));
    const float titleWidth = title->getContentSize().width, numberWidth = digits->getContentSize().width;
    // Centres title, a gap of 10 and digits as one row. With widths 150 and 60 and g = 1, titleX
    // is 370 and numberX 530, so the row ends at 590 and leaves 370 on both sides.
    const float titleX = (PANEL_WIDTH - titleWidth - numberWidth - 10) * 0.5f;
    const float numberX = titleX + g * titleWidth + g * 10;
    title->setPosition(titleX, 641);
    digits->setPosition(numberX, 641);

    if (auto rule = createText("DRAW 1", 32)) {
        rule->setTextColor(Color4B(240, 79, 120, 255));
        rule->setAnchorPoint(Vec2::ANCHOR_TOP_LEFT);
        rule->setPosition(numberX + numberWidth, 641 - title->getContentSize().height);
        content_->addChild(rule.get());
    }

    if (stars == 3) {
        if (auto glow = Sprite::create("res/ui/glow.png")) {
            glow->setPosition(480, 461.5f);
            // Each turn covers a full circle and ends at the angle it began with, so the repeat
            // shows no jump.
            glow->runAction(RepeatForever::create(RotateBy::create(3.5f, -360).get()).get());
            content_->addChild(glow.get());
        }
    }
    static const char* kTrees[3] = {"res/ui/Settle_S_tree.png", "res/ui/Settle_M_tree.png",
                                    "res/ui/Settle_L_tree.png"};
    // One to three stars pick entries 0 to 2 of the table. Zero has no entry and takes the
    // open_tree.png frame, which also stands 26 units higher. A picture that fails to load leaves
    // a gap but does not stop the window.
    RefPtr<Sprite> tree =
        stars > 0 ? Sprite::create(kTrees[stars - 1]) : Sprite::createWithSpriteFrameName("open_tree.png");
    if (tree) {
        tree->setAnchorPoint(Vec2::ANCHOR_MIDDLE_BOTTOM);
        tree->setPosition(480, stars > 0 ? 305 : 331);
        tree->setName("tree");
        content_->addChild(tree.get());
    }
    if (auto view = Sprite::create("res/ui/open_settle_view.png")) {
        view->setAnchorPoint(Vec2::ANCHOR_MIDDLE_BOTTOM);
        view->setPosition(480, 295);
        content_->addChild(view.get());
    }

    TTFConfig font;
    font.fontFilePath = locale->getLocaleFontName();
    font.fontSize = 56;
    startButton_ = UIComponentButton::create(font, locale->getText("button_start"),
                                             Color4F(Color3B(87, 145, 36)), 336, 80);
    backButton_ = UIComponentButton::create(font, locale->getText("button_back"),
                                            Color4F(Color3B(214, 89, 76)), 200, 80);
    if (!startButton_ || !backButton_) return false;
    startButton_->setPosition(480, 180);
    startButton_->setTouchEvent([this] { startButtonCallback(); });
    backButton_->setPosition(480, 76);
    backButton_->setTouchEvent([this] { cancelButtonCallback(); });
    content_->addChild(startButton_.get());
    content_->addChild(backButton_.get());

    // Kept after the last failing return, so a window that could not be built never leaves the map
    // lowered.
    if (map && map->getOpenMap()) map->closeTileMap();
    enableResponseGo2Parent(this);
    return true;
}

void MapLevelWindow::startButtonCallback() {
    // Without a life the lives system has opened its window, and the level waits.
    auto* lives = EnergySystemManager::getInstance();
    if (!lives->judgeEnergyStatus()) return;
    // The life is spent only when a table is there to deal the level; otherwise the window just
    // closes.
    if (auto* table = CardTable::getRunning()) {
        lives->subtractEnergyCount(1);
        table->startGame(static_cast<int>(level_));
    }
    disableResponseGo2Parent();
    onCloseWindow();
}

// The music, the non-immediate raise and the tutorial check are asked for in that order of
// arguments. Ending the game comes after the map starts to open.
void MapLevelWindow::cancelButtonCallback() {
    if (MapScreen* map = getMapLayer()) map->openTileMap(true, false, true);
    if (auto* table = CardTable::getRunning()) table->endGame();
    if (auto* hud = MapHUD::getRunning()) hud->showMapUI();
    disableResponseGo2Parent();
    onCloseWindow();
}

bool MapLevelWindow::go2Parent() {
    // A second back key during closing must not reopen the map and end the game again.
    if (isClosing()) return false;
    cancelButtonCallback();
    return true;
}
