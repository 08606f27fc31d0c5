/// The saga map: a strip of desert pages (720 units each, 25 levels a page) that the player swipes
/// across. It keeps the current world and its neighbours alive, covers locked deserts with locks,
/// plays the unlock, the water drop that carries won stars into a pool, and the drifting clouds, and it
/// lowers itself while a level is played. Other layers find it as the running scene's child "MapLayer".
#pragma once

#include <deque>
#include <functional>
#include <list>
#include <map>

#include "BaseWorld.h"
#include "MapHUD.h"
#include "MapScreen.h"
#include "UIGo2ParentBase.h"
#include "engine/event/Event.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

/// The map layer.
class MapLayer : public engine::Layer, public UIGo2ParentBase, public MapScreen {
public:
    /// Name of the event after which every level button refreshes.
    static constexpr const char* EVENT_USER_INFO_UPDATED = "event_user_info_updated";
    static constexpr float PAGE_WIDTH = 720;
    /// Width of one world (four pages).
    static constexpr float WORLD_WIDTH = 2880;
    /// Tags of the four clouds.
    static constexpr int CLOUD_TAG_FIRST = 10;
    static constexpr int CLOUD_COUNT = 4;

    ENGINE_CREATE_FUNC(MapLayer)
    ~MapLayer() override;
    bool init() override;
    void onEnter() override;

    unsigned getCurProgress() const override { return progress_; }
    virtual void setCurProgress(unsigned progress) { progress_ = progress; }
    bool getOpenMap() const override { return openMap_; }
    engine::Node* getMapNode() override { return this; }
    virtual void setOpenMap(bool open) { openMap_ = open; }
    virtual bool getOpenLevWindow() const { return openLevWindow_; }
    void setOpenLevWindow(bool open) override { openLevWindow_ = open; }
    virtual unsigned getClickLev() const { return clickLev_; }
    void setClickLev(unsigned level) override { clickLev_ = level; }
    bool getIsWaterDrop() const override { return waterDrop_; }
    void setIsWaterDrop(bool dropping) override { waterDrop_ = dropping; }
    bool getTouchState() const override { return touchState_; }
    void setTouchState(bool dragging) override { touchState_ = dragging; }
    /// The back key on the map asks whether to leave the application.
    bool go2Parent() override;

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    /// Builds a world now and adds it to the strip; false when it cannot be built.
    bool loadWorld(int worldId);
    /// Completion of a background world load: adds the world to the strip.
    void loadWorldCallback(engine::Node* world, void* userData);
    /// Parallax of the current world for the current page, neighbours fixed.
    void updateRation();
    /// Puts the strip at the current page at once.
    void setCurPagePos() override;
    /// Slides the strip to a target with a small bounce; the seconds it takes.
    float playMoveAnimation(const engine::Vec2& target, bool animate, bool immediate);
    /// Moves to the next page (or unlocks it); false when the next page is locked and lockMessage is set.
    bool nextPage(float& duration, bool animate, bool lockMessage, bool immediate) override;
    /// Slides to the page after the progress page and opens its lock; the seconds it takes.
    float playUnlockAnimation(bool animate, bool immediate);
    /// Jumps to a page (keeping only the worlds around it) and opens a level's window when level is not 0.
    void skipLevel(unsigned page, unsigned level) override;
    /// Raises and shows the map.
    void openTileMap(bool withMusic, bool immediate, bool checkTutorial) override;
    /// Lowers and hides the map (a level window opens).
    void closeTileMap() override;
    /// The highest point of the current world's scenery while the map is up (0 without a world).
    float getSceneryTop() const;
    void updateTileMap(bool up, bool immediate);
    /// Opens the level window of a level over the running scene.
    void startMapWindow(unsigned level) override;
    /// A level's result was stored: its button and the desert overview refresh.
    void setMapResult(unsigned level) override;
    /// True when the desert, in the current world, has just been won through and is not yet green.
    bool isNeedChangeGreensward(unsigned desert) override;
    /// Wipes in a desert's green land; its duration, 0 when nothing is to be done.
    float playChangeGreenswardAnimat(unsigned desert) override;
    /// Where the water drop lands on the current page; false without a pool there.
    bool getWaterDropPos(engine::Vec2& point) override;
    /// Lets a drop carry stars into the current page's pool; its duration, 0 without a pool.
    float waterDropAnimation(int stars, bool animate) override;
    /// True when these stars make the first desert's magic tree grow (on page 1 only).
    bool isFirstMagicTreeDevelop(int stars) override;
    /// Every loaded world refreshes, the progress is recomputed and the locks are laid again.
    void updateAllLevel(engine::EventCustom* event);
    void createCloud(int tag);
    void playCloudDriftAnimation();
    /// Lays the map out again for the screen's shape: bottom edge, worlds, locks, drop and clouds.
    void layoutForScreen();
    void removeCloud();

    // ---- views for the windows and tests ----
    unsigned getCurPage() const { return curPage_; }
    unsigned getCurWorld() const { return curWorld_; }
    unsigned getPreWorld() const { return preWorld_; }
    /// The scene of a loaded world, or null.
    BaseWorld* getWorld(int worldId) const;
    engine::Node* getWorldContainer() const { return container_.get(); }
    float getMapBottom() const { return mapBottom_; }
    bool isTallScreen() const { return tallScreen_; }
    bool isTouchEnabled() const { return touchEnabled_; }
    float getMinX() const { return minX_; }
    float getMaxX() const { return maxX_; }
    engine::Sprite* getWaterDropSprite() const { return waterDropSprite_.get(); }
    /// Lock node and mask of the first (1) or second (2) lock.
    engine::Node* getLockNode(int which) const { return which == 1 ? lockNode1_.get() : lockNode2_.get(); }
    engine::Sprite* getLockMask(int which) const { return which == 1 ? lockMask1_.get() : lockMask2_.get(); }
    /// Pages of the whole strip (4 per world).
    unsigned getPageCount() const;

protected:
    /// The screen's shape: the map's bottom edge and whether clouds drift.
    void measureScreen();
    /// Shows or hides the lock pieces (hidden while the map is lowered).
    void showLocks(bool show);
    /// The progress page for the highest level played (one more when the next desert is open).
    unsigned computeProgress() const;
    void createLockLayer(engine::RefPtr<engine::Sprite>& mask, engine::RefPtr<engine::Node>& node,
                         int offset);
    void removeLocks();
    /// Parallax of page p: on for the two middle pages of a world; placed from the left except on the last.
    static bool isParallaxPage(unsigned page) { return (page - 1) % 4 == 1 || (page - 1) % 4 == 2; }
    static bool isFromLeftPage(unsigned page) { return (page - 1) % 4 != 3; }
    static unsigned getWorldOfPage(unsigned page) { return (page - 1) / 4 + 1; }
    /// Adds a built world to the strip at its place.
    void addWorld(BaseWorld* world);
    void removeWorld(int worldId);
    void loadWorldAsync(int worldId);
    /// Queues the freeing of a dropped world's pictures that nothing shows any more.
    void purgeWorldPictures(int worldId);
    /// Runs the oldest queued job (one a frame).
    void runOneJob();
    MapHUD* getHUD() const;

    unsigned progress_ = 0;
    bool openMap_ = false;
    bool openLevWindow_ = false;
    unsigned clickLev_ = 0;
    bool waterDrop_ = false;
    bool touchState_ = false;
    float minX_ = 0, maxX_ = 630;
    std::map<unsigned, engine::Vec2> pagePositions_;
    engine::Vec2 touchStart_, containerStart_;
    bool moved_ = false, resisting_ = false, dragged_ = false;
    engine::RefPtr<engine::Node> container_;
    /// Lowers the closed map far enough that its scenery stays under the deepest column of the table.
    void fitFallDepthToTable();
    /// The backdrop behind the worlds that hides the card table while the map is open.
    engine::RefPtr<engine::Sprite> cover_;
    std::list<engine::RefPtr<engine::Sprite>> preloaded_;
    unsigned curPage_ = 1;
    unsigned curWorld_ = 1, preWorld_ = 1;
    bool tallScreen_ = false;
    float mapBottom_ = 0;
    engine::RefPtr<engine::Sprite> lockMask1_, lockMask2_;
    engine::RefPtr<engine::Node> lockNode1_, lockNode2_;
    engine::RefPtr<engine::Sprite> waterDropSprite_;
    bool touchEnabled_ = true;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
    engine::RefPtr<engine::EventListenerCustom> userInfoListener_;
    /// Work spread over frames: dropped worlds to take apart, pictures to free.
    std::deque<std::function<void()>> jobs_;
};
