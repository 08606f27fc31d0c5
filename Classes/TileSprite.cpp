/*
 * Covers a rectangle with copies of one picture, one child sprite per cell. The create overloads
 * turn a file, texture or sprite into a frame and hand it to make, which builds the node through
 * initWithFrame; layTiles does the filling. changeStencil clears the old copies and fills again.
 * The sprites in tiles_ are also the node's children.
 */
#include "TileSprite.h"

#include <cmath>
#include <new>

#include "engine/render/TextureCache.h"

using namespace engine;

namespace {

RefPtr<SpriteFrame> frameOfTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    return SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSizeInPixels()));
}

RefPtr<SpriteFrame> frameOfFile(const std::string& file) {
    return frameOfTexture(TextureCache::getInstance()->addImage(file));
}

RefPtr<TileSprite> make(SpriteFrame* frame, const Size& size) {
    if (!frame) return nullptr;
    RefPtr<TileSprite> tiles(new (std::nothrow) TileSprite());
    if (!tiles || !tiles->initWithFrame(frame, size)) return nullptr;
    return tiles;
}

}  // namespace

RefPtr<TileSprite> TileSprite::create(const std::string& file, const Size& size) {
    return make(frameOfFile(file).get(), size);
}

RefPtr<TileSprite> TileSprite::create(Sprite* sprite, const Size& size) {
    return make(sprite ? sprite->getSpriteFrame() : nullptr, size);
}

RefPtr<TileSprite> TileSprite::createWithTexture2D(Texture2D* texture, const Size& size) {
    return make(frameOfTexture(texture).get(), size);
}

RefPtr<TileSprite> TileSprite::create(const std::string& file, float width) {
    auto frame = frameOfFile(file);
    // The height is read from the frame, so a failed load has to be caught here, ahead of the
    // check in make.
    return frame ? make(frame.get(), Size(width, frame->getOriginalSize().height)) : nullptr;
}

RefPtr<TileSprite> TileSprite::createWithTexture2D(Texture2D* texture, float width) {
    auto frame = frameOfTexture(texture);
    return frame ? make(frame.get(), Size(width, frame->getOriginalSize().height)) : nullptr;
}

bool TileSprite::initWithFrame(SpriteFrame* frame, const Size& size) {
    if (!Node::init() || !frame) return false;
    layTiles(frame, size);
    return true;
}

bool TileSprite::changeStencil(const std::string& file, const Size& size) {
    auto frame = frameOfFile(file);
    // Nothing is removed until the new picture is in hand, so a failed load keeps the old tiles.
    if (!frame) return false;
    removeTiles();
    layTiles(frame.get(), size);
    return true;
}

void TileSprite::setColor(const Color3B& color) {
    for (auto& tile : tiles_) tile->setColor(color);
}

void TileSprite::removeTiles() {
    for (auto& tile : tiles_) tile->removeFromParent();
    tiles_.clear();
}

void TileSprite::layTiles(SpriteFrame* frame, const Size& size) {
    // Set first, so the node has the asked size even when the check below lays nothing.
    setContentSize(size);
    const Rect rect = frame->getRect();
    const float w = rect.size.width, h = rect.size.height;
    if (w <= 0 || h <= 0 || size.width <= 0 || size.height <= 0) return;
    // Rounds up so a cut tile covers the remainder: 250 wide with tiles of 100 gives 3 columns.
    // The small subtraction keeps a float quotient such as 3.00001 from adding a fourth.
    const int columns = static_cast<int>(std::ceil(size.width / w - 1e-4f));
    const int rows = static_cast<int>(std::ceil(size.height / h - 1e-4f));
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            auto tile = Sprite::createWithSpriteFrame(frame);
            if (!tile) continue;
            const float x = w * static_cast<float>(column), y = h * static_cast<float>(row);
            // The last column and row show only the part of the picture that still fits.
            const float cw = std::min(w, size.width - x), ch = std::min(h, size.height - y);
            // With h 100 and ch 30 the rect starts 70 further down the picture, so its lower 30
            // rows show and the cut falls at the top.
            if (cw < w || ch < h) tile->setTextureRect(Rect(rect.origin.x, rect.origin.y + (h - ch), cw, ch));
            tile->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
            tile->setPosition(x, y);
            addChild(tile.get());
            tiles_.push_back(tile);
        }
    }
}
