/*
 * Draws one level's spot on the map and turns a tap on it into opening that level's window. The
 * look comes from the stored level result: a won level shows a green belt, a tree sized by its
 * stars and a dimmed number board, and updateTree brings an existing button to that state with an
 * animation. Touches run through began, moved and ended, sharing tap_ and touchStart_ to tell a
 * tap from a drag. The running map screen supplies the gates (progress, water drop, drag in
 * progress) and is told of drags and opened windows.
 */
#include "MapLevelButton.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "AudioCues.h"
#include "AudioManager.h"
#include "EnergySystemManager.h"
#include "GameAuxiliary.h"
#include "LevelManager.h"
#include "MapScreen.h"
#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"

using namespace engine;

namespace {

// Indexed by stars - 1, so one star gives the small tree and three the large one.
constexpr const char* kPoplarFrames[3] = {"tile_poplar_s.png", "tile_poplar_m.png", "tile_poplar_l.png"};
constexpr uint8_t kWonBoardOpacity = 168;

MapScreen* getMapLayer() { return MapScreen::getRunning(); }

// Each axis is tested on its own, and a move of exactly the threshold still counts as a tap.
bool isDrag(const Vec2& from, const Vec2& to) {
    return std::fabs(to.x - from.x) > MapScreen::DRAG_THRESHOLD ||
           std::fabs(to.y - from.y) > MapScreen::DRAG_THRESHOLD;
}

}  // namespace

// Returns null when allocation or init fails, for instance when a sprite frame is missing.
RefPtr<MapLevelButton> MapLevelButton::create(int level) {
    RefPtr<MapLevelButton> button(new (std::nothrow) MapLevelButton());
    if (!button || !button->init(level)) return nullptr;
    return button;
}

bool MapLevelButton::init(int level) {
    if (!Node::init()) return false;
    level_ = level;
    // The level is the lookup key and must be set before the query fills in the rest.
    LevelResult result;
    result.level = level;
    const bool hasResult = LevelManager::getInstance()->getLevelResult(result);
    won_ = hasResult && result.win;

    belt_ = Sprite::createWithSpriteFrameName("tile_greenbelt.png");
    poplar_ = Sprite::createWithSpriteFrameName(kPoplarFrames[0]);
    const char* boardFrame = level <= 99 ? "2number.png" : level <= 999 ? "3number.png" : "4number.png";
    numberBoard_ = Sprite::createWithSpriteFrameName(boardFrame);
    if (!belt_ || !poplar_ || !numberBoard_) return false;

    belt_->setPosition(45, 45);
    belt_->setVisible(false);
    addChild(belt_.get());
    setContentSize(belt_->getContentSize());
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // The tree, the number board and their pops stay within half a button around it: a button off the
    // screen (most of a world's hundred) costs nothing to draw.
    setCullBounds(Rect(-45, -45, 180, 180));

    // The foot of the tree is its anchor, so the vertical scaling in updateTree makes it grow up
    // from the ground.
    poplar_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_BOTTOM);
    poplar_->setPosition(45, 0);
    poplar_->setVisible(false);
    addChild(poplar_.get());

    numberBoard_->setAnchorPoint(Vec2::ANCHOR_BOTTOM_RIGHT);
    numberBoard_->setPosition(90, 0);
    numberBoard_->setOpacity(255);
    addChild(numberBoard_.get());

    if (won_) {
        belt_->setVisible(true);
        showPoplar(result.stars);
        numberBoard_->setOpacity(kWonBoardOpacity);
    }

    // The number is drawn in two parts, small hundreds and larger last two digits: 1234 becomes
    // "12" and "34", 205 becomes "2" and "05". The zero padding keeps 205 from reading as "2" and
    // "5"; levels below 10 show a single digit.
    char text[16];
    if (level >= 100) {
        std::snprintf(text, sizeof text, "%d", level / 100);
        if (auto hundreds = numberChangeToImage(text, Color3B(138, 96, 15))) {
            hundreds->setScale(0.3f);
            hundreds->setPosition(level / 100 > 9 ? Vec2(11, 16) : Vec2(12, 16));
            numberBoard_->addChild(hundreds.get());
        }
    }
    std::snprintf(text, sizeof text, level > 9 ? "%02d" : "%d", level % 100);
    if (auto digits = numberChangeToImage(text, Color3B(109, 114, 0))) {
        digits->setScale(0.5f);
        const Vec2 place = level >= 1000  ? Vec2(35, 22)
                           : level >= 100 ? Vec2(30, 22)
                           : level >= 10  ? Vec2(18, 21)
                                          : Vec2(22, 21);
        digits->setPosition(place);
        numberBoard_->addChild(digits.get());
    }

    listener_ = EventListenerTouchOneByOne::create();
    // The callbacks hold a bare this, so the listener must not fire after the button is gone.
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(),
                                                                                          this);
    return true;
}

// Any star count outside 1 to 3 leaves the tree as it was and returns false, which also keeps the
// array index in range.
bool MapLevelButton::showPoplar(int stars) {
    if (stars < 1 || stars > 3) return false;
    poplar_->setSpriteFrame(kPoplarFrames[stars - 1]);
    poplar_->setVisible(true);
    return true;
}

// The first digit is the root and the later ones are its children, so the caller scales and moves
// the whole row through one sprite. Empty text or a missing digit frame gives null.
RefPtr<Sprite> MapLevelButton::numberChangeToImage(const std::string& text, const Color3B& color) {
    RefPtr<Sprite> first;
    for (size_t i = 0; i < text.size(); ++i) {
        auto digit = Sprite::createWithSpriteFrameName(std::string("number_") + text[i] + ".png");
        if (!digit) return nullptr;
        digit->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
        digit->setColor(color);
        if (!first) {
            first = digit;
            continue;
        }
        const Size size = first->getContentSize();
        // Steps are measured from the first digit's left edge: with a width of 40, the second
        // digit starts at 48.
        digit->setPosition((size.width + 8) * static_cast<float>(i), size.height / 2);
        first->addChild(digit.get());
    }
    // This centres the first digit, not the row; later digits extend to the right of the position
    // the caller sets.
    if (first) first->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return first;
}

void MapLevelButton::updateTree() {
    LevelResult result;
    result.level = level_;
    // Without a stored win the button stays untouched.
    if (!LevelManager::getInstance()->getLevelResult(result) || !result.win) return;
    belt_->setVisible(true);
    if (showPoplar(result.stars)) {
        poplar_->setScale(1, 0);
        poplar_->runAction(ScaleTo::create(0.4f, 1, 1).get());
    }
    belt_->setOpacity(0);
    belt_->runAction(FadeIn::create(0.3f).get());
    numberBoard_->setOpacity(kWonBoardOpacity);
    won_ = true;
}

void MapLevelButton::setSelected() {
    if (selection_ == SELECTION_ON) return;
    selection_ = SELECTION_ON;
    numberBoard_->stopAllActions();
    numberBoard_->runAction(ScaleTo::create(0.02f, 1.3f).get());
}

void MapLevelButton::setNoSelected() {
    if (selection_ == SELECTION_OFF) return;
    selection_ = SELECTION_OFF;
    numberBoard_->runAction(ScaleTo::create(0.01f, 1).get());
}

bool MapLevelButton::isInside(Touch* touch) const {
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    const Size& size = getContentSize();
    return p.x >= 0 && p.y >= 0 && p.x <= size.width && p.y <= size.height;
}

// Returning false leaves the touch unclaimed, so the other touch handlers run only for a touch
// that began on this button while its desert was open.
bool MapLevelButton::onTouchBegan(Touch* touch, Event*) {
    // A lowered map hides its tile map; its buttons must not answer touches meant for the card table.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    tap_ = true;
    touchStart_ = touch->getLocation();
    if (MapScreen* map = getMapLayer()) {
        map->setOpenLevWindow(false);
        const unsigned desert = static_cast<unsigned>(LevelManager::getIndexByCurrentLevel(level_));
        // A desert beyond the progress page is still locked; with progress 2, buttons of desert 3
        // refuse the touch.
        if (map->getCurProgress() < desert || map->getIsWaterDrop() || map->getTouchState()) return false;
    }
    if (!isInside(touch)) return false;
    setSelected();
    return true;
}

void MapLevelButton::onTouchMoved(Touch* touch, Event*) {
    if (MapScreen* map = getMapLayer()) map->setTouchState(true);
    // Once cleared, tap_ stays false for this touch, so dragging away and back to the start does
    // not open the level.
    if (isDrag(touchStart_, touch->getLocation())) tap_ = false;
    if (!isInside(touch)) setNoSelected();
}

void MapLevelButton::onTouchEnded(Touch* touch, Event*) {
    MapScreen* map = getMapLayer();
    if (map) map->setTouchState(false);
    setNoSelected();
    if (isDrag(touchStart_, touch->getLocation()) || !tap_) {
        tap_ = false;
        touchStart_ = Vec2(-1, -1);
        return;
    }
    if (map && isInside(touch) && map->getOpenMap()) {
        AudioManager::getInstance()->playAudioEffect(AudioCues::OPEN_CLOSE_TAP, 1.0f);
        // The strip snaps to its page first, so a slight shift during the tap does not remain
        // behind the window.
        map->setCurPagePos();
        map->startMapWindow(static_cast<unsigned>(level_));
        map->setOpenLevWindow(true);
    }
    // Without a life left the lives window opens over the level window.
    EnergySystemManager::getInstance()->judgeEnergyStatus();
}

void MapLevelButton::onTouchCancelled(Touch*, Event*) {
    MapScreen* map = getMapLayer();
    if (!ENGINE_CHECK(map, "onTouchCancelled")) return;
    map->setTouchState(false);
    tap_ = true;
}
