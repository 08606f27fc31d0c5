/// Sprite: a node showing a texture rectangle or a sprite frame, with flips, colour, opacity and blending.
#pragma once

#include <string>

#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

class GLProgram;
class Texture2D;

/// A textured quad of its frame's untrimmed size. Sizes and rectangles are design units.
class Sprite : public Node {
public:
    /// A sprite without a texture (draws nothing until it gets one).
    static RefPtr<Sprite> create();
    /// The whole picture of a file; null when the file is missing.
    static RefPtr<Sprite> create(const std::string& file);
    /// A rectangle (design units, origin top left of the picture) of a picture file.
    static RefPtr<Sprite> create(const std::string& file, const Rect& rect);
    static RefPtr<Sprite> createWithTexture(Texture2D* texture);
    static RefPtr<Sprite> createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static RefPtr<Sprite> createWithSpriteFrame(SpriteFrame* frame);
    /// A frame from the sprite-frame cache; null when no frame has the name.
    static RefPtr<Sprite> createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);

    /// Shows a frame; the content size becomes the frame's untrimmed size.
    virtual void setSpriteFrame(SpriteFrame* frame);
    /// Shows a frame from the cache (nothing changes when the name is unknown).
    void setSpriteFrame(const std::string& name);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    bool isFrameDisplayed(SpriteFrame* frame) const;
    /// Shows the whole of a texture.
    void setTexture(Texture2D* texture);
    /// Shows the picture of a file (nothing changes when it cannot be loaded).
    void setTexture(const std::string& file);
    Texture2D* getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }
    /// Shows a rectangle (design units) of the current texture.
    void setTextureRect(const Rect& rect, bool rotated = false, const Size& untrimmedSize = Size::ZERO);
    /// The shown rectangle of the texture in design units.
    Rect getTextureRect() const { return frame_ ? frame_->getRect() : Rect::ZERO; }

    void setFlippedX(bool f);
    void setFlippedY(bool f);
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }
    void setBlendFunc(const BlendFunc& b) {
        blend_ = b;
        raiseRedraw();
    }
    const BlendFunc& getBlendFunc() const { return blend_; }
    /// Program the quad is drawn with (null: the built-in textured program).
    void setGLProgram(GLProgram* program);
    GLProgram* getGLProgram() const { return program_.get(); }
    /// The quad in node space as it will be drawn.
    const V3F_C4B_T2F_Quad& getQuad() const { return quad_; }

    void setContentSize(const Size& s) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    const char* getDescription() const override { return "Sprite"; }

protected:
    void updateQuad();
    void updateColor();

    RefPtr<SpriteFrame> frame_;
    RefPtr<GLProgram> program_;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
    V3F_C4B_T2F_Quad quad_{};
    bool flippedX_ = false, flippedY_ = false;
    bool insideBounds_ = true;
    Mat4 cullTransform_;
    Size cullSize_{-1, -1}, cullWinSize_;
    Projection cullProjection_ = Projection::_3D;
};

}  // namespace engine
