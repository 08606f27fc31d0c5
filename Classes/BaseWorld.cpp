/*
 * Builds one world of the map as a strip of four desert pages, and animates its greening, watering
 * and vertical moves. Loading runs either in one go with loadMap, after init, or with
 * loadMapAsync, which calls init itself and reports back once the counted parts have arrived and
 * the pending steps are done. Star counts from LevelManager decide which trees, pools and green
 * pages appear; the stored tree stages, pool stars and green flags remember what is already shown,
 * so a refresh plays just the difference. Outer holder nodes carry parallax and the bottom bar's
 * height, while the content inside them carries the vertical moves, so the two do not overwrite
 * each other.
 */
#include "BaseWorld.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>

#include "AudioCues.h"
#include "AudioManager.h"
#include "GameAuxiliary.h"
#include "LevelManager.h"
#include "LocaleManager.h"
#include "MapLevelButton.h"
#include "WorldManager.h"
#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/app/AsyncTaskPool.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;

namespace {

// Width of one desert page in design units. Slot s (0 to 3) starts at 720 * s; the first and last
// worlds have a fifth page at their outer end.
constexpr float kPageWidth = 720;
constexpr const char* kBaseDesertFile = "res/map/worlds/public/base_desert.png";
constexpr const char* kMaskEdgeFile = "res/map/worlds/public/mask_1.png";
constexpr const char* kMaskFillFile = "res/map/worlds/public/mask_2.png";
constexpr const char* kPoolFont = "res/font/tovik_QEL.ttf";
constexpr const char* kEarthFrame = "big_poplor_earth.png";
constexpr const char* kGreenEarthFrame = "big_poplor_earth_growed.png";
constexpr const char* kTreeFrames[3] = {"big_poplar_S.png", "big_poplar_M.png", "big_poplar_L.png"};
// Resting scale of the percent board on a pool; addWater blows the board up to 1 and lets it
// spring back to this.
constexpr float kPoolScale = 0.61f;
// The vertical move of the content runs under one tag, so a new move replaces one still running.
constexpr int kMapMoveTag = 0x4d4f;

/// Moves a node's y alone, so a band's x can change while it sinks or rises.
class MoveYTo : public ActionInterval {
public:
    static RefPtr<MoveYTo> create(float duration, float y) { return createRef<MoveYTo>(duration, y); }
    bool init(float duration, float y) {
        end_ = y;
        return initWithDuration(duration);
    }
    RefPtr<Action> clone() const override { return create(duration_, end_); }
    // The start height is not known until the action runs, so there is no reverse to build; a
    // caller must not use the result without a null check.
    RefPtr<Action> reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        // Read when the action starts, not when it is created, so a move that replaces an
        // unfinished one goes on from where the band is now.
        start_ = target->getPositionY();
    }
    void update(float t) override {
        if (target_) target_->setPositionY(start_ + (end_ - start_) * t);
    }

private:
    float start_ = 0, end_ = 0;
};

/// Tree stage of a fill ratio: the last stage shows from 0.99 on.
int getStageForRatio(float r) {
    // 39 of 100 stars give stage 0, 40 give stage 1 and 99 give stage 2, so the largest tree can
    // show slightly before the desert is full.
    if (r < 0.4f) return 0;
    if (r < 0.99f) return 1;
    return 2;
}

/// Fill ratio in 32-bit float; a desert that needs no water counts as full.
float getRatio(int stars, int water) {
    return water > 0 ? static_cast<float>(stars) / static_cast<float>(water) : 1.0f;
}

std::string formatPercent(int percent) {
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", percent);
    return text;
}

RefPtr<Label> createLabel(const std::string& text, const std::string& font, float size) {
    auto label = Label::createWithTTF(text, font, size);
    // A missing font costs the letters, never the node: an empty label still holds the text.
    if (!label) {
        label = createRef<Label>();
        if (label) label->setString(text);
    }
    return label;
}

/// Loads a picture into the texture cache with all the pixel work (decoding, flipping, premultiplying)
/// on the task pool, so the main thread only files the finished texture; `done` runs on the main thread
/// with the texture, or null when the picture cannot be read.
void loadTextureInBackground(const std::string& file, std::function<void(Texture2D*)> done) {
    const std::string key = FileUtils::getInstance()->fullPathForFilename(file);
    // A cached picture still answers through runOnMainThread, not from inside this call, so
    // callers get their result the same way in both cases. The captured reference keeps the
    // texture alive until then.
    if (Texture2D* cached = key.empty() ? nullptr : TextureCache::getInstance()->getTextureForKey(key)) {
        RefPtr<Texture2D> keep(cached);
        Director::getInstance()->runOnMainThread([keep, done] { done(keep.get()); });
        return;
    }
    // The worker fills the holder; the main thread takes the texture out of it, so the texture's count
    // is only ever touched by one thread at a time.
    struct Holder {
        RefPtr<Texture2D> texture;
        bool halved = false;
    };
    auto holder = std::make_shared<Holder>();
    auto* textures = TextureCache::getInstance();
    // A soft picture is kept at half size, covering the same design size with a quarter of the pixels.
    const bool soft = textures->isSoftPicture(key);
    // Read here on the main thread and passed by value, so the worker does not touch the texture
    // cache.
    const float scale = textures->getContentScale();
    AsyncTaskPool::getInstance()->enqueue(
        [key, holder, soft, scale] {
            Image image;
            // An empty path or an unreadable file leaves the holder empty, and that is how `done`
            // comes to receive null.
            if (key.empty() || !image.initWithImageFile(key)) return;
            holder->halved = soft && image.halve();
            // Halving the scale along with the pixels keeps the design size: 2000 pixels at scale
            // 2 and 1000 pixels at scale 1 both cover 1000 units.
            holder->texture = Texture2D::createWithImage(image, holder->halved ? scale / 2 : scale);
        },
        [key, holder, done, soft] {
            RefPtr<Texture2D> texture = std::move(holder->texture);
            auto* cache = TextureCache::getInstance();
            // Another load of the same file may have finished while this one was decoding. The
            // cached texture wins and the new one is dropped, so sprites share one texture per
            // path.
            if (Texture2D* cached = cache->getTextureForKey(key)) {
                texture = cached;
            } else if (texture) {
                if (soft && !holder->halved)
                    engine::log("BaseWorld: %s cannot be halved; used at full size", key.c_str());
                texture->setPath(key);
                texture->setHalvedFromFile(holder->halved);
                cache->addTexture(texture.get(), key);
            }
            done(texture.get());
        });
}

/// The far and middle bands are soft tinted shapes: twice the design resolution adds nothing visible.
void markSoftBands(const worldData& data) {
    // Must run before the bands are loaded: loadTextureInBackground reads the soft mark when it is
    // called, so a mark set later would not halve the picture.
    auto* textures = TextureCache::getInstance();
    textures->addSoftPicture(data.downBackground);
    textures->addSoftPicture(data.middleBackground);
}

}  // namespace

// Fails for an id outside 1 to the world count. Everything else here relies on worldId_ being in
// that range, because page positions, level numbers and desert numbers are computed from it.
bool BaseWorld::init(int worldId) {
    if (!ParallaxNode::init()) return false;
    const int count = WorldManager::getInstance()->getWorldCount();
    if (worldId <= 0 || worldId > count) return false;
    worldId_ = worldId;
    mapFall_ = false;
    contentUp_ = false;
    greenLandTexture_ = nullptr;
    treeSprites_.clear();
    treeStages_.clear();
    earthSprites_.clear();
    // Earlier worlds get the higher order: with 5 worlds, world 1 gets 5 and world 5 gets 1.
    worldZorder_ = count - worldId + 1;
    hudBottom_ = GameAuxiliary::getHUDBottomHeight();
    // Zero keeps tryFinishLoad from completing anything until loadMapAsync has set the expected
    // number.
    partsExpected_ = 0;
    // Decoration layers 1..4 lie at these depths among the bands.
    static const int kDepths[5] = {0, 45, 35, 25, 5};
    for (int layer = 1; layer <= 4; ++layer)
        decorationLayers_[layer] = addHolder(kDepths[layer], Vec2(1, 1), Vec2(0, hudBottom_), -1);
    // loadGreensward and playChangeGreenAnimat look these entries up by desert number 1 to 4 and
    // refuse to work without them, so they are created here as not green.
    for (int k = 1; k <= 4; ++k) greenswardFlags_[k] = BaseIndexWorldInfo{};
    return true;
}

void BaseWorld::layoutForScreen() {
    const float bottom = GameAuxiliary::getHUDBottomHeight();
    const float dy = bottom - hudBottom_;
    // Offsets are shifted by the difference from the last known height, so a second call with the
    // same height must change nothing. Going from 100 to 130 adds 30 to each parallax offset once.
    if (dy == 0) return;
    // Everything of the world stands on the map's bottom bar: each holder rises or sinks with it.
    for (const auto& child : std::vector<engine::RefPtr<Node>>(getChildren())) {
        Vec2 ratio, offset;
        if (getParallaxOf(child.get(), ratio, offset)) setParallaxOffset(child.get(), offset + Vec2(0, dy));
    }
    hudBottom_ = bottom;
}

// Makes two nested nodes: ParallaxNode places the outer one, and the returned inner one is free
// for content and its own moves. The inner node is owned by the outer, so the raw pointer is valid
// only as long as the holder lives. A negative tag means none is set.
Node* BaseWorld::addHolder(int z, const Vec2& ratio, const Vec2& offset, int tag) {
    auto holder = Node::create();
    auto inner = Node::create();
    holder->addChild(inner.get());
    if (tag >= 0) holder->setTag(tag);
    ParallaxNode::addChild(holder.get(), z, ratio, offset);
    return inner.get();
}

// The first and last worlds get one extra page, so that the strip does not end at the edge of an
// outer desert: five pages are 3600 units wide, four are 2880.
bool BaseWorld::isWide() const {
    return worldId_ == 1 || worldId_ == WorldManager::getInstance()->getWorldCount();
}

float BaseWorld::getBaseDesertLeft() const { return worldId_ == 1 ? -kPageWidth : 0; }

// Needs a successful init and blocks while the pictures are read. The base desert must exist
// before the upper band, which becomes its child, and before the green pages; the tile map must
// exist before buttons, trees and pools. Drawing depth does not depend on this order, since each
// holder has its own z.
bool BaseWorld::loadMap() {
    const worldData* data = WorldManager::getInstance()->getWorldResouce(worldId_);
    if (!data) return false;
    auto* textures = TextureCache::getInstance();
    markSoftBands(*data);
    loadFarBand(textures->addImage(data->downBackground));
    loadBoard();
    loadMiddleBand(textures->addImage(data->middleBackground));
    loadBaseDesert();
    loadUpperBand(textures->addImage(data->upBackground));
    keepGreenLand(textures->addImage(data->greenLand));
    // Without its tile map a world still shows its scenery, but no buttons, trees or pools.
    if (auto map = CustomTMXTiledMap::create(data->worldResourceTmx); ENGINE_CHECK(map, "loadMap")) {
        loadTileMap(map.get());
        initLevNum();
        loadBigTree();
        loadPool();
    }
    loadDecorate();
    loadGreensward();
    return true;
}

// A bad world id or missing world data returns early without calling the callback, so the caller
// cannot rely on it as an error report.
void BaseWorld::loadMapAsync(int worldId, const LoadFinished& callback, void* userData) {
    if (!init(worldId)) return;
    const worldData* data = WorldManager::getInstance()->getWorldResouce(worldId_);
    if (!data) return;
    loadFinished_ = callback;
    callbackArg_ = userData;
    partsLoaded_ = 0;
    markSoftBands(*data);
    // These two are built at once because the upper band and the green pages hang on the base
    // desert, and their pictures may arrive in any order.
    loadBoard();
    loadBaseDesert();
    // Must equal the number of onPartLoaded calls below (three bands, the green land and the tile
    // map), since tryFinishLoad tests for equality. Decorations and the work after the tile map
    // are counted in pendingSteps_ instead.
    partsExpected_ = ASYNC_PARTS;

    // Each completion holds the world, so it stays alive until every part has arrived. What the main
    // thread builds from an arrival is spread over frames, so that no frame of a swipe carries it all.
    RefPtr<BaseWorld> self(this);
    loadDecorateAsync();
    loadTextureInBackground(data->upBackground, [self](Texture2D* t) {
        self->loadUpperBand(t);
        self->onPartLoaded();
    });
    loadTextureInBackground(data->middleBackground, [self](Texture2D* t) {
        self->loadMiddleBand(t);
        self->onPartLoaded();
    });
    loadTextureInBackground(data->downBackground, [self](Texture2D* t) {
        self->loadFarBand(t);
        self->onPartLoaded();
    });
    loadTextureInBackground(data->greenLand, [self](Texture2D* t) {
        self->keepGreenLand(t);
        self->onPartLoaded();
    });
    CustomTMXTiledMap::createAsync(
        data->worldResourceTmx,
        [self](CustomTMXTiledMap* map, void*) {
            // A map that failed to parse gets no buttons, trees or pools; the load still completes.
            if (ENGINE_CHECK(map, "loadTmxCallback")) {
                self->loadTileMap(map);
                // Raised before onPartLoaded below: with the order reversed, the map could be the
                // last part to arrive and the load would finish while buttons, trees and pools
                // were still to come.
                ++self->pendingSteps_;
                self->initLevNumInSteps(0);
            }
            self->onPartLoaded();
        },
        nullptr);
}

// The queued call holds a reference to the world, which is what allows the steps passed in to
// capture a bare `this`.
void BaseWorld::runNextFrame(std::function<void()> step) {
    RefPtr<BaseWorld> self(this);
    Director::getInstance()->runOnMainThread([self, step = std::move(step)] { step(); });
}

void BaseWorld::initLevNumInSteps(size_t first) {
    constexpr size_t kButtonsPerFrame = 25;
    const size_t count = initLevNum(first, kButtonsPerFrame);
    // A full batch means there may be more. With 100 objects the calls at 0, 25, 50 and 75 each
    // return 25, the call at 100 returns 0, and the chain moves on to the trees.
    if (count == kButtonsPerFrame) {
        runNextFrame([this, first] { initLevNumInSteps(first + kButtonsPerFrame); });
        return;
    }
    // Trees and pools get a frame each. The pending step raised with the map's arrival is released
    // after the last of them, so this chain can be what completes the load.
    runNextFrame([this] {
        loadBigTree();
        runNextFrame([this] {
            loadPool();
            --pendingSteps_;
            tryFinishLoad();
        });
    });
}

void BaseWorld::loadDecorateAsync() {
    const worldData* data = WorldManager::getInstance()->getWorldResouce(worldId_);
    if (!data) return;
    // The set drops repeats, so a picture used by several decorations is requested once.
    std::set<std::string> files;
    for (const auto& entry : data->decorate) files.insert(entry.decorateRes);
    // The pictures are decoded in the background; the sprites come once all of them are in the cache.
    ++pendingSteps_;
    // The extra one stands for the direct call at the end of this method. With 3 files the counter
    // starts at 4; with none it starts at 1, and that call alone finishes the step.
    auto waiting = std::make_shared<size_t>(files.size() + 1);
    RefPtr<BaseWorld> self(this);
    auto arrived = [self, waiting](Texture2D*) {
        // The texture is ignored, so a picture that could not be read counts as arrived too;
        // waiting for a success would leave the load unfinished.
        if (--*waiting != 0) return;
        self->loadDecorate();
        --self->pendingSteps_;
        self->tryFinishLoad();
    };
    for (const auto& file : files) loadTextureInBackground(file, arrived);
    arrived(nullptr);
}

void BaseWorld::onPartLoaded() {
    ++partsLoaded_;
    tryFinishLoad();
}

// The parts and the follow-up steps end in no fixed order, so each of them calls this and the last
// one passes the test.
void BaseWorld::tryFinishLoad() {
    if (partsExpected_ == 0 || partsLoaded_ != partsExpected_ || pendingSteps_ != 0 || !loadFinished_) return;
    loadGreensward();
    // The callback is taken out of the field before it runs, so it is called once per load, and a
    // callback that starts a new load can store its own without having it wiped here.
    LoadFinished done = std::move(loadFinished_);
    loadFinished_ = nullptr;
    done(callbackArg_);
}

// ---------------------------------------------------------------------------------------------------
// Bands, boards, decorations

void BaseWorld::loadFarBand(Texture2D* texture) { loadBand(texture, true); }
void BaseWorld::loadMiddleBand(Texture2D* texture) { loadBand(texture, false); }

// Each band has two possible parents: an odd-tagged holder that scrolls at half or 0.8 speed, and
// an even-tagged one that scrolls with the map. It starts under the first, and updateRation moves
// it between them. Both holders are made even without a texture.
void BaseWorld::loadBand(Texture2D* texture, bool far) {
    const int parallaxTag = far ? 1 : 3, fixedTag = far ? 2 : 4;
    const int z = far ? 10 : 30;
    const Vec2 offset(0, hudBottom_);
    bandHolders_[parallaxTag] = addHolder(z, Vec2(far ? 0.5f : 0.8f, 1), offset, parallaxTag);
    bandHolders_[fixedTag] = addHolder(z + 1, Vec2(1, 1), offset, fixedTag);
    if (!texture) return;
    // The width is what a slower band needs to cover the scroll across three pages, 2160 units:
    // 720 + 2160 * 0.5 = 1800 for the far band and 720 + 2160 * 0.8 = 2448 for the middle one. A
    // wide world adds 720. The anchors for world 1 follow from this: 0.2857143 * 2520 and
    // 0.22727272 * 3168 are both 720.
    const float width = far ? (isWide() ? 2520.f : 1800.f) : (isWide() ? 3168.f : 2448.f);
    auto band = TileSprite::createWithTexture2D(texture, width);
    if (!band) return;
    // In world 1 the anchor puts exactly one page of band left of the origin.
    band->setAnchorPoint(worldId_ == 1 ? Vec2(far ? 0.2857143f : 0.22727272f, 0) : Vec2::ZERO);
    band->setColor(far ? Color3B(81, 168, 151) : Color3B(182, 211, 147));
    bandHolders_[parallaxTag]->addChild(band.get());
    (far ? farBand_ : middleBand_) = band;
}

// The holder has no offset of its own here, so the bar height goes into each board's position.
// layoutForScreen still works, because it shifts the holder by the difference.
void BaseWorld::loadBoard() {
    boardNode_ = Node::create();
    addHolder(20, Vec2(1, 1), Vec2::ZERO, -1)->addChild(boardNode_.get());
    const float half = Director::getInstance()->getWinSize().width / 2;
    const std::string font = LocaleManager::getInstance()->getLocaleFontName();
    for (int i = 0; i < 4; ++i) {
        auto board = Sprite::createWithSpriteFrameName("level_number_board.png");
        if (!board) continue;
        board->setPosition(half + kPageWidth * static_cast<float>(i), hudBottom_ + 707.5f);
        // World 2, page 1 gives 200 + 25 - 99 = 126, so the board reads "126-150".
        const int first = 100 * worldId_ + 25 * i - 99;
        char text[32];
        std::snprintf(text, sizeof text, "%d-%d", first, first + 24);
        auto label = createLabel(text, font, 38);
        label->setTextColor(Color4B(104, 59, 2, 255));
        label->setPosition(148.5f, 76);
        board->addChild(label.get());
        boardNode_->addChild(board.get());
    }
}

void BaseWorld::loadBaseDesert() {
    baseDesert_ = TileSprite::create(kBaseDesertFile, isWide() ? 3600.f : 2880.f);
    if (!baseDesert_) return;
    // 0.2 of 3600 is 720: in world 1 the extra page lies left of the origin and the first desert
    // still starts at x 0.
    baseDesert_->setAnchorPoint(worldId_ == 1 ? Vec2(0.2f, 0) : Vec2::ZERO);
    addHolder(40, Vec2(1, 1), Vec2(0, hudBottom_), -1)->addChild(baseDesert_.get());
}

// As a child of the base desert the band sinks and rises with it. Child positions count from the
// desert's left edge, so x 0 covers the extra page of world 1 as well.
void BaseWorld::loadUpperBand(Texture2D* texture) {
    if (!texture || !baseDesert_) return;
    auto band = TileSprite::createWithTexture2D(texture, isWide() ? 3600.f : 2880.f);
    if (!band) return;
    band->setAnchorPoint(Vec2::ZERO);
    band->setPosition(0, 630);
    baseDesert_->addChild(band.get());
}

void BaseWorld::loadDecorate() {
    const worldData* data = WorldManager::getInstance()->getWorldResouce(worldId_);
    if (!data) return;
    // The same set of decorations is repeated on the four pages: an entry at x 100 appears at 100,
    // 820, 1540 and 2260. The extra page of a wide world gets none.
    for (int page = 1; page <= 4; ++page) {
        for (const auto& entry : data->decorate) {
            auto it = decorationLayers_.find(entry.layer);
            // An entry naming a layer outside 1 to 4 is skipped, not moved to another depth.
            if (it == decorationLayers_.end()) continue;
            auto sprite = Sprite::create(entry.decorateRes);
            if (!sprite) continue;
            sprite->setAnchorPoint(Vec2::ANCHOR_TOP_LEFT);
            sprite->setPosition(entry.x + kPageWidth * static_cast<float>(page - 1), entry.y);
            it->second->addChild(sprite.get());
        }
    }
}

Node* BaseWorld::getDecorationLayer(int layer) const {
    auto it = decorationLayers_.find(layer);
    return it == decorationLayers_.end() ? nullptr : it->second.get();
}

// ---------------------------------------------------------------------------------------------------
// Tile map: level buttons, trees, pools

void BaseWorld::loadTileMap(CustomTMXTiledMap* map) {
    tileMap_ = map;
    map->setAnchorPoint(Vec2::ZERO);
    map->setPosition(Vec2::ZERO);
    // At z 50 the map lies in front of the bands, the desert and the decorations. Trees and pools
    // are its children, so their positions include this shift of 45.
    addHolder(50, Vec2(1, 1), Vec2(45, hudBottom_), -1)->addChild(map);
}

void BaseWorld::initLevNum() { initLevNum(0, SIZE_MAX); }

// Returns 0 for an object to be skipped, which cannot clash with a real level because levels start
// at 1. World 3 accepts 201 to 300.
int BaseWorld::levelOfObject(const TMXObjectInfo& object) const {
    const Value& property = object.getProperty("level");
    const auto type = property.getType();
    if (type != Value::Type::INTEGER && type != Value::Type::INT64) {
        engine::log("BaseWorld: world %d: object %d has no integer \"level\"; skipped", worldId_, object.id);
        return 0;
    }
    // World w holds levels 100(w - 1) + 1 .. 100w; a number outside would shadow another world's button.
    const int64_t level = property.asInt64();
    const int64_t first = 100 * static_cast<int64_t>(worldId_ - 1) + 1;
    if (level < first || level >= first + 100) {
        engine::log("BaseWorld: world %d: object %d holds level %lld outside %lld..%lld; skipped", worldId_,
                    object.id, static_cast<long long>(level), static_cast<long long>(first),
                    static_cast<long long>(first + 99));
        return 0;
    }
    return static_cast<int>(level);
}

size_t BaseWorld::initLevNum(size_t first, size_t count) {
    if (!ENGINE_CHECK(tileMap_, "initLevNum")) return 0;
    const TMXObjectGroupInfo* group = tileMap_->getObjectGroup("objectlev");
    if (!group || first >= group->objects.size()) return 0;
    // Limiting count first keeps the sum from wrapping round: 25 + SIZE_MAX would come out as 24
    // and end the loop at once.
    const size_t end = std::min(group->objects.size(), first + std::min(count, group->objects.size()));
    const Size tile = tileMap_->getTileSize();
    for (size_t i = first; i < end; ++i) {
        const TMXObjectInfo& object = group->objects[i];
        const int level = levelOfObject(object);
        if (level == 0) continue;
        char name[32];
        std::snprintf(name, sizeof name, "level_%d", level);
        // The name is the key by which updateLevel finds a button again, so it has to be unique
        // within the map; the first object with a level keeps it.
        if (tileMap_->getChildByName(name)) {
            engine::log("BaseWorld: world %d: object %d repeats level %d; skipped", worldId_, object.id,
                        level);
            continue;
        }
        auto button = MapLevelButton::create(level);
        if (!button) continue;
        button->setPosition(object.x + tile.width / 2, object.y + tile.height / 2);
        button->setName(name);
        tileMap_->addChild(button.get(), 2);
    }
    // Counts the objects looked at, including skipped ones. Counting buttons instead would make
    // one bad object look like the end of the list to initLevNumInSteps.
    return end - first;
}

void BaseWorld::loadBigTree() {
    if (!tileMap_) return;
    auto* levels = LevelManager::getInstance();
    auto* worlds = WorldManager::getInstance();
    for (int s = 0; s < 4; ++s) {
        // Deserts are numbered from 1 across the worlds, four to each: world 3, slot 1 is desert 4
        // * 2 + 1 + 1 = 10.
        const int d = 4 * (worldId_ - 1) + s + 1;
        auto holder = Node::create();
        holder->setPosition(kPageWidth * static_cast<float>(s) + 540, 450);
        tileMap_->addChild(holder.get());
        const float r = getRatio(levels->getStarNum(d), worlds->getWater(d));
        // The earth turns green at a full ratio, later than the last tree stage: 199 of 200 stars
        // show the large tree on plain earth.
        auto earth = Sprite::createWithSpriteFrameName(r >= 1 ? kGreenEarthFrame : kEarthFrame);
        const int stage = getStageForRatio(r);
        auto tree = Sprite::createWithSpriteFrameName(kTreeFrames[stage]);
        if (!earth || !tree) continue;
        earth->setAnchorPoint(Vec2::ANCHOR_MIDDLE_BOTTOM);
        tree->setAnchorPoint(Vec2::ANCHOR_MIDDLE_BOTTOM);
        holder->addChild(earth.get());
        holder->addChild(tree.get(), earth->getLocalZOrder() + 2);
        // Recorded only when both sprites exist. For a slot without them getTreeStage answers -1
        // and the growth animations find no sprite and return.
        earthSprites_[s] = earth;
        treeSprites_[s] = tree;
        treeStages_[s] = stage;
    }
}

void BaseWorld::loadPool() {
    if (!tileMap_) return;
    auto* levels = LevelManager::getInstance();
    auto* worlds = WorldManager::getInstance();
    for (int s = 0; s < 4; ++s) {
        const int d = 4 * (worldId_ - 1) + s + 1;
        const int stars = levels->getStarNum(d), water = worlds->getWater(d);
        // A full desert gets no pool, and neither does one that needs no water. A missing pool is
        // therefore the normal sign of "nothing left to fill" in the methods below.
        if (stars < water) createPool(tileMap_.get(), s, stars, water, getRatio(stars, water));
    }
}

void BaseWorld::createPool(Node* map, int slot, int stars, int water, float ratio) {
    if (!ENGINE_CHECK(ratio >= 0 && ratio <= 1, "createPool")) return;
    PoolInfo info;
    info.stars = stars;
    info.water = water;
    info.pool = Node::create();
    // Lets the one FadeOut that addWater runs on the pool fade everything inside it; the nested
    // nodes switch it on as well to pass the opacity down.
    info.pool->setCascadeOpacityEnabled(true);
    info.pool->setPosition(kPageWidth * static_cast<float>(slot) + 540, 450);
    map->addChild(info.pool.get());

    const Vec2 lowerLeft(-90, -90), upperRight(90, 0);
    auto basin = DrawNode::create();
    basin->drawSolidRect(lowerLeft, upperRight, Color4F(1, 1, 1, 1));
    info.pool->addChild(basin.get());
    // The stencil has the basin's own rectangle, 180 wide and 90 high, so the ripples can be
    // larger than the pool and slide without showing outside it.
    auto stencil = DrawNode::create();
    stencil->drawSolidRect(lowerLeft, upperRight, Color4F(1, 1, 1, 1));
    auto clip = ClippingNode::create(stencil.get());
    clip->setCascadeOpacityEnabled(true);
    info.pool->addChild(clip.get());

    info.waterNode = Node::create();
    info.waterNode->setCascadeOpacityEnabled(true);
    // The level is set by lowering the water node: a half-full pool puts it at -35, a nearly full
    // one close to 0.
    info.waterNode->setPosition(0, (ratio - 1) * 70);
    clip->addChild(info.waterNode.get());
    auto back = Sprite::createWithSpriteFrameName("ripple_back.png");
    auto up = Sprite::createWithSpriteFrameName("ripple_up.png");
    // Pinned by its right edge and drifting right, the picture must be at least 180 + 117 = 297
    // wide, or a gap opens at the left before it jumps back.
    if (back) {
        back->setAnchorPoint(Vec2::ANCHOR_BOTTOM_RIGHT);
        back->setPosition(90, -89);
        info.waterNode->addChild(back.get());
        // Both ripples drift at 46.8 units a second and jump back.
        back->runAction(RepeatForever::create(Sequence::create(MoveBy::create(2.5f, Vec2(117, 0)),
                                                               Place::create(back->getPosition()))
                                                  .get())
                            .get());
    }
    // The mirror case, pinned at the left and drifting left by 188: it takes a picture of at least
    // 368 to cover the basin throughout.
    if (up) {
        up->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        up->setPosition(-90, -89);
        info.waterNode->addChild(up.get());
        up->runAction(RepeatForever::create(Sequence::create(MoveBy::create(4.017094f, Vec2(-188, 0)),
                                                             Place::create(up->getPosition()))
                                                .get())
                          .get());
    }

    info.board = Sprite::createWithSpriteFrameName("pool_number_board.png");
    if (info.board) {
        info.board->setPosition(0, -45);
        info.board->setScale(kPoolScale);
        info.board->setCascadeColorEnabled(true);
        info.board->setCascadeOpacityEnabled(true);
        // The cast cuts the fraction off, so 2 of 3 stars read 66%.
        info.percent = createLabel(formatPercent(static_cast<int>(ratio * 100)), kPoolFont, 60);
        info.percent->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
        info.percent->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        info.percent->setTextColor(Color4B(151, 212, 233, 255));
        info.percent->setPosition(49, 49);
        info.board->addChild(info.percent.get());
        info.pool->addChild(info.board.get());
    }
    pools_[slot] = std::move(info);
}

// ---------------------------------------------------------------------------------------------------
// Green land

void BaseWorld::keepGreenLand(Texture2D* texture) {
    greenLandTexture_ = texture;
    if (!texture) return;
    // One green desert is enough to keep the pixels, because loadGreensward is going to draw the
    // picture.
    for (int k = 1; k <= 4; ++k)
        if (LevelManager::getInstance()->isGreen(4 * (worldId_ - 1) + k)) return;
    // No desert here is green yet: the picture's decoded copy goes until a desert greens (it is read
    // from its file again when first drawn).
    texture->releasePixels();
}

RefPtr<Sprite> BaseWorld::createGreenLandSprite() const {
    // Falls back to the file when no texture was kept, for instance before it has arrived or after
    // it could not be read.
    if (greenLandTexture_) return Sprite::createWithTexture(greenLandTexture_.get());
    const worldData* data = WorldManager::getInstance()->getWorldResouce(worldId_);
    return data ? Sprite::create(data->greenLand) : nullptr;
}

void BaseWorld::addGreenLand(float left) {
    if (!baseDesert_) return;
    auto green = createGreenLandSprite();
    if (!green) return;
    green->setAnchorPoint(Vec2::ZERO);
    // `left` counts from the first desert, but a child's x counts from the base desert's left
    // edge. In world 1 page 0 goes to 0 + 720 = 720 and the extra page to -720 + 720 = 0;
    // elsewhere the two are equal.
    green->setPosition(left - getBaseDesertLeft(), 0);
    baseDesert_->addChild(green.get(), baseDesert_->getLocalZOrder() + 1);
}

void BaseWorld::loadGreensward() {
    if (!ENGINE_CHECK(WorldManager::getInstance()->getWorldResouce(worldId_), "loadGreensward")) return;
    const int last = WorldManager::getInstance()->getWorldCount();
    for (int s = 0; s < 4; ++s) {
        auto flag = greenswardFlags_.find(s + 1);
        if (!ENGINE_CHECK(flag != greenswardFlags_.end(), "loadGreensward")) continue;
        // A desert already shown green keeps its one picture (this runs again on every refresh).
        if (flag->second.greensward) continue;
        if (!LevelManager::getInstance()->isGreen(4 * (worldId_ - 1) + s + 1)) continue;
        addGreenLand(kPageWidth * static_cast<float>(s));
        // The extra page beside the first or last desert of the whole strip greens with it.
        if (worldId_ == 1 && s == 0) addGreenLand(-kPageWidth);
        if (worldId_ == last && s == 3) addGreenLand(4 * kPageWidth);
        flag->second.greensward = true;
    }
}

// Deserts count from 1 here, unlike the slots from 0 used for trees and pools. A wrong k answers
// true, the same as a desert with no greening left to play.
bool BaseWorld::getGreenswardState(int k) const {
    if (!ENGINE_CHECK(k >= 1 && k <= 4, "getGreenswardState")) return true;
    auto it = greenswardFlags_.find(k);
    if (!ENGINE_CHECK(it != greenswardFlags_.end(), "getGreenswardState")) return true;
    return it->second.greensward;
}

// Wipes desert k green from left to right and returns the seconds this takes, or 0 when there is
// nothing to play because it is already green or something needed is absent.
float BaseWorld::playChangeGreenAnimat(int k) {
    if (!ENGINE_CHECK(k >= 1 && k <= 4, "playChangeGreenAnimat")) return 0;
    if (!ENGINE_CHECK(WorldManager::getInstance()->getWorldResouce(worldId_), "playChangeGreenAnimat"))
        return 0;
    auto flag = greenswardFlags_.find(k);
    if (!ENGINE_CHECK(flag != greenswardFlags_.end(), "playChangeGreenAnimat")) return 0;
    if (flag->second.greensward) return 0;
    // Set before the animation and not after it, so a loadGreensward during the 1.5 seconds does
    // not put a second green picture under the moving mask.
    flag->second.greensward = true;
    if (!baseDesert_) return 0;

    const float pageLeft = kPageWidth * static_cast<float>(k - 1) - getBaseDesertLeft();
    const int z = baseDesert_->getLocalZOrder() + 1;
    // The stencil slides in from the left, its soft edge (mask_1) leading.
    auto stencil = Node::create();
    if (auto fill = TileSprite::create(kMaskFillFile, Size(kPageWidth, 707))) {
        fill->setAnchorPoint(Vec2::ZERO);
        stencil->addChild(fill.get());
    }
    if (auto edge = Sprite::create(kMaskEdgeFile)) {
        edge->setAnchorPoint(Vec2::ZERO);
        edge->setPosition(kPageWidth, 0);
        stencil->addChild(edge.get());
    }
    // At -1117 the fill spans -1117 to -397, outside the page, with the edge picture following it
    // from -397. After a move of 1117 the fill covers 0 to 720 exactly, which is why the two
    // numbers must stay equal.
    stencil->setPositionX(-1117);
    stencil->runAction(MoveBy::create(1.5f, Vec2(1117, 0)).get());
    auto clip = ClippingNode::create(stencil.get());
    clip->setInverted(false);
    clip->setAlphaThreshold(0.05f);
    clip->setPosition(pageLeft, 0);
    baseDesert_->addChild(clip.get(), z);
    RefPtr<Sprite> green = createGreenLandSprite();
    if (green) {
        green->setAnchorPoint(Vec2::ZERO);
        clip->addChild(green.get());
    }

    const int last = WorldManager::getInstance()->getWorldCount();
    // The extra pages at the ends of the strip turn green at once; the wipe covers only the
    // desert's own page.
    if (worldId_ == 1 && k == 1) addGreenLand(-kPageWidth);
    if (worldId_ == last && k == 4) addGreenLand(4 * kPageWidth);
    AudioManager::getInstance()->playAudioEffect(AudioCues::MAP_GREENING, 1.0f);

    RefPtr<TileSprite> base = baseDesert_;
    runAction(Sequence::create(DelayTime::create(1.5f), CallFunc::create([base, clip, green, pageLeft, z] {
                                   if (green) {
                                       // The picture moves from the mask to the desert without a
                                       // visible jump: at 0 inside a node at pageLeft and at
                                       // pageLeft on the desert are the same place. It has to
                                       // leave the mask before the mask is removed.
                                       RefPtr<Sprite> keep = green;
                                       keep->removeFromParentAndCleanup(false);
                                       keep->setPosition(pageLeft, 0);
                                       base->addChild(keep.get(), z);
                                   }
                                   clip->removeFromParent();
                               }))
                  .get());
    return 1.5f;
}

// ---------------------------------------------------------------------------------------------------
// Queries

int BaseWorld::getTreeStage(int slot) const {
    auto it = treeStages_.find(slot);
    return it == treeStages_.end() ? -1 : it->second;
}

Sprite* BaseWorld::getTreeSprite(int slot) const {
    auto it = treeSprites_.find(slot);
    return it == treeSprites_.end() ? nullptr : it->second.get();
}

Sprite* BaseWorld::getEarthSprite(int slot) const {
    auto it = earthSprites_.find(slot);
    return it == earthSprites_.end() ? nullptr : it->second.get();
}

// Null when the slot has no pool. The pointer refers into pools_, so it must not be kept: addWater
// erases the entry once a filled pool has faded.
const BaseWorld::PoolInfo* BaseWorld::getPoolInfo(int slot) const {
    auto it = pools_.find(slot);
    return it == pools_.end() ? nullptr : &it->second;
}

bool BaseWorld::getWaterFlx(int slot, float& height) const {
    if (!ENGINE_CHECK(slot >= 0 && slot <= 3, "getWaterFlx")) return false;
    auto it = pools_.find(slot);
    if (it == pools_.end()) return false;
    // 3 of 10 stars give 19.5 of a possible 65. `height` is left untouched when the method returns
    // false.
    height = static_cast<float>(it->second.stars) * 65 / static_cast<float>(std::max(it->second.water, 1));
    return true;
}

bool BaseWorld::isFirstMagicTreeDevelop(int addedStars) const {
    auto it = pools_.find(0);
    if (it == pools_.end()) return false;
    const PoolInfo& pool = it->second;
    // Looks at the first desert alone. 8 of 10 stars plus 2 gives true; 199 of 200 plus 1 gives
    // false, because the tree reached its last stage at 0.99.
    return pool.stars < pool.water && pool.stars + addedStars >= pool.water && getTreeStage(0) < 2;
}

// ---------------------------------------------------------------------------------------------------
// Changes

void BaseWorld::updateLevel(int level) {
    if (!tileMap_) return;
    char name[32];
    std::snprintf(name, sizeof name, "level_%d", level);
    if (auto* button = dynamic_cast<MapLevelButton*>(tileMap_->getChildByName(name))) button->updateTree();
}

void BaseWorld::updateAllLevel() {
    const int first = 100 * (worldId_ - 1) + 1;
    for (int level = first; level < first + 100; ++level) updateLevel(level);
    loadGreensward();
    auto* levels = LevelManager::getInstance();
    for (int s = 0; s < 4; ++s) {
        auto it = pools_.find(s);
        if (it == pools_.end()) continue;
        // Capped at the pool's need, so surplus stars are not poured in. A pool that is full but
        // still fading has stars equal to water and gets nothing from a second refresh.
        const int c = std::min(levels->getStarNum(4 * (worldId_ - 1) + s + 1), it->second.water);
        if (c > it->second.stars) addWater(s, c - it->second.stars, true);
    }
}

// Pours n stars into a pool and returns how long the caller should allow: 1.4 seconds, or 1.7 when
// this fills it. With `animate` false nothing changes and the call merely answers that question.
float BaseWorld::addWater(int slot, int n, bool animate) {
    if (!ENGINE_CHECK(slot >= 0 && slot <= 3 && n >= 1, "addWater")) return 0;
    auto it = pools_.find(slot);
    if (it == pools_.end()) return 0;
    PoolInfo& pool = it->second;
    const float water = static_cast<float>(std::max(pool.water, 1));
    // An empty pool takes 4.5 seconds to fill, a part of it proportionally less: 2 of 10 stars
    // take 0.9.
    const float g = static_cast<float>(n) * 4.5f / water;
    const int before = pool.stars;
    if (animate) {
        // Stored at once while the picture catches up, so that a further call during the animation
        // starts from the new total.
        pool.stars = before + n;
        const float p = static_cast<float>(pool.stars) / water;
        // More stars than needed would give over 100%, so the text is capped.
        const int percent = std::min(100, static_cast<int>(p * 100));
        const int stage = getStageForRatio(p);
        if (stage > getTreeStage(slot)) {
            playBigPoplarGrowupAnimat(slot, stage);
            if (pool.stars >= pool.water) playBigPoplarEarthGreenAnimat(slot);
        }
        if (pool.waterNode)
            pool.waterNode->runAction(MoveBy::create(g, Vec2(0, static_cast<float>(n) * 65 / water)).get());
        if (pool.board) {
            // The label is held separately because the number changes inside a delayed step, when
            // the pool's entry need not exist any more.
            RefPtr<Label> label = pool.percent;
            // The board appears, waits, grows, changes its number at full size and springs back.
            // With g = 4.5 the number changes after 0.3 + 3.3 + 0.1 = 3.7 seconds, shortly before
            // the water stops. Small amounts would make the wait negative (0.9 - 1.2), hence the
            // minimum of 0.1.
            pool.board->runAction(
                Sequence::create(FadeIn::create(0.3f), DelayTime::create(std::max(g - 1.2f, 0.1f)),
                                 ScaleTo::create(0.1f, 1), CallFunc::create([label, percent] {
                                     if (label) label->setString(formatPercent(percent));
                                 }),
                                 DelayTime::create(0.2f),
                                 EaseElasticOut::create(ScaleTo::create(0.8f, kPoolScale).get(), 0.2f))
                    .get());
        }
    }
    if (before + n < pool.water) return 1.4f;
    if (animate) {
        RefPtr<BaseWorld> self(this);
        // The entry is erased after the fade, not now, because `pool` refers to it and queries
        // during the animation still find it. The node itself outlives the erase: its parent holds
        // it until RemoveSelf.
        pool.pool->runAction(Sequence::create(DelayTime::create(std::max(g, 1.4f)), FadeOut::create(0.3f),
                                              CallFunc::create([self, slot] { self->pools_.erase(slot); }),
                                              RemoveSelf::create())
                                 .get());
    }
    return 1.7f;
}

// Grows the larger tree out of the ground over the old one and returns the length, 0.2 + 0.07 +
// 0.03 = 0.3 seconds. A stage that is not above the current one returns 0, so a tree cannot
// shrink.
float BaseWorld::playBigPoplarGrowupAnimat(int slot, int stage) {
    if (!ENGINE_CHECK(slot >= 0 && slot <= 3 && stage >= 0 && stage <= 2, "playBigPoplarGrowupAnimat"))
        return 0;
    if (getTreeStage(slot) >= stage) return 0;
    Sprite* tree = getTreeSprite(slot);
    if (!tree || !tree->getParent()) return 0;
    auto overlay = Sprite::createWithSpriteFrameName(kTreeFrames[stage]);
    if (!overlay) return 0;
    overlay->setAnchorPoint(Vec2::ANCHOR_MIDDLE_BOTTOM);
    overlay->setPosition(tree->getPosition());
    // Height 0 with the anchor at the bottom centre makes it rise from the ground.
    overlay->setScale(1, 0);
    tree->getParent()->addChild(overlay.get(), tree->getLocalZOrder() + 1);
    AudioManager::getInstance()->playAudioEffect(AudioCues::getMagicTreeCue(stage), 1.0f);
    RefPtr<BaseWorld> self(this);
    // The real tree changes its frame while the stretched overlay stands in front, so the swap is
    // hidden and the overlay can simply be removed at the end. getTreeStage reports the old stage
    // until that moment.
    overlay->runAction(Sequence::create(ScaleTo::create(0.2f, 1, 1.3f), CallFunc::create([self, slot, stage] {
                                            if (Sprite* t = self->getTreeSprite(slot))
                                                t->setSpriteFrame(kTreeFrames[stage]);
                                            self->treeStages_[slot] = stage;
                                        }),
                                        ScaleTo::create(0.07f, 1, 0.85f), ScaleTo::create(0.03f, 1, 1),
                                        RemoveSelf::create())
                           .get());
    return 0.3f;
}

void BaseWorld::playBigPoplarEarthGreenAnimat(int slot) {
    if (!ENGINE_CHECK(slot >= 0 && slot <= 3, "playBigPoplarEarthGreenAnimat")) return;
    Sprite* earth = getEarthSprite(slot);
    if (!earth || !earth->getParent()) return;
    if (auto overlay = Sprite::createWithSpriteFrameName(kGreenEarthFrame)) {
        overlay->setAnchorPoint(Vec2::ANCHOR_MIDDLE_BOTTOM);
        overlay->setPosition(earth->getPosition());
        overlay->setOpacity(0);
        earth->getParent()->addChild(overlay.get(), earth->getLocalZOrder());
        // Fades in during the same 0.3 seconds in which the old earth fades out.
        overlay->runAction(Sequence::create(FadeIn::create(0.3f), RemoveSelf::create()).get());
    }
    RefPtr<Sprite> keep(earth);
    // Once faded, the old sprite takes the green frame and full opacity, replacing the overlay
    // that leaves at the same time. The sprite in earthSprites_ therefore stays the one on screen.
    earth->runAction(Sequence::create(FadeOut::create(0.3f), CallFunc::create([keep] {
                                          keep->setSpriteFrame(kGreenEarthFrame);
                                          keep->setOpacity(255);
                                      }))
                         .get());
}

// Handles hiding alone; `true` does nothing. The board comes back through the FadeIn that addWater
// runs on it.
void BaseWorld::setCircleVisble(int slot, bool visible) {
    if (visible) return;
    auto it = pools_.find(slot);
    if (it != pools_.end() && it->second.board) it->second.board->runAction(FadeOut::create(0.2f).get());
}

// ---------------------------------------------------------------------------------------------------
// Vertical moves and parallax

namespace {
// One depth shared by the worlds, so that neighbours sink equally far; setFallDepth does not let
// it go below MAP_FALL_DEPTH.
float fallDepth = BaseWorld::MAP_FALL_DEPTH;
}  // namespace

void BaseWorld::setFallDepth(float depth) { fallDepth = std::max(depth, MAP_FALL_DEPTH); }

float BaseWorld::getFallDepth() { return fallDepth; }

void BaseWorld::playMapMoveAnimat(bool up, bool keepMap, bool immediate) {
    // mapFall_ is true while the content is down, so a move makes sense when `up` equals it:
    // rising from below or sinking from above.
    if (up != mapFall_) {
        // Already where it is asked to be.
        mapFall_ = !up;
        return;
    }
    playMapAnimat(up ? Vec2::ZERO : Vec2(0, -fallDepth), keepMap, immediate);
    mapFall_ = !up;
}

void BaseWorld::playMapAnimat(const Vec2& target, bool keepMap, bool immediate) {
    // Set before anything moves because the finish reads it later: content that has been sent up
    // again must not be hidden by the end of an earlier fall.
    contentUp_ = target.y >= 0;
    setVisible(true);
    if (tileMap_) tileMap_->setVisible(true);
    RefPtr<BaseWorld> self(this);
    // Runs at the end of a move and hides what has sunk: just the tile map when keepMap is set,
    // otherwise the whole world. After a rise it does nothing.
    auto finish = [self, keepMap] {
        if (self->contentUp_) return;
        if (keepMap) {
            if (self->tileMap_) self->tileMap_->setVisible(false);
        } else {
            self->setVisible(false);
        }
    };
    struct Mover {
        Node* node;
        float duration;
        bool yOnly;
    };
    // Near parts arrive in 1.2 seconds and far ones in up to 2, which gives the fall its depth.
    // The two bands move in y alone because updateRation sets their x, and a full MoveTo would
    // pull it back to 0.
    const Mover movers[] = {
        {farBand_.get(), 2.0f, true},         {middleBand_.get(), 1.6f, true},
        {boardNode_.get(), 1.6f, false},      {baseDesert_.get(), 1.2f, false},
        {tileMap_.get(), 1.2f, false},        {getDecorationLayer(1), 1.2f, false},
        {getDecorationLayer(2), 1.6f, false}, {getDecorationLayer(3), 2.0f, false},
        {getDecorationLayer(4), 2.0f, false},
    };
    for (const Mover& m : movers) {
        if (!m.node) continue;
        // Running moves are stopped for the immediate case too; otherwise they would carry the
        // part away from the place it is just given.
        m.node->stopAllActionsByTag(kMapMoveTag);
        if (immediate) {
            if (m.yOnly)
                m.node->setPositionY(target.y);
            else
                m.node->setPosition(target);
        }
    }
    // The finish of the previous move waits under the same tag on the world itself, so it is
    // cancelled along with the moves.
    stopAllActionsByTag(kMapMoveTag);
    if (immediate) {
        finish();
        return;
    }
    for (const Mover& m : movers) {
        if (!m.node) continue;
        // The created actions are temporaries that live to the end of this statement; `move` takes
        // its own reference within it, so the raw pointers stay valid.
        RefPtr<ActionInterval> move(
            m.yOnly ? static_cast<ActionInterval*>(MoveYTo::create(m.duration, target.y).get())
                    : static_cast<ActionInterval*>(MoveTo::create(m.duration, target).get()));
        auto eased = EaseElasticOut::create(move.get(), 0.4f);
        // The tag goes on the easing action because that is the one the node runs, and so the one
        // stopAllActionsByTag has to find.
        eased->setTag(kMapMoveTag);
        m.node->runAction(eased.get());
    }
    // The far band is the slowest part; the finish follows it.
    auto done = Sequence::create(DelayTime::create(2.0f), CallFunc::create(finish));
    done->setTag(kMapMoveTag);
    runAction(done.get());
}

// Switches the two bands between slow scrolling and scrolling with the map. `fromLeft` matters
// only in the second case, where it tells at which end of the world the bands are pinned.
void BaseWorld::updateRation(bool parallax, bool fromLeft) {
    auto place = [this](RefPtr<TileSprite>& band, int tag, float x) {
        if (!band) return;
        auto holder = bandHolders_.find(tag);
        if (holder == bandHolders_.end()) return;
        // Re-hung only when the parent differs. The band is detached without cleanup so that a
        // vertical move still running on it goes on, and held meanwhile so that it is not freed.
        if (band->getParent() != holder->second.get()) {
            RefPtr<TileSprite> keep = band;
            keep->removeFromParentAndCleanup(false);
            holder->second->addChild(keep.get());
        }
        band->setPositionX(x);
    };
    const bool atLastPage = !parallax && !fromLeft;
    // At the last page the map has scrolled 2160 units but the far band only half of that, so
    // under the fixed holder it needs x = 2160 * 0.5 = 1080 to stay in the same place on screen.
    // For the middle band it is 2160 * 0.2 = 432. At the first page nothing has scrolled, and 0
    // fits both.
    place(farBand_, parallax ? 1 : 2, atLastPage ? 1080.f : 0.f);
    place(middleBand_, parallax ? 3 : 4, atLastPage ? 432.00003f : 0.f);
}
