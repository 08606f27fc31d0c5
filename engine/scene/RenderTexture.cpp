/*
 * Draws nodes into an off-screen texture and shows the result through a sprite that this node
 * holds itself. init() makes the texture, a frame over all of it and the sprite; ensureTarget()
 * makes the framebuffer when one is needed. begin() stores the renderer in beganOn_, and clear()
 * and end() work through that pointer, so calls run begin(), an optional clear(), the drawing,
 * then end().
 */
#include "engine/scene/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

RefPtr<RenderTexture> RenderTexture::create(float width, float height) {
    return createRef<RenderTexture>(width, height);
}

bool RenderTexture::init(float width, float height) {
    if (!ENGINE_CHECK(width > 0 && height > 0, "RenderTexture::init")) return false;
    float s = Director::getInstance()->getContentScaleFactor();
    // The scale is applied before rounding and at least one pixel is kept: 100.4 units at scale
    // 1.5 give 151 pixels, while 0.2 units at scale 1 round to 0 and become 1.
    pixelsWide_ = std::max(1, static_cast<int>(std::lround(width * s)));
    pixelsHigh_ = std::max(1, static_cast<int>(std::lround(height * s)));
    texture_ = Texture2D::createEmpty(pixelsWide_, pixelsHigh_, s);
    if (!texture_) return false;
    frame_ = SpriteFrame::createWithTexture(
        texture_.get(), Rect(0, 0, static_cast<float>(pixelsWide_), static_cast<float>(pixelsHigh_)));
    sprite_ = Sprite::createWithSpriteFrame(frame_.get());
    if (!frame_ || !sprite_) return false;
    setContentSize(Size(width, height));
    sprite_->setPosition(width / 2, height / 2);
    // A failure here does not fail init(), since begin() calls ensureTarget() again.
    ensureTarget();
    return true;
}

RenderTexture::~RenderTexture() { RenderBackend::releaseHandle(GpuResource::RENDER_TARGET, target_); }

void RenderTexture::releaseTarget() {
    if (!ENGINE_CHECK(!beganOn_, "RenderTexture::releaseTarget")) return;
    if (target_.generation == 0) return;
    RenderBackend::releaseHandle(GpuResource::RENDER_TARGET, target_);
    if (texture_->getDeviceBytes())
        texture_->setDeviceBytes(static_cast<size_t>(pixelsWide_) * pixelsHigh_ * 4);
}

bool RenderTexture::ensureTarget() {
    RenderBackend* b = RenderBackend::getCurrent();
    if (!b) return false;
    // The handle is stamped with the generation of the backend that made it, so a framebuffer from
    // an earlier generation is not reused.
    if (target_.isValidFor(b->getGeneration())) return true;
    uint32_t fbo = b->createRenderTarget(texture_.get(), pixelsWide_, pixelsHigh_);
    if (!fbo) {
        log("RenderTexture: cannot make a %dx%d framebuffer", pixelsWide_, pixelsHigh_);
        return false;
    }
    target_ = GpuHandle{};
    target_.generation = b->getGeneration();
    target_.ids[0] = fbo;
    return true;
}

void RenderTexture::begin() {
    Renderer* r = Director::getInstance()->getRenderer();
    if (!ENGINE_CHECK(!beganOn_, "RenderTexture::begin")) return;
    // The framebuffer id belongs to the current backend, so a renderer on another one must not use
    // it. Returning here leaves beganOn_ null, which turns clear() and end() into no-ops.
    if (!r || r->getBackend() != RenderBackend::getCurrent() || !ensureTarget()) return;
    RenderTargetPass pass;
    pass.target = target_.ids[0];
    pass.pixelsWide = pixelsWide_;
    pass.pixelsHigh = pixelsHigh_;
    pass.projection = Mat4::orthographic(0, contentSize_.width, 0, contentSize_.height, -1024, 1024);
    r->beginRenderTarget(pass);
    beganOn_ = r;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

void RenderTexture::clear(float r, float g, float b, float a) {
    if (!beganOn_) return;
    beganOn_->clearRenderTarget(Color4F(r, g, b, a), true);
}

void RenderTexture::end() {
    if (!beganOn_) return;
    beganOn_->endRenderTarget();
    beganOn_ = nullptr;
}

bool RenderTexture::saveToFile(const std::string& fullPath) {
    RenderBackend* b = RenderBackend::getCurrent();
    if (!b || !target_.isValidFor(b->getGeneration())) return false;
    std::vector<uint8_t> rgba;
    if (!b->readPixels(target_.ids[0], 0, 0, pixelsWide_, pixelsHigh_, rgba)) return false;
    size_t row = static_cast<size_t>(pixelsWide_) * 4;
    std::vector<uint8_t> topDown(rgba.size());
    // Rows come back bottom first and are copied in reverse to put the top first: with 4 rows,
    // output row 0 is input row 3.
    for (int y = 0; y < pixelsHigh_; ++y)
        std::copy_n(rgba.data() + static_cast<size_t>(pixelsHigh_ - 1 - y) * row, row,
                    topDown.data() + static_cast<size_t>(y) * row);
    Image img;
    return img.initWithRawData(std::move(topDown), pixelsWide_, pixelsHigh_) && img.saveToPNG(fullPath);
}

void RenderTexture::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!visible_ || !renderer) return;
    uint32_t flags = transformDirty_ ? (parentFlags | VISIT_TRANSFORM_DIRTY) : parentFlags;
    modelView_ = parentTransform * getNodeToParentTransform();
    // sprite_ is not added as a child, so it is visited here, ahead of Node::visit(), with this
    // node's own transform; Node::visit() is handed the parent's.
    sprite_->visit(renderer, modelView_, flags);
    Node::visit(renderer, parentTransform, parentFlags);
}

}  // namespace engine
