/*
 * Describes a rectangle of a texture, kept in pixels together with its trim offset and untrimmed
 * size. The getters divide by the texture's content scale to give design units, and texCoordAt()
 * maps a point of the upright picture to texture coordinates, undoing any stored rotation.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {
// Pixels per design unit of a frame's texture, as it was made (soft pictures are kept at half of it).
float scaleOf(const Texture2D* t) {
    return t ? t->getContentScale() : Director::getInstance()->getContentScaleFactor();
}
}  // namespace

RefPtr<SpriteFrame> SpriteFrame::create(const std::string& textureFile, const Rect& rect) {
    Texture2D* t = TextureCache::getInstance()->addImage(textureFile);
    if (!t) return nullptr;
    return createWithTexture(t, rect);
}

RefPtr<SpriteFrame> SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                                   const Vec2& offset, const Size& original) {
    return createRef<SpriteFrame>(texture, rect, rotated, offset, original);
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& original) {
    if (!ENGINE_CHECK(texture, "SpriteFrame::init")) return false;
    texture_ = texture;
    rectInPixels_ = rect;
    rotated_ = rotated;
    offsetInPixels_ = offset;
    // If either side is not positive the picture counts as untrimmed and takes the rectangle's
    // size.
    originalSizeInPixels_ = (original.width > 0 && original.height > 0) ? original : rect.size;
    return true;
}

RefPtr<SpriteFrame> SpriteFrame::clone() const {
    return createWithTexture(texture_.get(), rectInPixels_, rotated_, offsetInPixels_, originalSizeInPixels_);
}

Rect SpriteFrame::getRect() const {
    float s = scaleOf(texture_.get());
    // At scale 2, a rectangle 60 pixels wide reads as 30 units.
    return Rect(rectInPixels_.origin / s, rectInPixels_.size * (1 / s));
}

Vec2 SpriteFrame::getOffset() const { return offsetInPixels_ / scaleOf(texture_.get()); }

Size SpriteFrame::getOriginalSize() const { return originalSizeInPixels_ * (1 / scaleOf(texture_.get())); }

Vec2 SpriteFrame::texCoordAt(float u, float v) const {
    float texW = static_cast<float>(texture_->getPixelsWide()),
          texH = static_cast<float>(texture_->getPixelsHigh());
    const Rect& r = rectInPixels_;
    float px, py;  // picture pixels from the top left
    if (rotated_) {
        // The size is that of the upright picture, so a rotated one covers height across and width
        // down. With origin (20, 10) and size 60x40, the top left (u 0, v 1) lies at pixel (60,
        // 10).
        px = r.origin.x + v * r.size.height;
        py = r.origin.y + u * r.size.width;
    } else {
        px = r.origin.x + u * r.size.width;
        py = r.origin.y + (1 - v) * r.size.height;
    }
    // Pixels count down from the top but texture coordinates count up, hence the 1 - : in a
    // 200x100 texture, pixel (60, 10) gives (0.3, 0.9).
    return Vec2(px / texW, 1 - py / texH);
}

}  // namespace engine
