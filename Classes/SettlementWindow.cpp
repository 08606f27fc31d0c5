/*
 * Shows the result of a finished level and then leads the player back to the map or on to the next
 * level. showAfterWin builds the panel and adds it to the running scene; a button then hides the
 * panel while the window node stays behind to run a timed sequence of actions. In that sequence
 * the water number flies to the map, the drops play, and an oasis window, the next level's window
 * or a prompt may follow. The first growth of the magic tree takes a path of its own, which goes
 * on in nextLev. nextChosen_ carries the chosen button through these steps.
 */
#include "SettlementWindow.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

#include "AudioCues.h"
#include "AudioManager.h"
#include "CardTable.h"
#include "CardTableHUD.h"
#include "DesertChangeOasisWindow.h"
#include "GameAuxiliary.h"
#include "GameConfigManager.h"
#include "LocaleManager.h"
#include "MapHUD.h"
#include "MapLevelWindow.h"
#include "MapScreen.h"
#include "PromptPopupWindow.h"
#include "TutorialManager.h"
#include "WorldManager.h"
#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/LayerColor.h"

using namespace engine;

namespace {

const Color4B kGreen(87, 145, 36, 255);
const Color4B kScorePink(239, 80, 120, 255);
const Color4B kWaterBlue(47, 206, 235, 255);

// May be null. Delayed steps call this again instead of keeping the pointer from the button press,
// because the running map can change in between.
MapScreen* getMap() { return MapScreen::getRunning(); }

RefPtr<Label> createText(const std::string& text, float size) {
    TTFConfig font;
    font.fontFilePath = LocaleManager::getInstance()->getLocaleFontName();
    font.fontSize = size;
    return createCaptionLabel(font, text);
}

// Sixteen bytes are enough for a 32-bit int: the longest, -2147483648, takes eleven characters and
// a terminator.
std::string formatInt(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

// An unreadable picture is logged and gives null. addPictures accepts that, so missing art leaves
// a gap but does not stop the window.
RefPtr<Sprite> addPicture(Node* parent, const char* file, const Vec2& anchor, const Vec2& position) {
    auto picture = Sprite::create(file);
    if (!picture) {
        log("SettlementWindow: %s unreadable", file);
        return nullptr;
    }
    picture->setAnchorPoint(anchor);
    picture->setPosition(position);
    parent->addChild(picture.get());
    return picture;
}

}  // namespace

RefPtr<SettlementWindow> SettlementWindow::create(const LevelResult& result, int water) {
    RefPtr<SettlementWindow> window(new (std::nothrow) SettlementWindow());
    if (!window || !window->init(result, water)) return nullptr;
    return window;
}

// The listener's lambda holds a bare this, so it has to be removed before the window is gone. The
// pointer is null when init failed before registering it.
SettlementWindow::~SettlementWindow() {
    if (nextLevelListener_)
        Director::getInstance()->getEventDispatcher()->removeEventListener(nextLevelListener_.get());
}

// The level, water and stars are stored first because the builders below read them. The listener
// is added after the last step that can fail, so a failed init leaves nothing registered.
bool SettlementWindow::init(const LevelResult& result, int water) {
    if (!ENGINE_CHECK(result.level >= 1, "init")) return false;
    if (!UIBaseWindow::init(ENTER_TYPE_TOP, FINAL_POS_CENTER)) return false;
    level_ = result.level;
    // A replay below the stored stars brings no water, however the loss is counted.
    water_ = std::max(water, 0);
    // The clamp also keeps the index into the four tree pictures in range.
    stars_ = std::clamp(result.stars, 0, 3);

    content_->setContentSize(Size(PANEL_WIDTH, PANEL_HEIGHT));
    scaleContentForScreen();
    auto sheet = LayerColor::create(Color4B::WHITE, PANEL_WIDTH, PANEL_HEIGHT);
    if (!sheet) return false;
    content_->addChild(sheet.get());

    addPictures(stars_);
    if (!addTexts(result) || !addButtons()) return false;

    if (MapScreen* map = getMap()) map->setMapResult(static_cast<unsigned>(level_));
    AudioManager::getInstance()->playAudioEffect(AudioCues::SETTLEMENT, 1.0f);
    nextLevelListener_ = Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        EVENT_NEXT_LEVEL, [this](EventCustom* event) { nextLev(event); });
    enableResponseGo2Parent(this);
    return true;
}

// Expects 0 to 3 stars. Children added first are drawn first, so the glow goes in before the tree
// to lie behind it.
void SettlementWindow::addPictures(int stars) {
    if (stars == 3) {
        glow_ = addPicture(content_.get(), "res/ui/glow.png", Vec2::ANCHOR_MIDDLE, Vec2(480, 538.5f));
        // One full turn takes 3.5 seconds and repeats for as long as the glow exists.
        if (glow_) glow_->runAction(RepeatForever::create(RotateBy::create(3.5f, -360).get()).get());
    }
    // Zero stars and one star share the small tree.
    static const char* kTrees[4] = {"res/ui/Settle_S_tree.png", "res/ui/Settle_S_tree.png",
                                    "res/ui/Settle_M_tree.png", "res/ui/Settle_L_tree.png"};
    tree_ = addPicture(content_.get(), kTrees[stars], Vec2::ANCHOR_MIDDLE_BOTTOM, Vec2(480, 382));
    // The green part is a child of the view, so its position counts from the view's corner and not
    // from the panel's.
    if (auto view = addPicture(content_.get(), "res/ui/open_settle_view.png", Vec2::ANCHOR_MIDDLE_BOTTOM,
                               Vec2(480, 361)))
        addPicture(view.get(), "res/ui/open_settle_view_plusgreen.png", Vec2::ANCHOR_MIDDLE_BOTTOM,
                   Vec2(480, 0));
}

// False when a label cannot be made, which makes init fail. Without water it returns early and
// waterNumLabel_ stays null; createTutorial and prepareFlyingWater test for that.
bool SettlementWindow::addTexts(const LevelResult& result) {
    auto* locale = LocaleManager::getInstance();
    const float k = content_->getScale();
    titleLabel_ = createText(locale->getText("label_level"), 56);
    levelLabel_ = createText(formatInt(level_), 56);
    scoreCaption_ = createText(locale->getText("label_score2"), 33);
    scoreLabel_ = createText(formatInt(result.score), 93);
    if (!titleLabel_ || !levelLabel_ || !scoreCaption_ || !scoreLabel_) return false;

    titleLabel_->setTextColor(Color4B::BLACK);
    levelLabel_->setTextColor(kGreen);
    const float tw = titleLabel_->getContentSize().width, nw = levelLabel_->getContentSize().width;
    const float titleX = (PANEL_WIDTH - tw - nw - 10) / 2;
    titleLabel_->setPosition(titleX, 702);
    // The title is drawn at scale k, so the number must follow its scaled width: with k 0.8 and a
    // title 200 wide it starts 160 + 8 = 168 to the right of titleX.
    levelLabel_->setPosition(titleX + k * tw + k * 10, 702);
    for (Label* label : {titleLabel_.get(), levelLabel_.get()}) {
        label->setAnchorPoint(Vec2::ANCHOR_TOP_LEFT);
        label->setScale(k);
        content_->addChild(label);
    }

    // With water the score moves left to make room for the drops beside it.
    const float scoreX = water_ > 0 ? 380 : 480;
    scoreCaption_->setTextColor(Color4B::BLACK);
    scoreCaption_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_TOP);
    scoreCaption_->setPosition(scoreX, 350);
    scoreLabel_->setTextColor(kScorePink);
    scoreLabel_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_TOP);
    scoreLabel_->setPosition(scoreX, 320);
    content_->addChild(scoreCaption_.get());
    content_->addChild(scoreLabel_.get());
    if (water_ <= 0) return true;

    waterCaption_ = createText(locale->getText("label_water_drop"), 33);
    // The number shows the game's stars; the pool is given only what they add to it.
    waterNumLabel_ = createText(formatInt(result.stars), 93);
    if (!waterCaption_ || !waterNumLabel_) return false;
    waterCaption_->setTextColor(Color4B::BLACK);
    waterCaption_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_TOP);
    waterCaption_->setPosition(580, 350);
    waterNumLabel_->setTextColor(kWaterBlue);
    waterNumLabel_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_TOP);
    waterNumLabel_->setPosition(580, 320);
    content_->addChild(waterCaption_.get());
    content_->addChild(waterNumLabel_.get());
    return true;
}

// Both buttons are required: if either cannot be made, init fails and no window is shown. Their
// callbacks may hold a bare this because the buttons sit inside this window's own content.
bool SettlementWindow::addButtons() {
    auto* locale = LocaleManager::getInstance();
    TTFConfig font;
    font.fontFilePath = locale->getLocaleFontName();
    font.fontSize = 56;
    nextButton_ = UIComponentButton::create(font, locale->getText("button_next"),
                                            Color4F(Color3B(87, 145, 36)), 336, 80);
    backButton_ = UIComponentButton::create(font, locale->getText("button_back"),
                                            Color4F(Color3B(214, 89, 76)), 200, 80);
    if (!nextButton_ || !backButton_) return false;
    nextButton_->setPosition(480, 180);
    nextButton_->setTouchEvent([this] { nextButtonCallback(); });
    backButton_->setPosition(480, 76);
    backButton_->setTouchEvent([this] { cancelButtonCallback(); });
    content_->addChild(nextButton_.get());
    content_->addChild(backButton_.get());
    return true;
}

// The water is passed apart from the result because the two may differ: with 3 stars and water 2
// the panel shows 3 while the map's animation is given 2. The window joins the scene before its
// tutorial is started, as the tip needs a world position. If the window cannot be made, the map is
// not opened from here.
void SettlementWindow::showAfterWin(const LevelResult& result, int water) {
    if (!ENGINE_CHECK(result.level >= 1, "showAfterWin")) return;
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return;
    auto window = create(result, water);
    if (!window) return;
    scene->addChild(window.get());
    window->createTutorial();
    if (MapScreen* map = getMap()) map->openTileMap(false, false, true);
}

bool SettlementWindow::createTutorial() {
    // The water tip points at the water number, so it needs one.
    if (!waterNumLabel_) return false;
    auto* tutorials = TutorialManager::getInstance();
    return tutorials->startTutorial(TutorialManager::KEY_WATER_DRIP, TutorialManager::ACTION_WATER_DRIP, this,
                                    [this, tutorials] {
                                        tutorials->setBasePos(getWaterNumRestWorldPos());
                                        tutorials->loadWaterTipConfig();
                                    });
}

// Moves the panel to its resting place, converts the number's position and moves the panel back.
// All this happens within one call, so no frame shows the jump. waterNumLabel_ must not be null.
Vec2 SettlementWindow::getWaterNumRestWorldPos() const {
    // Where the number stands once the panel has come to rest in the centre; the tip's first step
    // waits longer than the panel's entrance takes.
    const Vec2 now = content_->getPosition();
    content_->setPosition(getRestPosition());
    const Vec2 at = content_->convertToWorldSpace(waterNumLabel_->getPosition());
    content_->setPosition(now);
    return at;
}

// A hidden window is still in the scene running its sequence, so it has to decline touches or it
// would take those meant for the map.
bool SettlementWindow::onTouchBegan(Touch* touch, Event* event) {
    return !isHidden() && UIBaseWindow::onTouchBegan(touch, event);
}

// A world has 100 levels, so three worlds end at level 300.
int SettlementWindow::getLastLevel() const { return 100 * WorldManager::getInstance()->getWorldCount(); }

// Hides the panel but leaves the node in the scene, since the follow-up actions run on it. The
// buttons and go2Parent do nothing once the window is hidden.
void SettlementWindow::hideForMap() {
    disableResponseGo2Parent();
    onHideWindow();
}

// Puts a copy of the water number into the scene, where it stays visible after the panel is
// hidden, and returns the seconds to wait before the drops start, or 0 when nothing will fly. It
// must run before hideForMap, because the copy is placed where the number stands at that moment.
float SettlementWindow::prepareFlyingWater(MapScreen* map) {
    // A second call keeps the copy already made, so two numbers cannot fly.
    if (flyingWaterLabel_) return FLY_LEAD_TIME;
    if (water_ <= 0 || !waterNumLabel_ || !map || !map->getWaterDropPos(waterDropPos_)) return 0;
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return 0;
    auto copy = createText(waterNumLabel_->getString(), 93);
    if (!copy) return 0;
    copy->setTextColor(kWaterBlue);
    copy->setAnchorPoint(Vec2::ANCHOR_MIDDLE_TOP);
    copy->setScale(content_->getScale());
    // Goes from panel to world to scene coordinates so that the copy covers the original exactly;
    // the panel's scale is set on it for the same reason.
    copy->setPosition(
        scene->convertToNodeSpace(content_->convertToWorldSpace(waterNumLabel_->getPosition())));
    copy->setName(FLYING_WATER_NAME);
    scene->addChild(copy.get());
    flyingWaterLabel_ = copy;
    return FLY_LEAD_TIME;
}

// Sends off the copy made by prepareFlyingWater and does nothing without one. The map is asked for
// the drop's position again, since it can have moved since the copy was made.
void SettlementWindow::waterNumFly() {
    if (water_ <= 0 || !flyingWaterLabel_) return;
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return;
    MapScreen* map = getMap();
    ENGINE_CHECK(map, "waterNumFly");
    Vec2 target = waterDropPos_;
    if (map) {
        map->getWaterDropPos(target);
        target = map->getMapNode()->convertToWorldSpace(target);
    }
    // The number aims above the drop and then sinks 100 while fading. For a drop at (300, 600) in
    // the scene, p is (296, 695) and the number vanishes at (296, 595).
    const Vec2 p = scene->convertToNodeSpace(target) + Vec2(-4, 95);
    const Vec2 start = flyingWaterLabel_->getPosition();
    // The curve rises from the start and comes down on p from above; the ease makes it start
    // slowly and gather speed.
    BezierConfig path{start + Vec2(0, 150), p + Vec2(-50, 370), p};
    auto fly =
        Spawn::create(EaseIn::create(BezierTo::create(0.5f, path).get(), 2), ScaleTo::create(0.5f, 0.5f));
    auto sink = Spawn::create(MoveBy::create(0.3f, Vec2(0, -100)), FadeOut::create(0.3f));
    // The actions run on the copy and not on the window, so the flight of 0.8 seconds can finish
    // after the window has removed itself.
    flyingWaterLabel_->runAction(Sequence::create(fly, sink, RemoveSelf::create()).get());
}

// Collects the waiting times first, hides the panel, picks one of three endings and runs it all as
// a single sequence. The check for a hidden window makes a second press harmless.
void SettlementWindow::nextButtonCallback() {
    if (isHidden()) return;
    nextChosen_ = true;
    MapScreen* map = getMap();
    ENGINE_CHECK(map, "nextButtonCallback");
    // The finished game leaves the table now: its cards and bars give way to the map's bars while the
    // water drops and the next level's window opens.
    if (auto* table = CardTable::getRunning()) table->endGame();
    if (auto* hud = MapHUD::getRunning()) hud->showMapUI();
    // The first growth of the tree may start a tutorial, so the way on is left to nextLev instead
    // of the sequence below.
    if (map && map->isFirstMagicTreeDevelop(water_)) {
        createMagicTreeDevelop();
        return;
    }
    // Stays set while the sequence runs; whichever ending is chosen sets it back to false.
    if (map) map->setIsWaterDrop(true);
    const float b = prepareFlyingWater(map);
    const int desert = getDesert();
    const bool green = map && map->isNeedChangeGreensward(static_cast<unsigned>(desert));
    // This call supplies the time the sequence must wait for the drops. The call with true comes
    // later, as a step, once the flying number has had its lead.
    const float a = map && water_ >= 1 ? map->waterDropAnimation(water_, false) : 0;
    hideForMap();

    // Levels count from 1, so a multiple of LEVELS_PER_DESERT is the last level of its desert.
    const bool pageEnd = level_ % LevelManager::LEVELS_PER_DESERT == 0;
    float t = 0;
    // Fetches the turning time into t now, because the delay below is built from it before the
    // sequence runs. The page itself is turned in a later step, whose own time is not used.
    if (pageEnd && map) map->nextPage(t, false, true, water_ < 1);

    const int lastDesert = 4 * WorldManager::getInstance()->getWorldCount();
    enum { ENDING_GREEN, ENDING_NEXT_LEVEL, ENDING_PROMPT } ending;
    // A desert due to turn green comes first, even at its last level. Next comes any level inside
    // a desert, which leads to the following one. At a desert's end the prompt appears if there is
    // no further desert or it is locked: with two worlds lastDesert is 8, so desert 8 gets the
    // last-page text and desert 5 with 6 locked gets the unlock text.
    if (green)
        ending = ENDING_GREEN;
    else if (!pageEnd)
        ending = ENDING_NEXT_LEVEL;
    else if (desert >= lastDesert || LevelManager::getInstance()->isLock(desert + 1))
        ending = ENDING_PROMPT;
    else
        ending = ENDING_NEXT_LEVEL;

    std::vector<RefPtr<FiniteTimeAction>> steps;
    // The steps may hold a bare this because the sequence runs on this window and cannot outlive
    // it.
    steps.push_back(CallFunc::create([this] { waterNumFly(); }));
    steps.push_back(DelayTime::create(b));
    if (water_ > 0)
        steps.push_back(CallFunc::create([this] {
            if (MapScreen* m = getMap()) m->waterDropAnimation(water_, true);
        }));
    steps.push_back(DelayTime::create(a));
    switch (ending) {
        case ENDING_GREEN:
            steps.push_back(CallFunc::create([this] { changeGreen(); }));
            break;
        case ENDING_NEXT_LEVEL:
            steps.push_back(CallFunc::create([this, pageEnd] {
                MapScreen* m = getMap();
                float turn = 0;
                if (m && pageEnd && level_ < getLastLevel()) m->nextPage(turn, true, true, water_ <= 0);
            }));
            // Waits for the page to turn plus a tenth of a second, so the next level's window does
            // not open over a moving map. Inside a desert t is 0 and just the tenth remains.
            steps.push_back(DelayTime::create(t + 0.1f));
            steps.push_back(CallFunc::create([this] {
                if (MapScreen* m = getMap()) m->setIsWaterDrop(false);
                if (level_ < getLastLevel()) openNextLevelWindow();
            }));
            break;
        case ENDING_PROMPT:
            steps.push_back(CallFunc::create([this, desert, lastDesert] {
                if (MapScreen* m = getMap()) m->setIsWaterDrop(false);
                Scene* scene = Director::getInstance()->getRunningScene();
                const bool more = desert < lastDesert;
                // The prompt outlives this window, which removes itself in the next step. Its
                // callback therefore captures nothing and looks up the table and the bars when it
                // runs.
                auto prompt =
                    PromptPopupWindow::create(LocaleManager::getInstance()->getText(
                                                  more ? "label_unlock_not_condition" : "label_last_page"),
                                              more ? Vec2(0.5f, 0.25f) : Vec2(0.5f, 0.5f), [] {
                                                  if (CardTable* table = CardTable::getRunning())
                                                      table->endGame();
                                                  if (MapHUD* hud = MapHUD::getRunning()) hud->showMapUI();
                                              });
                if (scene && prompt) scene->addChild(prompt.get());
            }));
            break;
    }
    // Must stay last: it takes the window out of the scene and so ends the sequence with it.
    steps.push_back(RemoveSelf::create());
    runAction(Sequence::create(steps).get());
}

// Goes back to the map without opening a next level. The sequence resembles that of the next
// button but has a single ending, changeGreen, which shows the oasis window if the desert is due
// for it and otherwise just clears the water flag.
void SettlementWindow::cancelButtonCallback() {
    if (isHidden()) return;
    nextChosen_ = false;
    MapScreen* map = getMap();
    ENGINE_CHECK(map, "cancelButtonCallback");
    const bool firstTree = map && map->isFirstMagicTreeDevelop(water_);
    // The magic-tree tutorial is about to start: the map must not start its level-order tutorial over it.
    const bool checkTutorial =
        !(firstTree && TutorialManager::getInstance()->isTutorialPending(TutorialManager::KEY_MAGIC_TREE));
    if (map) map->openTileMap(true, false, checkTutorial);
    if (auto* table = CardTable::getRunning()) table->endGame();
    if (auto* hud = MapHUD::getRunning()) hud->showMapUI();
    if (firstTree) {
        createMagicTreeDevelop();
        return;
    }

    if (map) map->setIsWaterDrop(true);
    // Same order as for the next button: copy the number while the panel still stands, then hide
    // the panel.
    const float c = prepareFlyingWater(map);
    hideForMap();
    const float e = map ? map->waterDropAnimation(water_, false) : 0;
    std::vector<RefPtr<FiniteTimeAction>> steps;
    steps.push_back(CallFunc::create([this] { waterNumFly(); }));
    steps.push_back(DelayTime::create(c));
    if (water_ > 0)
        steps.push_back(CallFunc::create([this] {
            if (MapScreen* m = getMap()) m->waterDropAnimation(water_, true);
        }));
    steps.push_back(DelayTime::create(e));
    steps.push_back(CallFunc::create([this] { changeGreen(); }));
    steps.push_back(RemoveSelf::create());
    runAction(Sequence::create(steps).get());
}

// Acts like the back button. False means nothing was done because the window is already hidden or
// closing.
bool SettlementWindow::go2Parent() {
    if (isHidden() || isClosing()) return false;
    cancelButtonCallback();
    return true;
}

// Both buttons come here when this win makes the magic tree grow for the first time. Unlike the
// other sequences this one does not end by removing the window, which has to stay to receive
// EVENT_NEXT_LEVEL or to call nextLev itself.
void SettlementWindow::createMagicTreeDevelop() {
    MapScreen* map = getMap();
    ENGINE_CHECK(map, "createMagicTreeDevelop");
    const float a = prepareFlyingWater(map);
    hideForMap();
    treeDeveloping_ = true;
    const float drop = map && water_ > 0 ? map->waterDropAnimation(water_, false) : 0;
    runAction(Sequence::create(CallFunc::create([this] { waterNumFly(); }), DelayTime::create(a),
                               CallFunc::create([this, drop] {
                                   // The tutorial is requested before the drops start, and its
                                   // answer decides who calls nextLev: the event, or the delayed
                                   // call below after the drops have had their time.
                                   auto* hud = MapHUD::getRunning();
                                   const bool tutorial = hud && hud->createMagicTreeTutorial();
                                   MapScreen* m = getMap();
                                   if (m && water_ > 0) m->waterDropAnimation(water_, true);
                                   // No tutorial will raise "EventNextLevel": after the drop the window goes on
                                   // by itself (to the next level, or to the greening the win also earned).
                                   if (!tutorial)
                                       runAction(
                                           Sequence::create(DelayTime::create(drop),
                                                            CallFunc::create([this] { nextLev(nullptr); }))
                                               .get());
                               }))
                  .get());
}

// Reached from the event listener and, with null, from createMagicTreeDevelop, so the event is not
// read. nextLevStarted_ lets one call through, and a window that is not on a running scene ignores
// the event.
void SettlementWindow::nextLev(EventCustom* /*event*/) {
    if (nextLevStarted_ || !isRunning()) return;
    MapScreen* map = getMap();
    // The win that grew the tree may also have been the desert's last missing level: then the oasis
    // window comes first, whichever button was pressed, and leads on from there.
    const bool green =
        treeDeveloping_ && map && map->isNeedChangeGreensward(static_cast<unsigned>(getDesert()));
    // After the back button there is no next level to open, so only a desert due for greening
    // leads on from here.
    if (!nextChosen_ && !green) return;
    nextLevStarted_ = true;
    if (green) {
        runAction(Sequence::create(CallFunc::create([this] { changeGreen(); }), RemoveSelf::create()).get());
        return;
    }
    ENGINE_CHECK(map, "nextLev");
    const bool pageEnd = level_ % LevelManager::LEVELS_PER_DESERT == 0;
    float t = 0;
    // As in nextButtonCallback, the time is fetched before the sequence is built and the page is
    // turned inside it.
    if (pageEnd && map) map->nextPage(t, false, true, false);
    runAction(Sequence::create(CallFunc::create([this, pageEnd] {
                                   MapScreen* m = getMap();
                                   float turn = 0;
                                   if (m && pageEnd && level_ < getLastLevel() &&
                                       !m->nextPage(turn, true, true, false))
                                       onCloseWindow();
                               }),
                               DelayTime::create(t + 0.1f), CallFunc::create([this] {
                                   if (level_ < getLastLevel()) openNextLevelWindow();
                               }),
                               RemoveSelf::create())
                  .get());
}

// Needs a running map. The water flag is cleared before the desert is checked, so it is reset
// whether or not an oasis window follows. That window is given the level and the chosen button.
void SettlementWindow::changeGreen() {
    MapScreen* map = getMap();
    if (!ENGINE_CHECK(map, "changeGreen")) return;
    map->setIsWaterDrop(false);
    const auto desert = static_cast<unsigned>(getDesert());
    if (!map->isNeedChangeGreensward(desert)) return;
    InGameWindows::addToRunningScene(DesertChangeOasisWindow::create(level_, nextChosen_));
}

// Callers check that level_ is below getLastLevel, so level_ + 1 exists: after level 30 the window
// for 31 opens. Without a running scene nothing happens.
void SettlementWindow::openNextLevelWindow() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return;
    if (auto window = MapLevelWindow::create(static_cast<unsigned>(level_ + 1)))
        scene->addChild(window.get());
}
