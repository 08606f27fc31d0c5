/*
 * Keeps a mesh's vertex bytes and indices in memory and marks them dirty on replacement, so a
 * backend can tell when its device copies are out of date.
 */
#include "engine/render/Mesh.h"

#include <cstring>

#include "engine/core/Log.h"

namespace engine {

RefPtr<Mesh> Mesh::create(uint32_t stride, std::vector<MeshAttribute> attributes) {
    return createRef<Mesh>(stride, std::move(attributes));
}

bool Mesh::init(uint32_t stride, std::vector<MeshAttribute> attributes) {
    if (!ENGINE_CHECK(stride > 0 && !attributes.empty(), "Mesh::init")) return false;
    for (const auto& a : attributes) {
        uint32_t size = a.components * (a.type == MeshAttribute::FLOAT ? 4u : 1u);
        // Each attribute must end inside the vertex: three floats at offset 12 take 12 bytes, so
        // the stride must be at least 24.
        if (!ENGINE_CHECK(a.components >= 1 && a.components <= 4 && a.offset + size <= stride, "Mesh::init"))
            return false;
    }
    stride_ = stride;
    attributes_ = std::move(attributes);
    return true;
}

// A mesh that never reached a device still has generation 0, and nothing is released for it.
Mesh::~Mesh() { RenderBackend::releaseHandle(GpuResource::MESH, gpu_); }

void Mesh::setVertices(const void* data, size_t bytes) {
    if (!ENGINE_CHECK((data || bytes == 0) && bytes % stride_ == 0, "Mesh::setVertices")) return;
    vertices_.resize(bytes);
    if (bytes) std::memcpy(vertices_.data(), data, bytes);
    verticesDirty_ = true;
}

void Mesh::setIndices(std::vector<uint16_t> indices) {
    indices_ = std::move(indices);
    indicesDirty_ = true;
}

}  // namespace engine
