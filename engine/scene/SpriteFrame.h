/// A sprite frame: a rectangle of a texture, possibly trimmed and stored turned, that a sprite shows.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"

namespace engine {

/// Rectangle of a texture with the trim offset and untrimmed size of the picture it came from.
/// Pixel rectangles have their origin at the picture's top left; design sizes divide pixels by the
/// content scale factor. A rotated frame is stored turned 90 degrees clockwise in its texture.
class SpriteFrame : public Ref {
public:
    /// The whole of a picture file, or a rectangle of it (pixels).
    static RefPtr<SpriteFrame> create(const std::string& textureFile, const Rect& rectInPixels);
    static RefPtr<SpriteFrame> createWithTexture(Texture2D* texture, const Rect& rectInPixels,
                                                 bool rotated = false,
                                                 const Vec2& offsetInPixels = Vec2::ZERO,
                                                 const Size& originalSizeInPixels = Size::ZERO);
    bool init(Texture2D* texture, const Rect& rectInPixels, bool rotated, const Vec2& offsetInPixels,
              const Size& originalSizeInPixels);
    RefPtr<SpriteFrame> clone() const;

    Texture2D* getTexture() const { return texture_.get(); }
    void setTexture(Texture2D* t) { texture_ = t; }
    /// Trimmed rectangle in texture pixels (unrotated width and height).
    const Rect& getRectInPixels() const { return rectInPixels_; }
    /// Trimmed rectangle in design units.
    Rect getRect() const;
    bool isRotated() const { return rotated_; }
    /// Centre of the trimmed rectangle minus centre of the untrimmed picture (x right, y up).
    const Vec2& getOffsetInPixels() const { return offsetInPixels_; }
    Vec2 getOffset() const;
    const Size& getOriginalSizeInPixels() const { return originalSizeInPixels_; }
    /// Untrimmed size in design units (a sprite showing the frame has this content size).
    Size getOriginalSize() const;
    /// Texture coordinate of a point of the trimmed rectangle given as fractions u (right) and v (up).
    Vec2 texCoordAt(float u, float v) const;

private:
    RefPtr<Texture2D> texture_;
    Rect rectInPixels_;
    bool rotated_ = false;
    Vec2 offsetInPixels_;
    Size originalSizeInPixels_;
};

}  // namespace engine
