/*
 * Builds a stretched picture from up to nine quads, so that corners keep their size while the
 * middle parts fill the content size. rebuild() derives all vertices from the frame, cap insets,
 * content size and displayed colour, and runs whenever one of the first three changes. Colour and
 * opacity changes just recolour the existing vertices. draw() submits the stored lists as one
 * batch.
 */
#include "engine/scene/NineSliceSprite.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/RenderCommand.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {

RefPtr<NineSliceSprite> NineSliceSprite::create(const std::string& file, const Rect& capInsets) {
    Texture2D* t = TextureCache::getInstance()->addImage(file);
    if (!t) return nullptr;
    auto f = SpriteFrame::createWithTexture(t, Rect(Vec2::ZERO, t->getContentSizeInPixels()));
    return createWithSpriteFrame(f.get(), capInsets);
}

RefPtr<NineSliceSprite> NineSliceSprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) return nullptr;
    auto s = createRef<NineSliceSprite>();
    return s && s->initWithSpriteFrame(frame, capInsets) ? s : nullptr;
}

RefPtr<NineSliceSprite> NineSliceSprite::createWithSpriteFrameName(const std::string& name,
                                                                   const Rect& capInsets) {
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!f) {
        log("NineSliceSprite: no sprite frame named %s", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(f, capInsets);
}

bool NineSliceSprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) return false;
    anchorPoint_ = Vec2::ANCHOR_MIDDLE;
    frame_ = frame;
    capInsets_ = capInsets;
    // Starts at the picture's own size. The Node version avoids a rebuild here, as rebuild()
    // follows anyway.
    Node::setContentSize(frame->getRect().size);
    rebuild();
    return true;
}

void NineSliceSprite::setCapInsets(const Rect& insets) {
    capInsets_ = insets;
    rebuild();
}

void NineSliceSprite::setSpriteFrame(SpriteFrame* frame) {
    if (!ENGINE_CHECK(frame, "NineSliceSprite::setSpriteFrame")) return;
    frame_ = frame;
    // The content size stays as it was; the new picture is stretched to it with the same cap
    // insets.
    rebuild();
}

void NineSliceSprite::setContentSize(const Size& s) {
    Node::setContentSize(s);
    rebuild();
}

void NineSliceSprite::updateDisplayedColor(const Color3B& p) {
    Node::updateDisplayedColor(p);
    Color4B c = premultipliedColor(displayedColor_, displayedOpacity_);
    // Positions and texture coordinates do not depend on colour, so the patches need not be cut
    // again.
    for (auto& v : vertices_) v.colors = c;
}

void NineSliceSprite::updateDisplayedOpacity(uint8_t p) {
    Node::updateDisplayedOpacity(p);
    Color4B c = premultipliedColor(displayedColor_, displayedOpacity_);
    for (auto& v : vertices_) v.colors = c;
}

void NineSliceSprite::rebuild() {
    raiseRedraw();
    vertices_.clear();
    indices_.clear();
    if (!frame_) return;
    Size pic = frame_->getRect().size;
    if (pic.width <= 0 || pic.height <= 0) return;
    Rect c = capInsets_;
    // The default thirds apply only if the origin is zero as well. Insets such as (10, 10, 0, 0)
    // are used as given: on a 30 x 30 picture they make caps of 10 at the left and top and 20 at
    // the right and bottom.
    if (c.size.width <= 0 && c.size.height <= 0 && c.origin == Vec2::ZERO)
        c = Rect(pic.width / 3, pic.height / 3, pic.width / 3, pic.height / 3);
    // Caps in picture units, clamped so they never overlap.
    float left = clampf(c.origin.x, 0, pic.width),
          right = clampf(pic.width - c.getMaxX(), 0, pic.width - left);
    // The insets count down from the picture's top. The second cap can take no more than the first
    // one leaves, so top + bottom never exceeds the picture's height.
    float top = clampf(c.origin.y, 0, pic.height),
          bottom = clampf(pic.height - c.getMaxY(), 0, pic.height - top);
    float w = contentSize_.width, h = contentSize_.height;
    // When the content is smaller than both caps, the caps shrink in proportion.
    float kx = (left + right) > w && (left + right) > 0 ? w / (left + right) : 1;
    // With caps of 10 and 10 and a height of 10 the factor is 0.5: each cap becomes 5 high and the
    // middle row vanishes.
    float ky = (top + bottom) > h && (top + bottom) > 0 ? h / (top + bottom) : 1;
    // A picture 30 wide with caps of 10, stretched to 90, is cut at x = 0, 10, 80, 90 and at u =
    // 0, 1/3, 2/3, 1. The u values ignore kx, so a shrunken cap still shows its whole part of the
    // picture.
    const float xs[4] = {0, left * kx, w - right * kx, w};
    // Rows run from the bottom up, which is why the bottom cap comes first here and in vs.
    const float ys[4] = {0, bottom * ky, h - top * ky, h};
    const float us[4] = {0, left / pic.width, 1 - right / pic.width, 1};
    const float vs[4] = {0, bottom / pic.height, 1 - top / pic.height, 1};
    Color4B color = premultipliedColor(displayedColor_, displayedOpacity_);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // Patches without area are left out, so the vertex count can be below 36.
            if (xs[col + 1] - xs[col] <= 0 || ys[row + 1] - ys[row] <= 0) continue;
            // Index of the patch's first vertex; the six indices below rely on the order top left,
            // bottom left, top right, bottom right.
            auto base = static_cast<uint16_t>(vertices_.size());
            auto vert = [&](int ci, int ri) {
                V3F_C4B_T2F v;
                v.vertices = Vec3(xs[ci], ys[ri], 0);
                v.colors = color;
                v.texCoords = frame_->texCoordAt(us[ci], vs[ri]);
                vertices_.push_back(v);
            };
            vert(col, row + 1);      // top left
            vert(col, row);          // bottom left
            vert(col + 1, row + 1);  // top right
            vert(col + 1, row);      // bottom right
            for (uint16_t i : {0, 1, 2, 3, 2, 1}) indices_.push_back(static_cast<uint16_t>(base + i));
        }
}

void NineSliceSprite::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    // Vertices exist only if rebuild() found a frame, so this check also covers the use of frame_
    // below.
    if (!renderer || vertices_.empty()) return;
    TrianglesInfo info;
    info.texture = frame_->getTexture();
    info.blend = blend_;
    info.vertices = vertices_.data();
    info.vertexCount = static_cast<uint32_t>(vertices_.size());
    info.indices = indices_.data();
    info.indexCount = static_cast<uint32_t>(indices_.size());
    renderer->addTriangles(globalZOrder_, info, transform);
}

}  // namespace engine
