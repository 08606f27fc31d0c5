/// ParticleBatchNode: the parent of particle systems that share one texture; their quads live in its
/// atlas, drawn in one call however many systems it holds.
#pragma once

#include <string>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

class ParticleSystem;

/// Holds the quads of every child system in one atlas, each child owning a range of slots.
class ParticleBatchNode : public Node {
public:
    /// A batch over a texture with room for `capacity` quads (the atlas grows when children need more).
    static RefPtr<ParticleBatchNode> createWithTexture(Texture2D* texture, int capacity = 500);
    /// A batch over a picture file; null when it cannot be loaded.
    static RefPtr<ParticleBatchNode> create(const std::string& file, int capacity = 500);
    bool initWithTexture(Texture2D* texture, int capacity);

    /// Only particle systems may be added; they join the batch and take the next range of the atlas.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    /// A removed system leaves the batch and takes its quads back.
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    const char* getDescription() const override { return "ParticleBatchNode"; }

    Texture2D* getTexture() const { return texture_.get(); }
    void setTexture(Texture2D* texture) { texture_ = texture; }
    void setBlendFunc(const BlendFunc& b) { blend_ = b; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    /// The atlas: every child's range of quads, in child order.
    std::vector<V3F_C4B_T2F_Quad>& getAtlas() { return atlas_; }
    /// Slots in use by the children.
    int getUsedQuads() const { return used_; }
    /// Blanks a quad so that it draws nothing (a particle that died).
    void disableParticle(int index);
    /// Changes the size of a child's range (its total particles changed).
    void resizeRange(ParticleSystem* system, int oldCount, int newCount);

private:
    /// Checks that a child is a particle system before it is added.
    static ParticleSystem* asSystem(Node* child);
    void join(ParticleSystem* system);
    void reindex();

    std::vector<ParticleSystem*> systems_;  ///< children in atlas order
    RefPtr<Texture2D> texture_;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
    std::vector<V3F_C4B_T2F_Quad> atlas_;
    int used_ = 0;
};

}  // namespace engine
