/*
 * Answers small questions about screen and game and offers helpers for layout, windows and
 * directories. The functions keep no state of their own: sizes come from the Director and game
 * layers from the running scene at the moment of the call. The bottom bar's height follows from
 * the screen ratio, and the bar's background is cut to that height.
 */
#include "GameAuxiliary.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "CardTable.h"
#include "CardTableHUD.h"
#include "MapScreen.h"
#include "WindowOpener.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/util/WallClock.h"

namespace GameAuxiliary {

int64_t getTimeInMilliseconds() { return engine::WallClock::nowMilliseconds(); }

// The negated test also catches NaN. A distance of 640 takes 0.309 seconds; anything under about
// 207 is raised to 0.1, and anything over 1280 is held at 0.618.
float getCardMoveDuration(float distance) {
    if (!(distance > 0)) return 0;
    return std::clamp(distance / 1280.f * 0.618f, 0.1f, 0.618f);
}

float getScreenRatio() {
    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    return win.width > 0 ? win.height / win.width : 0;
}

// A 720 by 960 window has ratio 4/3 and gets 114 - 54 = 60. The result is positive only for ratios
// above about 0.63.
float getHUDBottomHeight() {
    const float r = getScreenRatio();
    return r > 0 ? r * 85.5f - 54.f : 0;
}

// The strip is cut as if a backdrop 1280 high were centred on the window, so its lower edge is at
// half the window height plus 640. For 720 by 960 that is 1120, and the strip runs from 1060 to
// 1120. The bar must not be null.
engine::RefPtr<engine::Sprite> layoutHUDBottomBackground(engine::Node* bar, engine::Sprite* background,
                                                         const char* barName) {
    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    const float h = getHUDBottomHeight();
    // The strip of the table's backdrop that lies where the bar stands, so the bar continues the table.
    const engine::Rect strip(0, win.height / 2 + 640 - h, win.width, h);
    engine::RefPtr<engine::Sprite> picture(background);
    if (picture)
        picture->setTextureRect(strip);
    else
        picture = engine::Sprite::create("res/bg/BG_image.png", strip);
    // The bar takes its size before the picture is centred on it. Without a picture it still gets
    // the computed size, so the layout holds.
    bar->setContentSize(picture ? picture->getContentSize() : engine::Size(win.width, h));
    bar->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    bar->setCascadeColorEnabled(true);
    bar->setCascadeOpacityEnabled(true);
    if (!picture) {
        engine::log("%s: background picture unreadable, the bar stays bare", barName);
        return nullptr;
    }
    picture->setPosition(bar->getContentSize().width / 2, bar->getContentSize().height / 2);
    // Only a picture created here is added; one passed in is taken to be in the bar already.
    // Callers should keep the returned picture and pass it next time, or a second one is added.
    if (!background) bar->addChild(picture.get(), -1);
    return picture;
}

void coverVisibleArea(engine::Node* picture) {
    if (!picture) return;
    auto* director = engine::Director::getInstance();
    const engine::Size& win = director->getWinSize();
    const engine::Size visible = director->getVisibleSize();
    const engine::Size& size = picture->getContentSize();
    picture->setPosition(win.width / 2, win.height / 2);
    float scale = 1;
    // The larger ratio wins, so both sides are covered: a picture 720 wide on a visible width of
    // 900 grows by 1.25. A picture without size keeps scale 1.
    if (size.width > 0 && size.height > 0)
        scale = std::max({1.f, visible.width / size.width, visible.height / size.height});
    picture->setScale(scale);
}

// Does not run the layout right away, so the caller does the first one itself. Each call adds
// another listener, so one call per node is enough.
void onLayoutChanged(engine::Node* node, std::function<void()> layout) {
    if (!node || !layout) return;
    auto listener =
        engine::EventListenerCustom::create(engine::Director::EVENT_LAYOUT_CHANGED,
                                            [layout = std::move(layout)](engine::EventCustom*) { layout(); });
    if (listener)
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener.get(), node);
}

engine::Node* getRunningSceneChild(const std::string& name) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? scene->getChildByName(name) : nullptr;
}

// The layers asked about here are looked up by name each time; a missing layer answers as "no".
bool isInGame() {
    MapScreen* map = MapScreen::getRunning();
    return map && !map->getOpenMap();
}

unsigned getCurrentLevel() {
    CardTableHUD* hud = CardTableHUD::getRunning();
    // Clamped before the cast, as a negative level would turn into a huge unsigned number.
    return hud ? static_cast<unsigned>(std::max(0, hud->getLevel())) : 0;
}

unsigned getCurrentLevelScore() {
    CardTableHUD* hud = CardTableHUD::getRunning();
    return hud ? static_cast<unsigned>(std::max(0, hud->getCurrentScore())) : 0;
}

void openNoConnectionWindow() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!ENGINE_CHECK(scene, "openNoConnectionWindow")) return;
    if (auto* opener = WindowOpener::getInstance("openNoConnectionWindow")) opener->openNoConnectionWindow();
}

void onWindowOpenWhileInGame() {
    if (CardTableHUD* hud = CardTableHUD::getRunning()) hud->stopTiming();
    if (CardTable* table = CardTable::getRunning()) table->setSkipAutoHint();
}

// Only the hint is scheduled again; the timer stopped on opening is not restarted here.
void onWindowCloseWhileInGame() {
    if (CardTable* table = CardTable::getRunning()) table->scheduleAutoHint(true);
}

// Makes the last part of the path only: with a missing parent it returns false.
bool createDirectory(const std::string& path) {
    if (path.empty()) return false;
    // The umask would take bits away from 0777, for example leaving 0755 under 022. It belongs to
    // the whole process, so it is put back right after mkdir.
    mode_t old = ::umask(0);
    int rc = ::mkdir(path.c_str(), 0777);
    // Saved at once, because later calls may overwrite errno.
    int err = errno;
    ::umask(old);
    if (rc == 0) return true;
    struct stat st {};
    // An existing directory counts as success, an existing plain file of that name does not.
    return err == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace GameAuxiliary
