/*
 * Shows the level map as a horizontal strip of pages, four to a world, and moves between them by
 * swipe, by unlocking or by a direct jump. Only the current world and its neighbours are meant to
 * be on the strip; crossing a world's edge loads one on the far side and takes another apart, one
 * queued job at a time. curPage_ and curWorld_ say where the player is, progress_ is the last page
 * without a lock, and preWorld_ lags behind curWorld_ until a move has come to rest. Around a card
 * game the same worlds sink and rise again, and openMap_ tells which state holds.
 */
#include "MapLayer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>

#include "AppExitConfirmWindow.h"
#include "AudioCues.h"
#include "AudioManager.h"
#include "CardTable.h"
#include "GameAuxiliary.h"
#include "LevelManager.h"
#include "LocaleManager.h"
#include "MapLevelWindow.h"
#include "Pile.h"
#include "PopupMessage.h"
#include "UpdateManager.h"
#include "WorldFactory.h"
#include "WorldManager.h"
#include "engine/action/Actions.h"
#include "engine/action/Animate.h"
#include "engine/action/Ease.h"
#include "engine/app/AsyncTaskPool.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;

namespace {

constexpr const char* kPublicSheet = "res/map/worlds/public/worlds_public_tex.plist";
constexpr const char* kLockSheet = "res/map/worlds/public/lock.plist";
constexpr const char* kLockMaskFile = "res/map/worlds/public/lock_mask.png";
constexpr const char* kWaterDropSheet = "res/ui/waterDrop.plist";
constexpr const char* kBaseDesertFile = "res/map/worlds/public/base_desert.png";
/// The table's own backdrop.
constexpr const char* kCoverFile = "res/bg/BG_image.png";
constexpr const char* kCloudFrames[4] = {"cloud_01.png", "cloud_02.png", "cloud_03.png", "cloud_04.png"};
// Frames the map keeps alive for its whole life, so they stay in the caches across world switches.
constexpr const char* kPreloadedFrames[] = {
    "number_0.png",
    "number_1.png",
    "number_2.png",
    "number_3.png",
    "number_4.png",
    "number_5.png",
    "number_6.png",
    "number_7.png",
    "number_8.png",
    "number_9.png",
    "2number.png",
    "3number.png",
    "4number.png",
    "ripple_up.png",
    "ripple_back.png",
    "pool_number_board.png",
    "tile_poplar_l.png",
    "tile_poplar_m.png",
    "tile_poplar_s.png",
    "big_poplar_L.png",
    "big_poplar_M.png",
    "big_poplar_S.png",
    "tile_greenbelt.png",
    "big_poplor_earth.png",
    "big_poplor_earth_growed.png",
    "open_tree.png",
    "cloud_01.png",
    "cloud_02.png",
    "cloud_03.png",
    "cloud_04.png",
};
// createLockLayer() gives the parts these tags and playUnlockAnimation() finds them again by tag,
// so the two must agree.
constexpr int kLockRodTag = 1, kLockShackleTag = 2, kLockLabelTag = 3;
// Both lie above the strip, which is added at the default order, and the drop passes in front of
// the clouds.
constexpr int kWaterDropZ = 20, kCloudZ = 10;

/// The map's touch area: the 630 units of map above its bottom.
bool isInRect(const Vec2& p, float x0, float x1, float y0, float y1) {
    // The callers supply the bounds, and points on the edges count as inside.
    return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
}

}  // namespace

MapLayer::~MapLayer() {
    // The callback captures this layer, so the dispatcher must not keep it once the layer is gone.
    if (userInfoListener_)
        Director::getInstance()->getEventDispatcher()->removeEventListener(userInfoListener_.get());
}

unsigned MapLayer::getPageCount() const {
    return static_cast<unsigned>(4 * WorldManager::getInstance()->getWorldCount());
}

MapHUD* MapLayer::getHUD() const { return MapHUD::getRunning(); }

// Worlds are tagged with their id in addWorld(). The result is null for a world that is not
// loaded, which is normal beyond either end of the strip and while an asynchronous load is under
// way.
BaseWorld* MapLayer::getWorld(int worldId) const {
    return container_ ? dynamic_cast<BaseWorld*>(container_->getChildByTag(worldId)) : nullptr;
}

// A page holds 25 levels: level 25 gives page 1 and level 26 gives page 2. If the page after that
// is already unlocked it counts too, so level 25 with desert 2 open gives 2. The page count is
// tested first, so no desert beyond the last is looked up.
unsigned MapLayer::computeProgress() const {
    auto* levels = LevelManager::getInstance();
    const int m = levels->getPlayedMaxLevel();
    unsigned progress = static_cast<unsigned>((m - 1) / 25 + 1);
    if (progress < getPageCount() && !levels->isLock(static_cast<int>(progress) + 1)) ++progress;
    return progress;
}

bool MapLayer::init() {
    if (!Layer::init()) return false;
    touchEnabled_ = true;
    waterDrop_ = touchState_ = openLevWindow_ = false;
    clickLev_ = 0;
    moved_ = resisting_ = dragged_ = false;
    const int worldCount = WorldManager::getInstance()->getWorldCount();
    if (worldCount <= 0) return false;

    auto* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(kPublicSheet);
    frames->addSpriteFramesWithFile(kLockSheet);
    frames->addSpriteFramesWithFile(kWaterDropSheet);
    for (const char* name : kPreloadedFrames)
        if (auto sprite = Sprite::createWithSpriteFrameName(name)) preloaded_.push_back(sprite);
    if (auto sprite = Sprite::create(kBaseDesertFile)) preloaded_.push_back(sprite);

    measureScreen();
    openMap_ = true;
    maxX_ = 630;
    // The limits for dragging the strip. At the lower one the strip's right end stands at x 90, at
    // the upper one its left end stands at 630, so it cannot be pulled out of sight.
    minX_ = -PAGE_WIDTH * static_cast<float>(4 * worldCount) + 90;

    auto* levels = LevelManager::getInstance();
    const int m = levels->getPlayedMaxLevel();
    // Level 100 is still on page 4 of world 1; level 101 starts page 5 in world 2.
    curPage_ = static_cast<unsigned>((m - 1) / 25 + 1);
    progress_ = computeProgress();
    curWorld_ = static_cast<unsigned>((m - 1) / 100 + 1);
    // A desert won through shows the next page, even while that one is still locked.
    if (curPage_ < getPageCount() && levels->isGreen(static_cast<int>(curPage_))) {
        ++curPage_;
        // Dividing m itself moves a finished world on: at level 100 the page becomes 5 and the
        // world 2, where the formula above gives 1.
        curWorld_ = static_cast<unsigned>(m / 100 + 1);
    }
    // Equal values mean that no move between worlds is under way; onTouchMoved() relies on this.
    preWorld_ = curWorld_;

    // Behind the worlds, the open map hides the card table (its empty piles and marks) with the same
    // backdrop the table lies on; the map's bars and bands frame it on every window shape.
    cover_ = Sprite::create(kCoverFile);
    if (cover_) {
        GameAuxiliary::coverVisibleArea(cover_.get());
        cover_->setName("map_cover");
        addChild(cover_.get(), -1);
    }
    container_ = Node::create();
    addChild(container_.get());
    const int w = static_cast<int>(curWorld_);
    // These worlds load at once, not in the background, since the map must be complete when it
    // first shows. curWorld_ has to be final here, because loadWorld() compares ids with it. A
    // world that cannot be made fails the whole layer.
    if (!loadWorld(w)) return false;
    if (w > 1 && !loadWorld(w - 1)) return false;
    if (w < worldCount && !loadWorld(w + 1)) return false;
    for (unsigned p = 1; p <= getPageCount(); ++p)
        pagePositions_[p] = Vec2(-PAGE_WIDTH * static_cast<float>(p - 1), 0);
    // Needs both the container and the table of page positions filled just above.
    setCurPagePos();
    if (tallScreen_) playCloudDriftAnimation();

    waterDropSprite_ = Sprite::createWithSpriteFrameName("water_anima21.png");
    // waterDropAnimation() uses the sprite without a null test, so an empty one stands in when the
    // frame is missing.
    if (!waterDropSprite_) waterDropSprite_ = Sprite::create();
    waterDropSprite_->setPosition(585, mapBottom_ + 422.2f);
    waterDropSprite_->setVisible(false);
    addChild(waterDropSprite_.get(), kWaterDropZ);

    touchListener_ = EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    touchListener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    touchListener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    touchListener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener_.get(), this);
    userInfoListener_ = dispatcher->addCustomEventListener(EVENT_USER_INFO_UPDATED,
                                                           [this](EventCustom* e) { updateAllLevel(e); });
    setName("MapLayer");
    enableResponseGo2Parent(this);
    // Drains the queue that removeWorld() and purgeWorldPictures() fill, one entry per call.
    schedule([this](float) { runOneJob(); }, "map_jobs");
    GameAuxiliary::onLayoutChanged(this, [this] { layoutForScreen(); });
    return true;
}

void MapLayer::measureScreen() {
    const float a = GameAuxiliary::getScreenRatio();
    // Example: a 16:9 screen has a ratio of 1.778, which puts the map's bottom at 152 - 54 = 98
    // and already counts as tall.
    mapBottom_ = a * 85.5f - 54;
    tallScreen_ = a > 1.77f;
}

// Brings the parts whose place depends on the screen's shape up to date. The measuring comes
// first, because the steps below read mapBottom_ and tallScreen_.
void MapLayer::layoutForScreen() {
    measureScreen();
    GameAuxiliary::coverVisibleArea(cover_.get());
    for (const auto& child : container_->getChildren())
        if (auto* world = dynamic_cast<BaseWorld*>(child.get())) world->layoutForScreen();
    // A drop that is falling keeps its place; waterDropAnimation() sets the position afresh for
    // each run anyway.
    if (waterDropSprite_ && waterDropSprite_->getNumberOfRunningActions() == 0)
        waterDropSprite_->setPosition(585, mapBottom_ + 422.2f);
    // The locks stand on the bottom bar too; one that is opening finishes where it began.
    const bool unlocking = lockNode1_ && lockNode1_->getNumberOfRunningActions() > 0;
    if (!unlocking) {
        // The locks are built again rather than moved, as their places and the text's scale are
        // worked out in createLockLayer(). New pieces start visible, so the open state is applied
        // to them afterwards.
        removeLocks();
        createLockLayer(lockMask1_, lockNode1_, 0);
        createLockLayer(lockMask2_, lockNode2_, 1);
        showLocks(openMap_);
    }
    // Clouds drift only over a tall open map, and their band hangs from the top edge.
    if (tallScreen_ && openMap_)
        playCloudDriftAnimation();
    else
        removeCloud();
}

// Levels may have been played while the layer was off the scene, so progress is computed again
// before the locks are placed by it.
void MapLayer::onEnter() {
    Layer::onEnter();
    progress_ = computeProgress();
    removeLocks();
    createLockLayer(lockMask1_, lockNode1_, 0);
    createLockLayer(lockMask2_, lockNode2_, 1);
}

// ---------------------------------------------------------------------------------------------------
// Worlds

void MapLayer::addWorld(BaseWorld* world) {
    const int id = world->getWorldId();
    // The id doubles as the tag getWorld() searches for. Positions are fixed per id, so worlds can
    // be added in whatever order they finish loading.
    container_->addChild(world, world->getWorldZorder(), id);
    world->setPosition(WORLD_WIDTH * static_cast<float>(id - 1), 0);
}

// Builds a world at once and puts it on the strip; false if the factory yields nothing usable. A
// world left of the current one gets its bands set to the state of its last page.
bool MapLayer::loadWorld(int worldId) {
    auto node = WorldFactory::getInstance()->createWorld(worldId);
    auto* world = dynamic_cast<BaseWorld*>(node.get());
    if (!world) return false;
    addWorld(world);
    if (worldId < static_cast<int>(curWorld_)) world->updateRation(false, false);
    return true;
}

void MapLayer::loadWorldAsync(int worldId) {
    // The reference travels through both callbacks and keeps the layer alive until the load has
    // reported back, even if the scene is left meanwhile.
    RefPtr<MapLayer> self(this);
    // Started at the next frame: the frame of the swipe that asks for it has enough to do already.
    Director::getInstance()->runOnMainThread([self, worldId] {
        WorldFactory::getInstance()->createWorldAsync(
            worldId, [self](Node* world, void* userData) { self->loadWorldCallback(world, userData); },
            nullptr);
    });
}

void MapLayer::loadWorldCallback(Node* node, void*) {
    auto* world = dynamic_cast<BaseWorld*>(node);
    if (!world || !container_) return;
    const int id = world->getWorldId();
    const int current = static_cast<int>(curWorld_);
    // The player may have moved on while it loaded: a world already there, or no longer beside the
    // current one, is not added a second time.
    if (getWorld(id) || std::abs(id - current) > 1) return;
    addWorld(world);
    // The same resting states that updateRation() gives the left and the right neighbour.
    if (id < current) world->updateRation(false, false);
    if (id > current) world->updateRation(false, true);
    // A world that arrives while the map is closed joins its neighbours below.
    if (!openMap_) world->playMapMoveAnimat(false, false, true);
}

void MapLayer::removeWorld(int worldId) {
    // This reference, copied into the jobs, keeps the world alive once the container lets go of
    // it.
    RefPtr<BaseWorld> world(getWorld(worldId));
    if (!world) return;
    // The world leaves the strip now, so getWorld() stops finding it and the id can be loaded
    // again, but its cleanup is put off to a later job.
    container_->removeChild(world.get(), false);
    // Taking a world apart and freeing its pictures are spread over the next frames, one job a frame,
    // so the swipe that dropped it keeps its pace.
    if (CustomTMXTiledMap* map = world->getTileMap()) {
        // The level buttons are most of a world: they go 25 a frame.
        const size_t batches = (map->getChildrenCount() + 24) / 25;
        for (size_t i = 0; i < batches; ++i)
            jobs_.push_back([world] {
                // Buttons are taken from the back, and the count is tested at each step because
                // the last batch may be short.
                CustomTMXTiledMap* tiles = world->getTileMap();
                for (int n = 0; n < 25 && tiles->getChildrenCount() > 0; ++n)
                    tiles->removeChild(tiles->getChildren().back().get());
            });
    }
    // Then the scenery, one part (band holder, board, decoration layer, pool …) a frame.
    jobs_.push_back([world, this] {
        world->cleanup();
        // These jobs go to the front of the queue, ahead of the picture jobs that are already
        // waiting by the time this one runs. At the back they would come too late: the sprites
        // would still hold their textures when the reference count is tested.
        for (size_t i = world->getChildrenCount(); i > 0; --i)
            jobs_.push_front([world] {
                if (world->getChildrenCount() > 0) world->removeChild(world->getChildren().back().get());
            });
    });
    purgeWorldPictures(worldId);
}

void MapLayer::purgeWorldPictures(int worldId) {
    const worldData* data = WorldManager::getInstance()->getWorldResouce(worldId);
    if (!data) return;
    // A set, because one world can name the same picture several times and one job for each file
    // is enough.
    std::set<std::string> files = {data->upBackground, data->middleBackground, data->downBackground,
                                   data->greenLand};
    for (const auto& entry : data->decorate) files.insert(entry.decorateRes);
    // Only pictures nothing shows any more go: another world or layer may still use the same file.
    for (const auto& file : files)
        jobs_.push_back([file] {
            auto* cache = TextureCache::getInstance();
            // This local reference is one of the two counted below. It also keeps the texture
            // alive after the cache has dropped it.
            RefPtr<Texture2D> texture(cache->getTextureForKey(file));
            if (!texture || texture->getReferenceCount() != 2) return;  // held by the cache and here only
            cache->removeTextureForKey(file);
            // The GPU copy goes here, on the thread that owns the device; the pixels are given back on a
            // worker, where returning megabytes to the system costs no frame.
            RenderBackend::releaseHandle(GpuResource::TEXTURE, texture->getGpuHandle());
            // The worker gets the last reference: were this job to keep one, the worker could finish
            // first and leave the freeing to this frame after all.
            AsyncTaskPool::getInstance()->enqueue([last = std::move(texture)]() mutable { last = nullptr; });
        });
}

void MapLayer::runOneJob() {
    if (jobs_.empty()) return;
    // The job leaves the queue before it runs, because it may push others to the front; popping
    // afterwards would remove one of those instead.
    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    job();
}

// Sets the bands of the three loaded worlds to fit the current page: the current world by its
// page, the left one as on its last page, the right one as on its first.
void MapLayer::updateRation() {
    const unsigned p = curPage_;
    if (BaseWorld* world = getWorld(static_cast<int>(curWorld_)))
        world->updateRation(isParallaxPage(p), isFromLeftPage(p));
    if (BaseWorld* left = getWorld(static_cast<int>(curWorld_) - 1)) left->updateRation(false, false);
    if (BaseWorld* right = getWorld(static_cast<int>(curWorld_) + 1)) right->updateRation(false, true);
}

// Jumps without animation. Stopping a move also drops its closing callback, the one that brings
// preWorld_ level with curWorld_; init() and skipLevel() set preWorld_ themselves before they call
// this.
void MapLayer::setCurPagePos() {
    auto it = pagePositions_.find(curPage_);
    if (it == pagePositions_.end()) return;
    container_->stopAllActions();
    container_->setPosition(it->second);
}

// ---------------------------------------------------------------------------------------------------
// Touches

bool MapLayer::onTouchBegan(Touch* touch, Event*) {
    // touchState_ is set once a finger has moved, so a second finger cannot start a drag of its
    // own during a swipe.
    if (!touchEnabled_ || waterDrop_ || touchState_) return false;
    // The area is tested in the layer's space, but the start is stored in screen units, the same
    // as the later locations it is compared with.
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    if (!isInRect(p, 0, PAGE_WIDTH, mapBottom_, mapBottom_ + 630)) return false;
    BaseWorld* world = getWorld(static_cast<int>(curWorld_));
    // A sunken world takes no swipes, which leaves these touches to the card table.
    if (!world || world->getMapFall()) return false;
    touchStart_ = touch->getLocation();
    containerStart_ = container_->getPosition();
    moved_ = resisting_ = dragged_ = false;
    return true;
}

void MapLayer::onTouchMoved(Touch* touch, Event*) {
    // Any movement rules out a tap, but only one beyond DRAG_THRESHOLD counts as a drag that may
    // turn the page.
    moved_ = true;
    touchState_ = true;
    const Vec2 location = touch->getLocation();
    if (std::fabs(location.x - touchStart_.x) > DRAG_THRESHOLD ||
        std::fabs(location.y - touchStart_.y) > DRAG_THRESHOLD)
        dragged_ = true;

    float dx = touch->getDelta().x;
    const unsigned last = getPageCount();
    // Past the edges the strip follows the finger at a third of its speed.
    if ((curPage_ == progress_ + 1 && (dx < 0 || resisting_)) || (curPage_ == 1 && (dx > 0 || resisting_)) ||
        (curPage_ == last && (dx < 0 || resisting_))) {
        dx /= 3;
        resisting_ = true;
    }
    const float x = std::clamp(container_->getPositionX() + dx, minX_, maxX_);

    // Only a world's outer pages need care here. On its first page the parallax is on for a drag
    // toward its second page and off for one toward the world before; on its last page it is the
    // other way round. During a move between worlds the bands are left alone.
    if (preWorld_ == curWorld_) {
        const unsigned slot = (curPage_ - 1) % 4;
        if (BaseWorld* world = getWorld(static_cast<int>(curWorld_))) {
            const bool left = x < containerStart_.x;
            if (slot == 0) world->updateRation(left, true);
            if (slot == 3) world->updateRation(!left, false);
        }
    }
    container_->setPositionX(x);
}

void MapLayer::onTouchEnded(Touch* touch, Event*) {
    resisting_ = false;
    touchState_ = false;
    const Vec2 location = touch->getLocation();
    if (!moved_) {
        const Vec2 p = convertToNodeSpace(location);
        // A tap near the upper right corner of the last open page starts the unlocking, provided
        // the next desert's lock may be opened.
        if (curPage_ == progress_ && progress_ < getPageCount() &&
            isInRect(p, 495, 675, mapBottom_ + 450, mapBottom_ + 650) &&
            !LevelManager::getInstance()->isLock(static_cast<int>(progress_) + 1))
            playUnlockAnimation(true, false);
        return;
    }
    if (openLevWindow_) return;
    if (!dragged_) {
        // A touch that slid less than a drag leaves the strip where the page rests.
        if (container_->getPosition() != pagePositions_[curPage_])
            playMoveAnimation(pagePositions_[curPage_], true, false);
        return;
    }
    moved_ = dragged_ = false;
    // The drag may have switched the parallax, so it is set back to the state of the page being
    // left before curPage_ changes.
    if (BaseWorld* world = getWorld(static_cast<int>(curWorld_)))
        world->updateRation(isParallaxPage(curPage_), isFromLeftPage(curPage_));

    // A page turns on a flick or on a long pull. With 200 units of travel to the right, a last
    // step of 3 goes back a page, while a last step of 0 returns to the same one. The flick must
    // agree with the overall direction, so a finger that reverses at the end does not turn the
    // page unless it has travelled more than 360.
    const float dx = touch->getDelta().x;
    const float travel = location.x - touchStart_.x;
    const bool far = std::fabs(travel) > 360;
    if ((dx > 1 || far) && travel > 0) {
        if (curPage_ > 1) --curPage_;
    } else if ((dx < -1 || far) && travel < 0) {
        // The strip goes one page past progress_, so the first locked desert can be looked at.
        // nextPage() then handles the change of world, the unlocking and the move, without a
        // message about the lock.
        if (curPage_ < getPageCount() && progress_ >= curPage_) {
            float duration = 0;
            nextPage(duration, true, false, false);
            return;
        }
    }
    // Reached after a step back and also when no page was turned; in the second case the strip
    // simply returns to its page.
    const Vec2 target = pagePositions_[curPage_];
    const unsigned pageWorld = getWorldOfPage(curPage_);
    // A step back over a world's edge shifts the set of loaded worlds: going from world 3 to 2
    // drops world 4 and loads world 1.
    if (pageWorld < curWorld_) {
        preWorld_ = curWorld_;
        curWorld_ = pageWorld;
        const int current = static_cast<int>(curWorld_);
        if (current < WorldManager::getInstance()->getWorldCount() - 1) {
            removeWorld(current + 2);
        }
        if (current > 1) loadWorldAsync(current - 1);
    }
    playMoveAnimation(target, true, false);
}

void MapLayer::onTouchCancelled(Touch*, Event*) {
    dragged_ = false;
    moved_ = false;
}

// ---------------------------------------------------------------------------------------------------
// Page moves and unlocking

float MapLayer::playMoveAnimation(const Vec2& target, bool animate, bool immediate) {
    const float t = std::fabs(target.x - container_->getPositionX()) * 0.4f / PAGE_WIDTH;
    if (!animate) return t + 0.23f;
    // A small bounce as the strip arrives: past the target, back, and settling.
    const float sign = target.x < container_->getPositionX() ? 1.f : -1.f;
    // Seen from the target, for a move to the left, the stops are -22, +18, -12, +6 and 0. The
    // steps must add up to zero, or the strip would rest beside its page. The four short ones take
    // 0.23 seconds together.
    auto sequence = Sequence::create(
        MoveTo::create(t, Vec2(target.x - 22 * sign, target.y)), MoveBy::create(0.1f, Vec2(40 * sign, 0)),
        MoveBy::create(0.07f, Vec2(-30 * sign, 0)), MoveBy::create(0.04f, Vec2(18 * sign, 0)),
        MoveBy::create(0.02f, Vec2(-6 * sign, 0)), CallFunc::create([this] { preWorld_ = curWorld_; }));
    // A move still running is replaced. Its callback is lost, but the new sequence, or the jump
    // below, sets preWorld_ instead.
    container_->stopAllActions();
    if (immediate) {
        container_->setPosition(target);
        preWorld_ = curWorld_;
        return 0;
    }
    container_->runAction(sequence.get());
    return t + 0.23f;
}

// Goes one page forward and hands back the time in duration. False means that the next desert is
// locked and lockMessage was set. On the last page the result is true with a duration of 0. With
// animate false the page and world stay as they are, and only the time is worked out.
bool MapLayer::nextPage(float& duration, bool animate, bool lockMessage, bool immediate) {
    duration = 0;
    const unsigned last = getPageCount();
    if (curPage_ >= last) return true;
    if (BaseWorld* world = getWorld(static_cast<int>(curWorld_)))
        world->updateRation(isParallaxPage(curPage_), isFromLeftPage(curPage_));
    auto* levels = LevelManager::getInstance();
    const bool nextLocked = levels->isLock(static_cast<int>(progress_) + 1);
    if (curPage_ == progress_ && nextLocked && lockMessage) {
        if (animate) {
            TTFConfig font;
            font.fontFilePath = LocaleManager::getInstance()->getLocaleFontName();
            font.fontSize = 56;
            PopupMessage::show("the next page is lock!", font);
        }
        return false;
    }
    // The next desert may be opened, so the move is left to playUnlockAnimation(), which slides
    // the strip and removes the lock in one go.
    if (curPage_ == progress_ && !nextLocked) {
        duration = playUnlockAnimation(animate, immediate);
        return true;
    }
    if (curPage_ > progress_ || (curPage_ == progress_ && lockMessage)) return true;

    Vec2 target;
    if (animate) {
        const unsigned oldPage = curPage_;
        ++curPage_;
        // The world of the page after oldPage: from page 3 this is 1, from page 4 it is 2.
        const unsigned pageWorld = oldPage / 4 + 1;
        if (pageWorld > curWorld_) {
            preWorld_ = curWorld_;
            curWorld_ = pageWorld;
            // The world being entered must match the state of the map, so under a closed map it
            // takes the lowered offset.
            if (BaseWorld* world = getWorld(static_cast<int>(curWorld_)))
                world->playMapAnimat(openMap_ ? Vec2::ZERO : Vec2(0, -BaseWorld::getFallDepth()), true, true);
            const int current = static_cast<int>(curWorld_);
            // Entering world 3 drops world 1 and loads world 4.
            if (current > 2) {
                removeWorld(current - 2);
            }
            if (current < WorldManager::getInstance()->getWorldCount()) loadWorldAsync(current + 1);
        }
        target = pagePositions_[curPage_];
    } else {
        // Only the distance is needed for the time, so the following page is looked up without
        // making it the current one.
        target = pagePositions_[curPage_ + 1];
    }
    duration = playMoveAnimation(target, animate, immediate);
    return true;
}

// Slides to the first locked page and opens its lock. The animations start together and are kept
// in step by delays counted from the strip's arrival. Returns the full running time, or 0 if the
// player is not on the last open page.
float MapLayer::playUnlockAnimation(bool animate, bool immediate) {
    const unsigned last = getPageCount();
    if (curPage_ != progress_ || progress_ >= last) return 0;
    // Pages 4, 8 and so on end a world, so the unlocked page belongs to the next one, and the
    // loaded worlds shift with it.
    if (progress_ % 4 == 0 && animate) {
        // The world being left becomes the left neighbour: its bands rest as on its last page.
        if (BaseWorld* world = getWorld(static_cast<int>(curWorld_))) world->updateRation(false, false);
        preWorld_ = curWorld_;
        ++curWorld_;
        const int current = static_cast<int>(curWorld_);
        if (current > 2) {
            removeWorld(current - 2);
        }
        if (current < WorldManager::getInstance()->getWorldCount()) loadWorldAsync(current + 1);
    }
    // a is the moment the lock starts to move, 0.4 seconds after the strip has settled. The
    // longest part, the veil's fade, runs from a + 1.7 for 0.4 seconds, hence the a + 2.1 returned
    // with and without animation.
    const float a = playMoveAnimation(pagePositions_[progress_ + 1], animate, immediate) + 0.4f;
    if (!animate) return a + 2.1f;

    // The page changes at once, while progress_ follows only when the veil has faded; until then
    // the new page still counts as locked for swipes.
    ++curPage_;
    Node* rod = lockNode1_ ? lockNode1_->getChildByTag(kLockRodTag) : nullptr;
    Node* shackle = lockNode1_ ? lockNode1_->getChildByTag(kLockShackleTag) : nullptr;
    Node* label = lockNode1_ ? lockNode1_->getChildByTag(kLockLabelTag) : nullptr;
    if (!rod || !shackle || !label || !lockMask1_) return 0;

    // The sound and the half turn of the shackle start together at a. Rod and text follow at a +
    // 0.9.
    shackle->runAction(Sequence::create(DelayTime::create(a), CallFunc::create([] {
                                            AudioManager::getInstance()->playAudioEffect(
                                                AudioCues::UNLOCK_NEW_MAP, 1.0f);
                                        }),
                                        RotateBy::create(0.4f, 180))
                           .get());
    rod->runAction(Sequence::create(DelayTime::create(a + 0.9f),
                                    EaseElasticOut::create(MoveBy::create(0.5f, Vec2(0, 50)).get(), 0.4f))
                       .get());
    label->runAction(Sequence::create(DelayTime::create(a + 0.9f), FadeOut::create(0.5f)).get());
    // The lock stands 400 above the bottom bar, so this drop takes it to y -159, below the
    // screen's edge.
    const float drop = GameAuxiliary::getHUDBottomHeight() + 559;
    lockNode1_->runAction(Sequence::create(DelayTime::create(a + 1.6f),
                                           EaseIn::create(MoveBy::create(0.3f, Vec2(0, -drop)).get(), 3.1f),
                                           CallFunc::create([this] {
                                               if (lockNode1_) lockNode1_->removeFromParent();
                                               // The second lock moves up to first place. This runs
                                               // at a + 1.9, before the veil's callback at a + 2.1
                                               // fills the emptied second place; in the reverse
                                               // order the new lock would be lost here.
                                               lockNode1_ = lockNode2_;
                                               lockNode2_ = nullptr;
                                           }))
                              .get());
    lockMask1_->runAction(
        Sequence::create(DelayTime::create(a + 1.7f), FadeOut::create(0.4f), CallFunc::create([this] {
                             // Must come before createLockLayer(), which counts from progress_.
                             // With progress_ going from 3 to 4, the new second lock lands on page
                             // 6.
                             ++progress_;
                             if (lockMask1_) lockMask1_->removeFromParent();
                             lockMask1_ = lockMask2_;
                             lockMask2_ = nullptr;
                             createLockLayer(lockMask2_, lockNode2_, 1);
                         }))
            .get());
    if (MapHUD* hud = getHUD()) hud->updateRightData(static_cast<int>(curPage_));
    return a + 2.1f;
}

namespace {
/// Height above the map's bottom edge where the locked-desert text starts: just above the page's board.
constexpr float kLockTextBottom = 752;
}  // namespace

// Builds the veil and the lock for one locked page: offset 0 is the first page after progress_,
// offset 1 the one behind it. The pointers passed in are overwritten without detaching the old
// pieces from the strip, so callers clear them first.
void MapLayer::createLockLayer(RefPtr<Sprite>& mask, RefPtr<Node>& node, int offset) {
    const unsigned page = progress_ + static_cast<unsigned>(offset) + 1;
    // Pages beyond the last desert are off the strip and get no lock.
    if (page > getPageCount()) return;
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kLockSheet);
    const float hudBottom = GameAuxiliary::getHUDBottomHeight();
    // The page's left edge in the strip's own coordinates, which lets the pieces travel with the
    // strip.
    const float left = PAGE_WIDTH * static_cast<float>(page - 1);
    const int worldCount = WorldManager::getInstance()->getWorldCount();

    // The veil over the locked pages is soft all over: half its pixels look the same.
    TextureCache::getInstance()->addSoftPicture(kLockMaskFile);
    mask = Sprite::create(kLockMaskFile);
    if (mask) {
        mask->setAnchorPoint(Vec2::ZERO);
        mask->setPosition(left + 45, hudBottom);
        container_->addChild(mask.get(), worldCount + 1);
    }
    node = Node::create();
    node->setPosition(left + 360, hudBottom + 400);
    // One step above the veil, so the lock is not dimmed by it.
    container_->addChild(node.get(), worldCount + 2);
    if (auto shadow = Sprite::createWithSpriteFrameName("lock_shadow.png")) {
        shadow->setPosition(131, -141);
        node->addChild(shadow.get());
    }
    if (auto rod = Sprite::createWithSpriteFrameName("lock_rod.png"))
        node->addChild(rod.get(), 0, kLockRodTag);
    if (auto matrix = Sprite::createWithSpriteFrameName("lock_matrix.png")) node->addChild(matrix.get());
    if (auto shackle = Sprite::createWithSpriteFrameName("lock_Scale.png")) {
        // The anchor sets the point around which the shackle turns during the unlocking.
        shackle->setAnchorPoint(Vec2(0.5f, 0.382f));
        shackle->setPosition(0, -37.5f);
        node->addChild(shackle.get(), 0, kLockShackleTag);
    }
    auto label = Label::createWithTTF(LocaleManager::getInstance()->getText("label_lock_declare"),
                                      LocaleManager::getInstance()->getLocaleFontName(), 47, Size(630, 0),
                                      TextHAlignment::CENTER, TextVAlignment::TOP);
    if (label) {
        // The page below the board is full of level numbers: the text stands in the sky above the
        // board, shrunk on a short screen to the room left under the map's top bar.
        const float bottom = hudBottom + kLockTextBottom;
        const float r = GameAuxiliary::getScreenRatio();
        // The room taken by the top bar grows with the screen's ratio. At 16:9 the fraction is
        // exactly 1, so the text must end 104 + 8 = 112 units below the window's top.
        const float top = Director::getInstance()->getWinSize().height - 104 * (18 * r - 2) / 30 - 8;
        const float height = label->getContentSize().height;
        // With 150 units of room, a text 200 high is scaled to 0.75. The lower limit of 0 prevents
        // a negative scale, which would turn the text over.
        if (height > 0 && top - bottom < height) label->setScale(std::max(0.f, top - bottom) / height);
        label->setTextColor(Color4B::WHITE);
        label->setAnchorPoint(Vec2::ANCHOR_MIDDLE_BOTTOM);
        // The text is a child of the lock, so the lock's own height is taken off: 752 - 400 = 352
        // above it.
        label->setPosition(0, bottom - node->getPositionY());
        node->addChild(label.get(), 0, kLockLabelTag);
    }
}

void MapLayer::showLocks(bool show) {
    for (Node* piece : {static_cast<Node*>(lockMask1_.get()), static_cast<Node*>(lockMask2_.get()),
                        lockNode1_.get(), lockNode2_.get()})
        if (piece) piece->setVisible(show);
}

// Takes the pieces off the strip as well as clearing the pointers, since the container holds
// references of its own. Calls to createLockLayer() that rebuild both locks come after this.
void MapLayer::removeLocks() {
    for (auto* mask : {&lockMask1_, &lockMask2_}) {
        if (*mask) (*mask)->removeFromParent();
        *mask = nullptr;
    }
    for (auto* node : {&lockNode1_, &lockNode2_}) {
        if (*node) (*node)->removeFromParent();
        *node = nullptr;
    }
}

// Jumps to a page without sliding, loading the worlds it needs at once. Level 0 means only the
// page is wanted; any other level also opens its window if the map is up.
void MapLayer::skipLevel(unsigned page, unsigned level) {
    const int worldCount = WorldManager::getInstance()->getWorldCount();
    const int w = static_cast<int>((page - 1) / 4 + 1);
    // Page 0 wraps round in the unsigned subtraction above, but it is turned away here before w is
    // used.
    if (page < 1 || w < 1 || w > worldCount) return;
    for (int id = 1; id <= worldCount; ++id)
        if (std::abs(id - w) > 1) removeWorld(id);
    // Set before the loading, as loadWorld() compares with curWorld_. preWorld_ is set too,
    // because the jump below has no callback to do it.
    curWorld_ = preWorld_ = static_cast<unsigned>(w);
    for (int id = std::max(1, w - 1); id <= std::min(worldCount, w + 1); ++id) {
        if (getWorld(id)) continue;
        // Worlds are created raised; under a closed map a new one is lowered at once to join the
        // rest.
        if (loadWorld(id) && !openMap_) getWorld(id)->playMapMoveAnimat(false, id == w, true);
    }
    curPage_ = page;
    updateRation();
    setCurPagePos();
    if (openMap_ && level != 0) {
        AudioManager::getInstance()->playAudioEffect(AudioCues::OPEN_CLOSE_TAP, 1.0f);
        startMapWindow(level);
        openLevWindow_ = true;
    }
}

// ---------------------------------------------------------------------------------------------------
// Opening and closing around a game

void MapLayer::updateTileMap(bool up, bool immediate) {
    const int current = static_cast<int>(curWorld_);
    if (BaseWorld* world = getWorld(current)) world->playMapMoveAnimat(up, true, immediate);
    if (BaseWorld* left = getWorld(current - 1)) left->playMapMoveAnimat(up, false, immediate);
    if (BaseWorld* right = getWorld(current + 1)) right->playMapMoveAnimat(up, false, immediate);
}

// Brings the worlds back up after a game. If the map is open already, only the music, the tutorial
// and the update window are dealt with.
void MapLayer::openTileMap(bool withMusic, bool immediate, bool checkTutorial) {
    if (!openMap_) {
        if (BaseWorld* world = getWorld(static_cast<int>(curWorld_)))
            world->updateRation(isParallaxPage(curPage_), isFromLeftPage(curPage_));
        updateTileMap(true, immediate);
        if (cover_) cover_->setVisible(true);
        showLocks(true);
        touchEnabled_ = false;
        playCloudDriftAnimation();
        enableResponseGo2Parent(this);
        // A timer left from an earlier opening would otherwise let touches in before this rise has
        // ended.
        unschedule("enable_touch");
        // Touches wait until the worlds have risen.
        if (immediate)
            touchEnabled_ = true;
        else
            scheduleOnce([this](float) { touchEnabled_ = true; }, 1.6f, "enable_touch");
        openMap_ = true;
    }
    if (withMusic) {
        MapHUD* hud = getHUD();
        ENGINE_CHECK(hud, "openTileMap");
        // The tutorial is asked for only when checkTutorial is set, and the music stays off here
        // only if the tutorial was shown. Without a HUD the music starts all the same.
        if (!(checkTutorial && hud && hud->createLevOrderTutorial()))
            AudioManager::getInstance()->playBackgroundMusic(AudioCues::MAP_MUSIC, 1.0f);
    }
    UpdateManager::showUpdateWindowIfDue();
}

void MapLayer::closeTileMap() {
    // The depth must be fixed before updateTileMap() lowers the worlds by it.
    fitFallDepthToTable();
    if (cover_) cover_->setVisible(false);
    // A wide screen shows the next page beside the table; its lock goes down with the map.
    showLocks(false);
    updateTileMap(false, false);
    disableResponseGo2Parent();
    removeCloud();
    // From here on, worlds that finish loading are lowered on arrival by loadWorldCallback().
    openMap_ = false;
    AudioManager::getInstance()->stopBackgroundMusic(AudioCues::MAP_MUSIC);
}

// Finds the highest point of the current world's scenery in world coordinates, or 0 without a
// world. fitFallDepthToTable() uses it to decide how far the map must sink.
float MapLayer::getSceneryTop() const {
    float top = 0;
    BaseWorld* world = getWorld(static_cast<int>(curWorld_));
    if (!world) return top;
    for (Node* part : {static_cast<Node*>(world->getFarBand()), static_cast<Node*>(world->getMiddleBand()),
                       static_cast<Node*>(world->getBaseDesert()), world->getBoardNode()}) {
        if (!part) continue;
        // A part's own children (the upper band on the base desert, the boards) count with it.
        const engine::Rect box = part->getBoundingBox();
        Node* parent = part->getParent();
        top = std::max(top, parent ? parent->convertToWorldSpace(Vec2(0, box.getMaxY())).y : box.getMaxY());
        for (const auto& child : part->getChildren())
            top = std::max(top, part->convertToWorldSpace(Vec2(0, child->getBoundingBox().getMaxY())).y);
    }
    // Measured while the map is up; a lowered world adds back how far it sank.
    return world->getMapFall() ? top + BaseWorld::getFallDepth() : top;
}

// Chooses the sinking depth so that the scenery's top ends level with the lowest card a column can
// reach. Without a running table or its first column the previous depth stays.
void MapLayer::fitFallDepthToTable() {
    CardTable* table = CardTable::getRunning();
    Pile* column = table ? table->getPile(PILE_ID_TABLEAU_1) : nullptr;
    if (!column) return;
    // The deepest column the deal can make: six cards face down under thirteen face up.
    constexpr float kCardHeight = 136, kFaceDownStep = 16, kFaceUpStep = 46;
    const float columnTop = column->convertToWorldSpace(Vec2(0, column->getContentSize().height)).y;
    // The last card shows in full, so thirteen open cards add only 12 steps: 136 + 96 + 552 = 784
    // below the column's top. With that top at 1000 the lowest edge is 216, and scenery reaching
    // 900 sinks by 684.
    const float deepest = columnTop - kCardHeight - 6 * kFaceDownStep - 12 * kFaceUpStep;
    BaseWorld::setFallDepth(getSceneryTop() - deepest);
}

void MapLayer::startMapWindow(unsigned level) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return;
    if (auto window = MapLevelWindow::create(level)) scene->addChild(window.get());
}

// True only if the confirmation window could be shown.
bool MapLayer::go2Parent() { return AppExitConfirmWindow::show() != nullptr; }

// ---------------------------------------------------------------------------------------------------
// Results, greening and the water drop

void MapLayer::setMapResult(unsigned level) {
    if (BaseWorld* world = getWorld(static_cast<int>(curWorld_))) world->updateLevel(static_cast<int>(level));
    if (MapHUD* hud = getHUD())
        hud->updateRightData(LevelManager::getIndexByCurrentLevel(static_cast<int>(level)));
}

// Tells whether the desert has turned green in the player's results but not yet in the picture.
// Only deserts of the current world qualify, since playChangeGreenswardAnimat() handles no others.
// Places are counted from 1 here: desert 6 is the second of world 2.
bool MapLayer::isNeedChangeGreensward(unsigned desert) {
    if (desert < 1 || getWorldOfPage(desert) != curWorld_) return false;
    BaseWorld* world = getWorld(static_cast<int>(curWorld_));
    if (!world || world->getGreenswardState(static_cast<int>((desert - 1) % 4 + 1))) return false;
    return LevelManager::getInstance()->isGreen(static_cast<int>(desert));
}

// Does not ask whether the desert has earned its green; isNeedChangeGreensward() answers that. A
// result of 0 means nothing was played.
float MapLayer::playChangeGreenswardAnimat(unsigned desert) {
    if (desert < 1 || getWorldOfPage(desert) != curWorld_) return 0;
    BaseWorld* world = getWorld(static_cast<int>(curWorld_));
    const int k = static_cast<int>((desert - 1) % 4 + 1);
    if (!world || world->getGreenswardState(k)) return 0;
    return world->playChangeGreenAnimat(k);
}

bool MapLayer::getWaterDropPos(Vec2& point) {
    if (getWorldOfPage(curPage_) != curWorld_) return false;
    BaseWorld* world = getWorld(static_cast<int>(curWorld_));
    float height = 0;
    // Pools are counted from 0, unlike the greensward places. The level reported in height lifts
    // the point where the drop lands.
    if (!world || !world->getWaterFlx(static_cast<int>((curPage_ - 1) % 4), height)) return false;
    point = Vec2(585, mapBottom_ + 423.2f + height);
    return true;
}

// Lets a drop fall into the current page's pool and then adds the water for the stars won. Returns
// the time to wait, or 0 if there are no stars or no pool to fill.
float MapLayer::waterDropAnimation(int stars, bool animate) {
    if (stars < 1) return 0;
    Vec2 position;
    if (!getWaterDropPos(position)) return 0;
    RefPtr<BaseWorld> world(getWorld(static_cast<int>(curWorld_)));
    if (!ENGINE_CHECK(world, "waterDropAnimation")) return 0;
    const int slot = static_cast<int>((curPage_ - 1) % 4);
    // This call, with false, supplies the time for the result; the water itself is added by the
    // call with true once the drop has played.
    const float b = world->addWater(slot, stars, false);
    if (animate) {
        auto* frames = SpriteFrameCache::getInstance();
        frames->addSpriteFramesWithFile(kWaterDropSheet);
        waterDropSprite_->setSpriteFrame("water_anima21.png");
        auto animation = Animation::create();
        // Frames run down from 20 to 0 and carry on from frame 21, which the sprite shows first.
        // That makes 21 frames of 0.04 seconds, so with the 0.2 delay the drop ends after 1.04
        // seconds, within the 1.2 added to the result.
        for (int i = 20; i >= 0; --i) {
            char name[32];
            std::snprintf(name, sizeof name, "water_anima%02d.png", i);
            if (frames->getSpriteFrameByName(name))
                animation->addSpriteFrameWithName(name);
            else
                animation->addSpriteFrameWithFile(name);
        }
        animation->setDelayPerUnit(0.04f);
        animation->setLoops(1);
        world->setCircleVisble(slot, false);
        waterDropSprite_->stopAllActions();
        waterDropSprite_->setPosition(position);
        waterDropSprite_->setVisible(true);
        waterDropSprite_->runAction(
            Sequence::create(DelayTime::create(0.2f), Animate::create(animation.get()), Hide::create(),
                             CallFunc::create([world, slot, stars] { world->addWater(slot, stars, true); }))
                .get());
        runAction(Sequence::create(DelayTime::create(0.4f), CallFunc::create([] {
                                       AudioManager::getInstance()->playAudioEffect(AudioCues::DROP, 1.0f);
                                   }))
                      .get());
    }
    return b + 1.2f;
}

// Only the first page is asked about, and only after a result with stars.
bool MapLayer::isFirstMagicTreeDevelop(int stars) {
    if (curPage_ != 1 || stars == 0) return false;
    BaseWorld* world = getWorld(static_cast<int>(curWorld_));
    if (!ENGINE_CHECK(world, "isFirstMagicTreeDevelop")) return false;
    return world->isFirstMagicTreeDevelop(stars);
}

// Redraws everything that depends on the player's results. The old locks go first, and progress_
// is computed before the new ones are placed by it.
void MapLayer::updateAllLevel(EventCustom*) {
    const int current = static_cast<int>(curWorld_);
    for (int id : {current, current - 1, current + 1})
        if (BaseWorld* world = getWorld(id)) world->updateAllLevel();
    removeLocks();
    progress_ = computeProgress();
    createLockLayer(lockMask1_, lockNode1_, 0);
    createLockLayer(lockMask2_, lockNode2_, 1);
    if (MapHUD* hud = getHUD()) hud->updateAllRightData();
}

// ---------------------------------------------------------------------------------------------------
// Clouds

void MapLayer::playCloudDriftAnimation() {
    if (!tallScreen_) return;
    // Makes repeated calls harmless: the clouds use fixed tags, and a second set would otherwise
    // drift beside the first.
    removeCloud();
    srand48(static_cast<long>(std::time(nullptr)));
    for (int i = 0; i < CLOUD_COUNT; ++i) createCloud(CLOUD_TAG_FIRST + i);
}

void MapLayer::createCloud(int tag) {
    auto cloud = Sprite::createWithSpriteFrameName(kCloudFrames[static_cast<int>(drand48() * 4) % 4]);
    if (!cloud) return;
    const float h = Director::getInstance()->getWinSize().height;
    cloud->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    // Anchored at its left edge, the cloud starts just beyond the right side of the page, between
    // 385 and 227 units below the window's top.
    cloud->setPosition(PAGE_WIDTH, h - 385 + static_cast<float>(drand48()) * 158);
    addChild(cloud.get(), kCloudZ, tag);
    // Each crossing waits a while, drifts right to left, then starts over from the right edge.
    auto cycle = std::make_shared<std::function<void(Sprite*)>>();
    *cycle = [h, weak = std::weak_ptr<std::function<void(Sprite*)>>(cycle)](Sprite* c) {
        // The function refers to itself only weakly, since a strong reference would form a ring
        // that is never freed. The strong one taken here moves into the pending callback, so the
        // function lives as long as the cloud's action and goes when the cloud is removed.
        auto again = weak.lock();
        if (!again) return;
        c->runAction(
            Sequence::create(DelayTime::create(static_cast<float>(drand48()) * 5),
                             MoveBy::create(30.5f + static_cast<float>(drand48()) * 15, Vec2(-943, 0)),
                             CallFuncN::create([again, h](Node* n) {
                                 auto* s = static_cast<Sprite*>(n);
                                 // Each new crossing draws another picture and height, so one
                                 // sprite passes for a different cloud every time.
                                 s->setSpriteFrame(kCloudFrames[static_cast<int>(drand48() * 4) % 4]);
                                 s->setPosition(PAGE_WIDTH, h - 385 + static_cast<float>(drand48()) * 158);
                                 (*again)(s);
                             }))
                .get());
    };
    (*cycle)(cloud.get());
}

void MapLayer::removeCloud() {
    for (int i = 0; i < CLOUD_COUNT; ++i) removeChildByTag(CLOUD_TAG_FIRST + i);
}
