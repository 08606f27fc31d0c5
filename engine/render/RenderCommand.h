/// Commands nodes hand to the Renderer besides batched triangles.
#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class Renderer;

/// A command that runs the node's own drawing code at its turn in the frame. The node owns it and sets
/// it up once; each frame it refreshes the z-order and transform and hands it to the renderer.
struct CustomCommand {
    /// Runs at the command's turn, after earlier triangles were flushed; `transform` is the model-view.
    std::function<void(Renderer* renderer, const Mat4& transform)> func;
    float globalZOrder = 0;
    Mat4 transform;
    void init(float z, const Mat4& mv) {
        globalZOrder = z;
        transform = mv;
    }
};

/// Triangles a node submits: local-space vertices that the renderer transforms and batches.
struct TrianglesInfo {
    class Texture2D* texture = nullptr;  ///< null for untextured geometry
    class GLProgram* program = nullptr;  ///< null: the built-in program for textured or untextured geometry
    BlendFunc blend;
    const V3F_C4B_T2F* vertices = nullptr;
    uint32_t vertexCount = 0;
    const uint16_t* indices = nullptr;  ///< indices into `vertices`
    uint32_t indexCount = 0;
};

}  // namespace engine
