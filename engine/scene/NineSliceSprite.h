/// A nine-slice sprite: corners keep their size, edges and centre stretch to the content size.
#pragma once

#include <string>

#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

/// Draws a picture cut by its cap insets into nine patches. The cap insets are the centre rectangle
/// in design units from the picture's top left (x = left cap, y = top cap); an empty rectangle takes
/// the middle third.
class NineSliceSprite : public Node {
public:
    static RefPtr<NineSliceSprite> create(const std::string& file, const Rect& capInsets = Rect::ZERO);
    static RefPtr<NineSliceSprite> createWithSpriteFrame(SpriteFrame* frame,
                                                         const Rect& capInsets = Rect::ZERO);
    static RefPtr<NineSliceSprite> createWithSpriteFrameName(const std::string& name,
                                                             const Rect& capInsets = Rect::ZERO);
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);

    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return capInsets_; }
    /// Same as setContentSize.
    void setPreferredSize(const Size& s) { setContentSize(s); }
    const Size& getPreferredSize() const { return contentSize_; }
    /// Size of the picture before stretching.
    Size getOriginalSize() const { return frame_ ? frame_->getRect().size : Size::ZERO; }
    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    void setBlendFunc(const BlendFunc& b) {
        blend_ = b;
        raiseRedraw();
    }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void setContentSize(const Size& s) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    const char* getDescription() const override { return "NineSliceSprite"; }
    /// Number of vertices the patches use (36 when all nine have area).
    size_t getVertexCount() const { return vertices_.size(); }

private:
    void rebuild();
    RefPtr<SpriteFrame> frame_;
    Rect capInsets_;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
    std::vector<V3F_C4B_T2F> vertices_;
    std::vector<uint16_t> indices_;
};

}  // namespace engine
