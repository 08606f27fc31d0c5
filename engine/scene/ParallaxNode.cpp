/*
 * Scrolls children at different speeds by rewriting their positions whenever the summed position
 * of the node and its ancestors changes. Each child has an entry with its ratio and offset, kept
 * beside the base class's child list, so adding and removing must change both. Before each visit
 * the current sum is compared with the last one applied, and a difference re-places every entry's
 * child.
 */
#include "engine/scene/ParallaxNode.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

RefPtr<ParallaxNode> ParallaxNode::create() { return createRef<ParallaxNode>(); }

bool ParallaxNode::init() { return true; }

void ParallaxNode::addChild(Node* child, int z, const Vec2& ratio, const Vec2& offset) {
    if (!ENGINE_CHECK(child && !child->getParent(), "ParallaxNode::addChild")) return;
    entries_.push_back(Entry{child, ratio, offset});
    Node::addChild(child, z);
    // Placed at once, because visit re-places children only when the sum changes. With p.x = 100,
    // ratio.x = 0.5 and offset.x = 10, x becomes 10 + 100 * -0.5 = -40, or 60 once the 100 is
    // added back.
    Vec2 p = absolutePosition();
    child->setPosition(offset + Vec2(p.x * (ratio.x - 1), p.y * (ratio.y - 1)));
}

void ParallaxNode::addChild(Node* child) {
    if (!child) return;
    addChild(child, child->getLocalZOrder());
}

void ParallaxNode::addChild(Node* child, int z) {
    ENGINE_ASSERT_LOG("ParallaxNode::addChild", "use addChild with a ratio and an offset");
    if (!child) return;
    addChild(child, z, Vec2(1, 1), child->getPosition());
}

void ParallaxNode::addChild(Node* child, int z, int tag) {
    if (!child) return;
    child->setTag(tag);
    addChild(child, z);
}

void ParallaxNode::addChild(Node* child, int z, const std::string& name) {
    if (!child) return;
    child->setName(name);
    addChild(child, z);
}

void ParallaxNode::removeChild(Node* child, bool cleanup) {
    // The entry goes first: it holds a plain pointer, which would dangle if the base call released
    // the child.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [child](const Entry& e) { return e.child == child; }),
                   entries_.end());
    Node::removeChild(child, cleanup);
}

void ParallaxNode::removeAllChildrenWithCleanup(bool cleanup) {
    entries_.clear();
    Node::removeAllChildrenWithCleanup(cleanup);
}

bool ParallaxNode::getParallaxOf(const Node* child, Vec2& ratio, Vec2& offset) const {
    for (const Entry& e : entries_)
        if (e.child == child) {
            ratio = e.ratio;
            offset = e.offset;
            return true;
        }
    return false;
}

bool ParallaxNode::setParallaxOffset(const Node* child, const Vec2& offset) {
    for (Entry& e : entries_)
        if (e.child == child) {
            e.offset = offset;
            // visit watches only the position, so a new offset has to be applied here.
            updateChildren();
            return true;
        }
    return false;
}

Vec2 ParallaxNode::absolutePosition() const {
    Vec2 p = position_;
    // A plain sum: the scale and rotation of ancestors are not applied.
    for (const Node* n = parent_; n; n = n->getParent()) p += n->getPosition();
    return p;
}

void ParallaxNode::updateChildren() {
    Vec2 p = absolutePosition();
    lastPosition_ = p;
    for (const Entry& e : entries_)
        e.child->setPosition(e.offset + Vec2(p.x * (e.ratio.x - 1), p.y * (e.ratio.y - 1)));
}

void ParallaxNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (absolutePosition() != lastPosition_) updateChildren();
    Node::visit(renderer, parentTransform, parentFlags);
}

}  // namespace engine
