/*
 * Draws a rectangle of one colour by keeping a ready-made quad up to date. Changes of size, colour
 * or opacity first go through the Node version and then through updateQuad(), which reads the
 * resulting content size and displayed values. draw() merely submits the stored quad.
 */
#include "engine/scene/LayerColor.h"

#include "engine/app/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

RefPtr<LayerColor> LayerColor::create() { return createRef<LayerColor>(); }

RefPtr<LayerColor> LayerColor::create(const Color4B& color) {
    Size s = Director::getInstance()->getWinSize();
    return create(color, s.width, s.height);
}

RefPtr<LayerColor> LayerColor::create(const Color4B& color, float width, float height) {
    auto l = createRef<LayerColor>();
    return l && l->initWithColor(color, width, height) ? l : nullptr;
}

bool LayerColor::init() {
    Size s = Director::getInstance()->getWinSize();
    return initWithColor(Color4B(0, 0, 0, 0), s.width, s.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    Layer::init();
    realColor_ = Color3B(color.r, color.g, color.b);
    realOpacity_ = color.a;
    // Displayed values are set directly, without a parent's tint; insertChild() in Node works them
    // out again when the parent cascades.
    displayedColor_ = realColor_;
    displayedOpacity_ = realOpacity_;
    // The Node version is called so that the quad is built once, by updateQuad() below, after
    // colour and size are both set.
    Node::setContentSize(Size(width, height));
    updateQuad();
    return true;
}

void LayerColor::setContentSize(const Size& s) {
    Node::setContentSize(s);
    updateQuad();
}

void LayerColor::updateDisplayedColor(const Color3B& p) {
    Node::updateDisplayedColor(p);
    updateQuad();
}

void LayerColor::updateDisplayedOpacity(uint8_t p) {
    Node::updateDisplayedOpacity(p);
    updateQuad();
}

void LayerColor::updateQuad() {
    raiseRedraw();
    float w = contentSize_.width, h = contentSize_.height;
    quad_.tl.vertices = Vec3(0, h, 0);
    quad_.bl.vertices = Vec3(0, 0, 0);
    quad_.tr.vertices = Vec3(w, h, 0);
    quad_.br.vertices = Vec3(w, 0, 0);
    // Colour is multiplied by alpha here to suit the default premultiplied blend function.
    Color4B c = premultipliedColor(displayedColor_, displayedOpacity_);
    quad_.tl.colors = quad_.bl.colors = quad_.tr.colors = quad_.br.colors = c;
}

void LayerColor::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    if (!renderer) return;
    renderer->addQuad(globalZOrder_, nullptr, nullptr, blend_, quad_, transform);
}

}  // namespace engine
