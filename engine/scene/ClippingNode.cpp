/*
 * Draws children through a shape that another node writes into the stencil buffer. visit() keeps a
 * fixed order: begin the stencil, visit the stencil node, begin the content, visit the children,
 * end the clip. The stencil is held apart from the child list, so this class passes enter, exit
 * and cleanup on to it itself.
 */
#include "engine/scene/ClippingNode.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

RefPtr<ClippingNode> ClippingNode::create() { return createRef<ClippingNode>(); }

RefPtr<ClippingNode> ClippingNode::create(Node* stencil) {
    auto c = createRef<ClippingNode>();
    if (c) c->setStencil(stencil);
    return c;
}

bool ClippingNode::init() { return true; }

bool ClippingNode::init(Node* stencil) {
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil_ == stencil) return;
    raiseRedraw();
    // The old stencil must exit before the assignment drops this node's reference to it.
    if (stencil_ && running_) stencil_->onExit();
    stencil_ = stencil;
    if (stencil_ && running_) {
        stencil_->onEnter();
        stencil_->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    // The check keeps a stencil that is already running from being entered twice.
    if (stencil_ && !stencil_->isRunning()) {
        stencil_->onEnter();
        stencil_->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onExit() {
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!visible_ || !renderer) return;
    // A hidden stencil counts as no stencil.
    if (!stencil_ || !stencil_->isVisible()) {
        if (inverted_) Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    if (!renderer->canNestClip()) {
        ENGINE_ASSERT_LOG("ClippingNode::visit", "too many nested clipping nodes; drawing unclipped");
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    uint32_t flags = transformDirty_ ? (parentFlags | VISIT_TRANSFORM_DIRTY) : parentFlags;
    modelView_ = parentTransform * getNodeToParentTransform();
    renderer->beginClipStencil(globalZOrder_, inverted_, alphaThreshold_);
    // The stencil gets the same transform as the children, so it is placed in this node's space.
    stencil_->visit(renderer, modelView_, flags);
    renderer->beginClipContent();
    sortAllChildren();
    // The index carries over between the loops: with local orders -1, 0 and 2, the first child is
    // drawn, then this node, then the other two.
    size_t i = 0;
    for (; i < children_.size() && children_[i]->getLocalZOrder() < 0; ++i)
        children_[i]->visit(renderer, modelView_, flags);
    draw(renderer, modelView_, flags);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, modelView_, flags);
    renderer->endClip();
}

}  // namespace engine
