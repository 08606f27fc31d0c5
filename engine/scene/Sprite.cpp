/*
 * Turns a sprite frame into a coloured, textured quad and hands it to the renderer. Files,
 * textures and rectangles are first wrapped in a SpriteFrame, so these ways of choosing a picture
 * meet in setSpriteFrame(), which sets the content size and rebuilds the quad. updateQuad()
 * derives corners and texture coordinates from the frame, content size and flips, and
 * updateColor() fills in the vertex colours. draw() submits the stored quad, so a change to any of
 * these inputs must be followed by the matching update.
 */
#include "engine/scene/Sprite.h"

#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {

namespace {
// Design units to a texture's pixels at the scale it was made at (a soft picture is kept at half of it).
float scaleOf(const Texture2D* t) {
    return t ? t->getContentScale() : Director::getInstance()->getContentScaleFactor();
}
// Origin and size are both scaled: (10, 20, 30, 40) at scale 2 becomes (20, 40, 60, 80).
Rect toPixels(const Rect& r, const Texture2D* t) {
    float s = scaleOf(t);
    return Rect(r.origin * s, r.size * s);
}
}  // namespace

RefPtr<Sprite> Sprite::create() { return createRef<Sprite>(); }

RefPtr<Sprite> Sprite::create(const std::string& file) {
    auto s = createRef<Sprite>();
    return s && s->initWithFile(file) ? s : nullptr;
}

RefPtr<Sprite> Sprite::create(const std::string& file, const Rect& rect) {
    Texture2D* t = TextureCache::getInstance()->addImage(file);
    if (!t) return nullptr;
    return createWithTexture(t, rect, false);
}

RefPtr<Sprite> Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()), false);
}

RefPtr<Sprite> Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    auto s = createRef<Sprite>();
    return s && s->initWithTexture(texture, rect, rotated) ? s : nullptr;
}

RefPtr<Sprite> Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto s = createRef<Sprite>();
    return s && s->initWithSpriteFrame(frame) ? s : nullptr;
}

RefPtr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!f) {
        log("Sprite: no sprite frame named %s", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(f);
}

bool Sprite::init() {
    // The initWith methods do not touch the anchor point; it is centred here.
    anchorPoint_ = Vec2::ANCHOR_MIDDLE;
    updateColor();
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* t = TextureCache::getInstance()->addImage(file);
    if (!t) return false;
    return initWithTexture(t, Rect(Vec2::ZERO, t->getContentSize()), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) return false;
    // SpriteFrame stores pixels while callers pass design units, so the rectangle is converted
    // with the texture's own scale, which may differ from the Director's.
    auto f = SpriteFrame::createWithTexture(texture, toPixels(rect, texture), rotated);
    return f && initWithSpriteFrame(f.get());
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!ENGINE_CHECK(frame, "Sprite::setSpriteFrame")) return;
    frame_ = frame;
    // The base version is called because this class's override would rebuild the quad too;
    // updateQuad() then runs once. frame_ must already be set, as updateQuad() reads it.
    Node::setContentSize(frame->getOriginalSize());
    updateQuad();
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!f) {
        log("Sprite: no sprite frame named %s", name.c_str());
        return;
    }
    setSpriteFrame(f);
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (!frame || !frame_) return false;
    // Frames also match by texture, rectangle and rotation, so a clone() of the shown frame counts
    // as displayed. Offset and untrimmed size are not compared.
    return frame == frame_.get() || (frame->getTexture() == frame_->getTexture() &&
                                     frame->getRectInPixels() == frame_->getRectInPixels() &&
                                     frame->isRotated() == frame_->isRotated());
}

void Sprite::setTexture(Texture2D* texture) {
    if (!ENGINE_CHECK(texture, "Sprite::setTexture")) return;
    // The size is already in pixels here, so toPixels() must not be applied a second time.
    auto f = SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSizeInPixels()));
    if (f) setSpriteFrame(f.get());
}

void Sprite::setTexture(const std::string& file) {
    if (Texture2D* t = TextureCache::getInstance()->addImage(file)) setTexture(t);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmed) {
    Texture2D* t = getTexture();
    if (!ENGINE_CHECK(t, "Sprite::setTextureRect")) return;
    // A zero size makes SpriteFrame::init() fall back to the rectangle's own size, meaning nothing
    // was trimmed. With a larger untrimmed size the zero offset centres the rectangle in it.
    Size original = untrimmed.width > 0 ? untrimmed * scaleOf(t) : Size::ZERO;
    auto f = SpriteFrame::createWithTexture(t, toPixels(rect, t), rotated, Vec2::ZERO, original);
    if (f) setSpriteFrame(f.get());
}

void Sprite::setFlippedX(bool f) {
    if (flippedX_ == f) return;
    flippedX_ = f;
    updateQuad();
}

void Sprite::setFlippedY(bool f) {
    if (flippedY_ == f) return;
    flippedY_ = f;
    updateQuad();
}

void Sprite::setGLProgram(GLProgram* program) {
    program_ = program;
    raiseRedraw();
}

void Sprite::setContentSize(const Size& s) {
    Node::setContentSize(s);
    updateQuad();
}

void Sprite::updateQuad() {
    raiseRedraw();
    // Without a frame there is nothing to measure; setSpriteFrame() calls this again once there is
    // one.
    if (!frame_) return;
    Size original = frame_->getOriginalSize();
    Rect rect = frame_->getRect();
    Vec2 offset = frame_->getOffset();
    // A content size other than the picture's stretches the quad.
    float sx = original.width > 0 ? contentSize_.width / original.width : 1;
    float sy = original.height > 0 ? contentSize_.height / original.height : 1;
    // The trimmed rectangle sits centred in the untrimmed picture, moved by the offset: width 100,
    // rectangle 60 and offset 5 give x0 = 20 + 5 = 25 and x1 = 85.
    float x0 = (original.width - rect.size.width) / 2 + offset.x;
    float y0 = (original.height - rect.size.height) / 2 + offset.y;
    // A flip mirrors the rectangle within the untrimmed picture, so uneven trimming swaps sides:
    // the 25..85 above becomes 15..75. This must come before x1 and y1 are derived.
    if (flippedX_) x0 = original.width - x0 - rect.size.width;
    if (flippedY_) y0 = original.height - y0 - rect.size.height;
    float x1 = x0 + rect.size.width, y1 = y0 + rect.size.height;
    // Flipping swaps the texture coordinates and leaves the corners in order, so tl stays the top
    // left of the quad.
    float uL = flippedX_ ? 1.f : 0.f, uR = 1 - uL;
    float vB = flippedY_ ? 1.f : 0.f, vT = 1 - vB;
    // Stretching comes last, after the layout in the picture's own units: a content width of 200
    // for a picture 100 wide doubles 25..85 to 50..170.
    quad_.tl.vertices = Vec3(x0 * sx, y1 * sy, 0);
    quad_.bl.vertices = Vec3(x0 * sx, y0 * sy, 0);
    quad_.tr.vertices = Vec3(x1 * sx, y1 * sy, 0);
    quad_.br.vertices = Vec3(x1 * sx, y0 * sy, 0);
    quad_.tl.texCoords = frame_->texCoordAt(uL, vT);
    quad_.bl.texCoords = frame_->texCoordAt(uL, vB);
    quad_.tr.texCoords = frame_->texCoordAt(uR, vT);
    quad_.br.texCoords = frame_->texCoordAt(uR, vB);
    updateColor();
}

void Sprite::updateColor() {
    raiseRedraw();
    // The colour is multiplied by the opacity beforehand to suit the default blend,
    // ALPHA_PREMULTIPLIED. All four corners share it.
    Color4B c = premultipliedColor(displayedColor_, displayedOpacity_);
    quad_.tl.colors = quad_.bl.colors = quad_.tr.colors = quad_.br.colors = c;
}

void Sprite::updateDisplayedColor(const Color3B& parentColor) {
    // The base call goes first, because updateColor() reads the displayed colour that it updates.
    Node::updateDisplayedColor(parentColor);
    updateColor();
}

void Sprite::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t /*flags*/) {
    if (!renderer || !getTexture()) return;
    // The world matrix is compared rather than trusting dirty flags, which a bounding-box query may clear;
    // a resized window or another projection shows another part of the world.
    if (!renderer->isInRenderTarget()) {
        // insideBounds_ is reused while transform, size, window size and projection are unchanged.
        // cullSize_ starts at (-1, -1), which no ordinary size equals, so the first on-screen draw
        // runs the test. Drawing into a render target skips this block and leaves the cached
        // result alone.
        if (!(transform == cullTransform_) || cullSize_ != contentSize_ ||
            cullWinSize_ != renderer->getWinSize() || cullProjection_ != renderer->getProjection()) {
            cullTransform_ = transform;
            cullSize_ = contentSize_;
            cullWinSize_ = renderer->getWinSize();
            cullProjection_ = renderer->getProjection();
            insideBounds_ = renderer->checkVisibility(transform, contentSize_);
        }
        if (!insideBounds_) return;
    }
    // Flips, stretching and colour are already in quad_, which is in node space; the transform is
    // passed along with it.
    renderer->addQuad(globalZOrder_, getTexture(), program_.get(), blend_, quad_, transform);
}

}  // namespace engine
