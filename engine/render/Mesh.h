/// Vertex and index buffers a node keeps on the device (for custom draw commands).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/RenderBackend.h"

namespace engine {

/// One vertex attribute of a mesh: slot, number of components, type and offset in the vertex.
struct MeshAttribute {
    enum Type : uint8_t { FLOAT, UNSIGNED_BYTE_NORMALIZED };
    uint32_t location = 0;
    uint32_t components = 0;
    Type type = FLOAT;
    uint32_t offset = 0;
};

/// Interleaved vertices and 16-bit triangle indices; the device holds them in a vertex array object
/// with a dynamic vertex buffer and a static index buffer, uploaded again when marked dirty.
class Mesh : public Ref {
public:
    static RefPtr<Mesh> create(uint32_t stride, std::vector<MeshAttribute> attributes);
    bool init(uint32_t stride, std::vector<MeshAttribute> attributes);
    ~Mesh() override;

    /// Replaces the vertex bytes (a whole number of strides).
    void setVertices(const void* data, size_t bytes);
    void setIndices(std::vector<uint16_t> indices);
    /// Forces the next draw to upload again (after the device context was recreated).
    void markDirty() { verticesDirty_ = indicesDirty_ = true; }

    uint32_t getStride() const { return stride_; }
    const std::vector<MeshAttribute>& getAttributes() const { return attributes_; }
    const std::vector<uint8_t>& getVertexData() const { return vertices_; }
    const std::vector<uint16_t>& getIndices() const { return indices_; }
    uint32_t getVertexCount() const {
        return stride_ ? static_cast<uint32_t>(vertices_.size() / stride_) : 0;
    }

    /// Device bookkeeping (backends only).
    GpuHandle& getGpuHandle() { return gpu_; }
    bool isVerticesDirty() const { return verticesDirty_; }
    bool isIndicesDirty() const { return indicesDirty_; }
    void clearDirty() { verticesDirty_ = indicesDirty_ = false; }

private:
    uint32_t stride_ = 0;
    std::vector<MeshAttribute> attributes_;
    std::vector<uint8_t> vertices_;
    std::vector<uint16_t> indices_;
    bool verticesDirty_ = true, indicesDirty_ = true;
    GpuHandle gpu_;
};

}  // namespace engine
