/// Scene: the root of what is on screen; Layer: a full-screen grouping node.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// The root node run by the Director; its content size is the visible size.
class Scene : public Node {
public:
    static RefPtr<Scene> create();
    bool init() override;
    const char* getDescription() const override { return "Scene"; }
};

/// A node covering the visible area, anchored at the bottom left.
class Layer : public Node {
public:
    static RefPtr<Layer> create();
    bool init() override;
    const char* getDescription() const override { return "Layer"; }
};

}  // namespace engine
