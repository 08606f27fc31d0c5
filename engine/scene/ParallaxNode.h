/// ParallaxNode: children that move by their own ratio of the node's absolute position.
#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace engine {

/// Each child is placed at offset + (ratio - 1) * P, where P is the sum of the positions of this node
/// and its ancestors, so a ratio of 1 keeps a child fixed to the node and 0 keeps it fixed on screen.
class ParallaxNode : public Node {
public:
    static RefPtr<ParallaxNode> create();
    bool init() override;

    /// Adds a child with its parallax ratio and offset.
    void addChild(Node* child, int localZOrder, const Vec2& ratio, const Vec2& offset);
    /// Plain adds get ratio (1, 1) with the child's position as offset (and an assertion record).
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    /// Ratio and offset of a child; false when it is not a parallax child.
    bool getParallaxOf(const Node* child, Vec2& ratio, Vec2& offset) const;
    /// Moves a parallax child's offset (the screen changed shape); false when it is not one.
    bool setParallaxOffset(const Node* child, const Vec2& offset);

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    const char* getDescription() const override { return "ParallaxNode"; }

    /// Places every child for the current absolute position (visit does it when the position changed).
    void updateChildren();

protected:
    /// Sum of this node's and its ancestors' positions.
    Vec2 absolutePosition() const;

    struct Entry {
        Node* child;
        Vec2 ratio, offset;
    };
    std::vector<Entry> entries_;
    Vec2 lastPosition_{-1e30f, -1e30f};
};

}  // namespace engine
