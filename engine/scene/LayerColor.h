/// LayerColor: a layer filled with one colour.
#pragma once

#include "engine/render/RenderTypes.h"
#include "engine/scene/Scene.h"

namespace engine {

/// A solid rectangle of its content size (the visible size unless given), anchored at the bottom left.
class LayerColor : public Layer {
public:
    static RefPtr<LayerColor> create();
    static RefPtr<LayerColor> create(const Color4B& color);
    static RefPtr<LayerColor> create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float w) { setContentSize(Size(w, contentSize_.height)); }
    void changeHeight(float h) { setContentSize(Size(contentSize_.width, h)); }
    void changeWidthAndHeight(float w, float h) { setContentSize(Size(w, h)); }
    void setBlendFunc(const BlendFunc& b) {
        blend_ = b;
        raiseRedraw();
    }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void setContentSize(const Size& s) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    const char* getDescription() const override { return "LayerColor"; }

private:
    void updateQuad();
    V3F_C4B_T2F_Quad quad_{};
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine
