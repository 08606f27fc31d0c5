/// A card that turns in 3-D: one quad with the front texture on one side and the back texture on the
/// other. Both textures are baked from face nodes once and shared through the sprite-frame cache under
/// the nodes' names.
#pragma once

#include <string>

#include "engine/app/RedrawFlag.h"
#include "engine/render/RenderCommand.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace engine {
class EventListenerCustom;
class GLProgram;
class Mesh;
class Texture2D;
}  // namespace engine

/// One vertex of the two-faced quad: 32 bytes.
struct DualFacesVertex {
    engine::Vec3 position;
    engine::Color4B color;
    engine::Vec2 texCoord1;
    engine::Vec2 texCoord2;
};
static_assert(sizeof(DualFacesVertex) == 32, "the two-faced quad's vertices are 32 bytes");

/// The two-faced sprite; content size is the card's, anchored in the middle.
class DualFacesSprite : public engine::Node {
public:
    /// Null unless both face nodes are given.
    static engine::RefPtr<DualFacesSprite> create(engine::Node* face1, engine::Node* face2,
                                                  const engine::Size& size);
    virtual bool init(engine::Node* face1, engine::Node* face2, const engine::Size& size);
    ~DualFacesSprite() override;

    virtual engine::Node* getFace1() const { return face1_.get(); }
    virtual engine::Node* getFace2() const { return face2_.get(); }
    /// While true the quad is drawn with the 2-D projection.
    virtual bool getRenderIn2D() const { return renderIn2D_; }
    virtual void setRenderIn2D(bool flag) {
        if (flag != renderIn2D_) engine::RedrawFlag::raise();
        renderIn2D_ = flag;
    }
    /// While true the textures are baked again before every draw.
    virtual bool getAutoBake() const { return autoBake_; }
    virtual void setAutoBake(bool flag) { autoBake_ = flag; }
    virtual void setBlendFunc(const engine::BlendFunc& f) {
        blend_ = f;
        engine::RedrawFlag::raise();
    }
    virtual const engine::BlendFunc& getBlendFunc() const { return blend_; }

    /// Replaces each given face that differs from the current one, then bakes.
    void setFaces(engine::Node* face1, engine::Node* face2);
    /// Refills the quad and bakes both textures (each reused from the cache when its name is there).
    void bake();

    engine::Texture2D* getTexture1() const { return texture1_.get(); }
    engine::Texture2D* getTexture2() const { return texture2_.get(); }
    /// The quad in node space.
    const DualFacesVertex* getQuad() const { return quad_; }
    static constexpr uint16_t kIndices[6] = {0, 1, 2, 3, 2, 1};

    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;
    void updateDisplayedColor(const engine::Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void setContentSize(const engine::Size& size) override;
    /// Writes the displayed colour and opacity into the four vertices.
    virtual void updateColor();
    const char* getDescription() const override { return "DualFacesSprite"; }
    /// "<DualFacesSprite | Tag = 3, _texture1 is not nullptr, _texture2 is nullptr>".
    std::string getDescriptionText() const;

private:
    void fillQuads();
    void setTextures();
    engine::RefPtr<engine::Texture2D> bakeFace(engine::Node* face) const;
    void setupBuffer();
    void mapBuffers();
    void onDraw(engine::Renderer* renderer, const engine::Mat4& transform);

    engine::RefPtr<engine::Node> face1_, face2_;
    engine::RefPtr<engine::Texture2D> texture1_, texture2_;
    engine::RefPtr<engine::GLProgram> program_;
    engine::RefPtr<engine::Mesh> mesh_;
    engine::RefPtr<engine::EventListenerCustom> recreatedListener_;
    engine::BlendFunc blend_ = engine::BlendFunc::ALPHA_PREMULTIPLIED;
    DualFacesVertex quad_[4]{};
    engine::CustomCommand command_;
    bool renderIn2D_ = false;
    bool autoBake_ = false;
    bool buffersDirty_ = true;
    bool insideView_ = true;
    /// The window size and projection the last visibility check saw.
    engine::Size cullWinSize_;
    engine::Projection cullProjection_ = engine::Projection::_3D;
};
