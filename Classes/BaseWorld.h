/// One world of the map: three scrolling background bands, decorations, the level-range boards, the tile
/// map with the level buttons, and for each of its four deserts a big poplar on its earth and a pool that
/// fills with the stars won there. A desert whose levels are all won turns green.
#pragma once

#include <functional>
#include <map>

#include "CustomTMXTiledMap.h"
#include "TileSprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParallaxNode.h"
#include "engine/scene/Sprite.h"

/// The world scene. World coordinates: page s of the world spans x from 720 s to 720 (s + 1); world 1
/// has one more page on the left, the last world one more on the right.
class BaseWorld : public engine::ParallaxNode {
public:
    /// A desert's pool while it is not yet full.
    struct PoolInfo {
        int stars = 0;
        int water = 0;
        engine::RefPtr<engine::Node> pool;
        /// Holds the two ripple pictures; rises with the stars.
        engine::RefPtr<engine::Node> waterNode;
        engine::RefPtr<engine::Label> percent;
        engine::RefPtr<engine::Sprite> board;
    };
    /// Whether a desert's green land is shown.
    struct BaseIndexWorldInfo {
        bool greensward = false;
    };
    /// Called once when an asynchronous load is complete, with the world id given to loadMapAsync.
    using LoadFinished = std::function<void(void* userData)>;

    /// Units the content sinks when the map closes, at the least.
    static constexpr float MAP_FALL_DEPTH = 630;
    /// How far every world's content sinks from now on (never less than MAP_FALL_DEPTH): a window
    /// whose table reaches lower than the design's needs the lowered scenery further down.
    static void setFallDepth(float depth);
    static float getFallDepth();
    /// Parts an asynchronous load waits for: three bands, the green land and the tile map.
    static constexpr int ASYNC_PARTS = 5;

    virtual int getWorldId() const { return worldId_; }
    virtual int getWorldZorder() const { return worldZorder_; }
    /// True while the content is lowered (map closed).
    virtual bool getMapFall() const { return mapFall_; }
    /// Raises or lowers the content (keepMap: only the tile map hides when lowered, not the whole scene).
    virtual void playMapMoveAnimat(bool up, bool keepMap, bool immediate);
    /// Moves the content to a target (y 0 up, -630 down), springing or at once.
    virtual void playMapAnimat(const engine::Vec2& target, bool keepMap, bool immediate);
    /// Wipes in the green land of desert k (1..4); its duration, 0 when it is green already.
    virtual float playChangeGreenAnimat(int k);

    /// The map's bottom bar changed height with the screen's shape: the whole world stands on it anew.
    void layoutForScreen();
    /// False for an id outside 1..N; otherwise an empty world ready to load.
    bool init(int worldId);
    /// Builds everything now; false when the catalogue has no such world.
    bool loadMap();
    /// Builds the boards, base desert and decorations now and the rest as its pictures and map arrive.
    void loadMapAsync(int worldId, const LoadFinished& callback, void* userData);

    /// Whether desert k (1..4) shows its green land.
    bool getGreenswardState(int k) const;
    /// The water's rise in a desert's pool (stars x 65 / requirement); false when it has no pool.
    bool getWaterFlx(int slot, float& height) const;
    /// True when these stars fill the first desert's pool and its tree has not reached its last stage.
    bool isFirstMagicTreeDevelop(int addedStars) const;

    /// Refreshes one level's button.
    void updateLevel(int level);
    /// Refreshes every button, shows new green land and lets the pools catch up with stored stars.
    void updateAllLevel();
    /// Pours stars into a desert's pool; the seconds it takes (1.4, or 1.7 when the pool fills), 0 without
    /// one.
    float addWater(int slot, int stars, bool animate);
    /// Fades a pool's number board out (false); true does nothing.
    void setCircleVisble(int slot, bool visible);
    /// Puts the two far bands in their parallax holders or fixed ones, placed for the first or last page.
    void updateRation(bool parallax, bool fromLeft);

    // ---- read-only views, used by the map and its tests ----
    /// Tree stage of a desert (0 S, 1 M, 2 L), -1 without a tree.
    int getTreeStage(int slot) const;
    engine::Sprite* getTreeSprite(int slot) const;
    engine::Sprite* getEarthSprite(int slot) const;
    /// The desert's pool, or null once full.
    const PoolInfo* getPoolInfo(int slot) const;
    CustomTMXTiledMap* getTileMap() const { return tileMap_.get(); }
    TileSprite* getBaseDesert() const { return baseDesert_.get(); }
    TileSprite* getMiddleBand() const { return middleBand_.get(); }
    TileSprite* getFarBand() const { return farBand_.get(); }
    engine::Node* getBoardNode() const { return boardNode_.get(); }
    /// The inner node of decoration layer 1..4, or null.
    engine::Node* getDecorationLayer(int layer) const;
    int getPartsLoaded() const { return partsLoaded_; }
    bool isContentUp() const { return contentUp_; }

    const char* getDescription() const override { return "BaseWorld"; }

protected:
    BaseWorld() = default;

    /// A holder on the parallax node with one inner node; returns the inner node.
    engine::Node* addHolder(int z, const engine::Vec2& ratio, const engine::Vec2& offset, int tag);
    /// True for world 1 or the last world, whose bands are one page wider.
    bool isWide() const;
    void loadFarBand(engine::Texture2D* texture);
    void loadMiddleBand(engine::Texture2D* texture);
    void loadBand(engine::Texture2D* texture, bool far);
    void loadBoard();
    void loadBaseDesert();
    void loadUpperBand(engine::Texture2D* texture);
    void loadDecorate();
    /// Decodes the decoration pictures in the background, then places the decorations.
    void loadDecorateAsync();
    void loadTileMap(CustomTMXTiledMap* map);
    void initLevNum();
    /// Buttons for `count` objects of "objectlev" from `first`; how many objects it went through.
    size_t initLevNum(size_t first, size_t count);
    /// The object's "level" when it is an integer within this world's hundred, else 0 (with a log line).
    int levelOfObject(const TMXObjectInfo& object) const;
    /// A background load builds its buttons a few at a time, then trees, then pools, a frame each.
    void initLevNumInSteps(size_t first);
    /// Runs a step at the start of the next frame, holding the world until then.
    void runNextFrame(std::function<void()> step);
    void loadBigTree();
    void loadPool();
    void createPool(engine::Node* map, int slot, int stars, int water, float ratio);
    void loadGreensward();
    /// Keeps the world's green-land picture, without its decoded copy while no desert here is green.
    void keepGreenLand(engine::Texture2D* texture);
    /// A green-land picture on the base desert whose left edge sits at world x `left`.
    void addGreenLand(float left);
    engine::RefPtr<engine::Sprite> createGreenLandSprite() const;
    float playBigPoplarGrowupAnimat(int slot, int stage);
    void playBigPoplarEarthGreenAnimat(int slot);
    /// Counts one arrived part.
    void onPartLoaded();
    /// Finishes a background load once every part has arrived and every step built from them has run.
    void tryFinishLoad();
    /// x of the base desert's left edge in world coordinates.
    float getBaseDesertLeft() const;

    int worldId_ = 0;
    int worldZorder_ = -1;
    bool mapFall_ = false;
    LoadFinished loadFinished_;
    void* callbackArg_ = nullptr;
    int partsLoaded_ = 0;
    int partsExpected_ = 0;
    /// Steps of a background load still to run on the main thread (decorations, buttons, trees, pools).
    int pendingSteps_ = 0;
    engine::RefPtr<TileSprite> baseDesert_;
    engine::RefPtr<TileSprite> middleBand_;
    engine::RefPtr<TileSprite> farBand_;
    engine::RefPtr<engine::Node> boardNode_;
    engine::RefPtr<CustomTMXTiledMap> tileMap_;
    float hudBottom_ = 0;
    engine::RefPtr<engine::Texture2D> greenLandTexture_;
    bool contentUp_ = false;
    std::map<int, engine::RefPtr<engine::Sprite>> treeSprites_;
    std::map<int, int> treeStages_;
    std::map<int, engine::RefPtr<engine::Sprite>> earthSprites_;
    std::map<int, PoolInfo> pools_;
    std::map<int, engine::RefPtr<engine::Node>> decorationLayers_;
    std::map<int, BaseIndexWorldInfo> greenswardFlags_;
    /// Inner nodes of the band holders by tag (1 far parallax, 2 far fixed, 3 middle parallax, 4 middle
    /// fixed).
    std::map<int, engine::RefPtr<engine::Node>> bandHolders_;
};
