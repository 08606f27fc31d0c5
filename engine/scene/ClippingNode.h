/// ClippingNode: draws its children only where its stencil node draws (or only where it does not).
#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// Clips children by the shape of a stencil node drawn into the stencil buffer. Textured stencils count
/// only where their alpha is above the threshold (1 keeps the whole quad). Without a stencil nothing is
/// drawn, unless inverted, when everything is.
class ClippingNode : public Node {
public:
    static RefPtr<ClippingNode> create();
    static RefPtr<ClippingNode> create(Node* stencil);
    bool init() override;
    bool init(Node* stencil);

    Node* getStencil() const { return stencil_.get(); }
    void setStencil(Node* stencil);
    /// Children show outside the shape instead of inside.
    void setInverted(bool inverted) {
        inverted_ = inverted;
        raiseRedraw();
    }
    bool isInverted() const { return inverted_; }
    /// Stencil fragments whose alpha is not above this do not clip (0..1).
    void setAlphaThreshold(float t) {
        alphaThreshold_ = clampf(t, 0, 1);
        raiseRedraw();
    }
    float getAlphaThreshold() const { return alphaThreshold_; }

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    const char* getDescription() const override { return "ClippingNode"; }

private:
    RefPtr<Node> stencil_;
    bool inverted_ = false;
    float alphaThreshold_ = 1;
};

}  // namespace engine
