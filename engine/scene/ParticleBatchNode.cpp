/*
 * Draws several particle systems in one submission by keeping their quads in a single array. Each
 * system owns a run of consecutive slots starting at its atlas index, runs follow join order, and
 * used_ is the total they cover. Removing or resizing a system shifts the runs behind it, so start
 * indices are recomputed. Drawing submits the used slots in array order, so z-order among children
 * does not reorder quads.
 */
#include "engine/scene/ParticleBatchNode.h"

#include <algorithm>
#include <new>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleSystem.h"

namespace engine {

RefPtr<ParticleBatchNode> ParticleBatchNode::createWithTexture(Texture2D* texture, int capacity) {
    RefPtr<ParticleBatchNode> n(new (std::nothrow) ParticleBatchNode());
    if (!n || !n->initWithTexture(texture, capacity)) return nullptr;
    return n;
}

RefPtr<ParticleBatchNode> ParticleBatchNode::create(const std::string& file, int capacity) {
    Texture2D* t = TextureCache::getInstance()->addImage(file);
    return t ? createWithTexture(t, capacity) : nullptr;
}

bool ParticleBatchNode::initWithTexture(Texture2D* texture, int capacity) {
    if (!ENGINE_CHECK(texture && capacity >= 0, "ParticleBatchNode::initWithTexture")) return false;
    texture_ = texture;
    // Reserves memory only: the array stays empty until join grows it, so capacity is a hint, not
    // a limit.
    atlas_.reserve(static_cast<size_t>(capacity));
    return true;
}

ParticleSystem* ParticleBatchNode::asSystem(Node* child) {
    auto* system = dynamic_cast<ParticleSystem*>(child);
    ENGINE_CHECK(system && !child->getParent(), "ParticleBatchNode::addChild");
    return system && !child->getParent() ? system : nullptr;
}

void ParticleBatchNode::addChild(Node* child) {
    if (ParticleSystem* s = asSystem(child)) {
        Node::addChild(child);
        join(s);
    }
}
void ParticleBatchNode::addChild(Node* child, int z) {
    if (ParticleSystem* s = asSystem(child)) {
        Node::addChild(child, z);
        join(s);
    }
}
void ParticleBatchNode::addChild(Node* child, int z, int tag) {
    if (ParticleSystem* s = asSystem(child)) {
        Node::addChild(child, z, tag);
        join(s);
    }
}
void ParticleBatchNode::addChild(Node* child, int z, const std::string& name) {
    if (ParticleSystem* s = asSystem(child)) {
        Node::addChild(child, z, name);
        join(s);
    }
}

void ParticleBatchNode::join(ParticleSystem* system) {
    // The new run starts at the old end: with used_ at 30, a system of 20 gets index 30 and used_
    // becomes 50. setBatchNode comes last, once the index and slots exist.
    system->setAtlasIndex(used_);
    used_ += system->getTotalParticles();
    if (atlas_.size() < static_cast<size_t>(used_)) atlas_.resize(static_cast<size_t>(used_));
    systems_.push_back(system);
    system->setBatchNode(this);
}

void ParticleBatchNode::removeChild(Node* child, bool cleanup) {
    auto it = std::find(systems_.begin(), systems_.end(), child);
    if (it == systems_.end()) {
        Node::removeChild(child, cleanup);
        return;
    }
    RefPtr<ParticleSystem> system(*it);
    const auto start = static_cast<size_t>(system->getAtlasIndex());
    const size_t count = std::min(atlas_.size() - start, static_cast<size_t>(system->getTotalParticles()));
    // The system takes its quads back before its range is closed up.
    system->setBatchNode(nullptr);
    // Erasing slides later quads down: with runs of 30, 20 and 10, removing the second erases
    // slots 30 to 49, used_ drops from 60 to 40 and reindex moves the third from 50 to 30.
    atlas_.erase(atlas_.begin() + static_cast<std::ptrdiff_t>(start),
                 atlas_.begin() + static_cast<std::ptrdiff_t>(start + count));
    used_ -= static_cast<int>(count);
    systems_.erase(it);
    reindex();
    Node::removeChild(child, cleanup);
}

void ParticleBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    for (ParticleSystem* s : systems_) s->setBatchNode(nullptr);
    systems_.clear();
    atlas_.clear();
    used_ = 0;
    Node::removeAllChildrenWithCleanup(cleanup);
}

void ParticleBatchNode::reindex() {
    int index = 0;
    for (ParticleSystem* s : systems_) {
        s->setAtlasIndex(index);
        index += s->getTotalParticles();
    }
}

void ParticleBatchNode::resizeRange(ParticleSystem* system, int oldCount, int newCount) {
    const auto start = static_cast<std::ptrdiff_t>(system->getAtlasIndex());
    // Growth opens blank slots at the end of this system's run, so later quads shift up with their
    // contents intact.
    if (newCount > oldCount)
        atlas_.insert(atlas_.begin() + start + oldCount, static_cast<size_t>(newCount - oldCount),
                      V3F_C4B_T2F_Quad{});
    used_ += newCount - oldCount;
    // Start indices are summed from getTotalParticles, so the system must already report newCount.
    reindex();
}

void ParticleBatchNode::disableParticle(int index) {
    if (index < 0 || static_cast<size_t>(index) >= atlas_.size()) return;
    V3F_C4B_T2F_Quad& q = atlas_[static_cast<size_t>(index)];
    // Four equal corners leave the quad no area, so it draws nothing but keeps its slot.
    q.tl.vertices = q.bl.vertices = q.tr.vertices = q.br.vertices = Vec3();
}

void ParticleBatchNode::draw(Renderer* renderer, const Mat4& transform, uint32_t /*flags*/) {
    if (!renderer || used_ == 0 || !texture_) return;
    const bool anyLive = std::any_of(systems_.begin(), systems_.end(),
                                     [](ParticleSystem* s) { return s->getParticleCount() > 0; });
    // One live particle in any system is enough to submit every used slot, dead ones included.
    if (!anyLive) return;
    submitQuads(renderer, globalZOrder_, texture_.get(), blend_, atlas_.data(), used_, transform);
}

}  // namespace engine
