/// RenderTexture: an off-screen texture that nodes are drawn into between begin() and end().
#pragma once

#include <string>

#include "engine/render/RenderBackend.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

class Texture2D;

/// A framebuffer with a texture of width x height design units (times the content scale factor in
/// pixels). Between begin() and end() nodes visited with the Director's renderer draw into it, with an
/// orthographic projection over (0, 0)-(width, height); end() draws them at once. The node shows the
/// texture through its sprite.
class RenderTexture : public Node {
public:
    static RefPtr<RenderTexture> create(float width, float height);
    bool init(float width, float height);
    ~RenderTexture() override;

    /// Starts drawing into the texture.
    void begin();
    /// begin() then a clear to the colour (components 0..1).
    void beginWithClear(float r, float g, float b, float a);
    /// Clears the texture to the colour; only between begin() and end().
    void clear(float r, float g, float b, float a);
    /// Draws what was visited since begin() into the texture.
    void end();

    Texture2D* getTexture() const { return texture_.get(); }
    /// The sprite that shows the texture (drawn when this node is visited).
    Sprite* getSprite() const { return sprite_.get(); }
    /// A frame over the whole texture, right side up.
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    /// Gives back the framebuffer with its depth and stencil and keeps the picture drawn so far (a picture
    /// baked once). A later begin() makes a framebuffer again, on a fresh texture.
    void releaseTarget();
    /// Reads the texture back and writes it as PNG; false on the null backend or when it cannot be written.
    bool saveToFile(const std::string& fullPath);

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    const char* getDescription() const override { return "RenderTexture"; }

private:
    bool ensureTarget();
    RefPtr<Texture2D> texture_;
    RefPtr<SpriteFrame> frame_;
    RefPtr<Sprite> sprite_;
    GpuHandle target_;
    Renderer* beganOn_ = nullptr;
    int pixelsWide_ = 0, pixelsHigh_ = 0;
};

}  // namespace engine
