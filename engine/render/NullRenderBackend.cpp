/*
 * Turns device calls into records: draws go to one list, while clears, scissor and stencil steps
 * go to another as text. Binding a target and the stencil calls change shared state that later
 * draws copy into their records, so the order of calls decides what a record says. Resource names
 * come from one counter and handles are stamped with the current generation, which lets uploads
 * and live textures be counted without a GPU.
 */
#include "engine/render/NullRenderBackend.h"

#include <algorithm>

#include "engine/render/GLProgram.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

namespace engine {

std::unique_ptr<RenderBackend> createNullRenderBackend() { return std::make_unique<NullRenderBackend>(); }

void NullRenderBackend::setViewport(int, int, int, int) {}

// Colour counts 1 and depth-stencil 2, so clearing both on the screen records "clear 3 target 0".
void NullRenderBackend::clear(const Color4F&, bool clearColor, bool clearDepthStencil) {
    events_.push_back("clear " + std::to_string((clearColor ? 1 : 0) | (clearDepthStencil ? 2 : 0)) +
                      " target " + std::to_string(bound_));
}

void NullRenderBackend::setScissor(bool enabled, int x, int y, int w, int h) {
    if (!enabled) {
        events_.push_back("scissor off");
        return;
    }
    events_.push_back("scissor " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) +
                      " " + std::to_string(h));
}

void NullRenderBackend::draw(const DrawBatch& b) {
    NullDrawRecord r;
    r.texture = b.texture;
    r.program = b.program ? b.program->getName() : std::string();
    r.blend = b.blend;
    r.vertexCount = b.vertexCount;
    r.indexCount = b.indexCount;
    r.target = bound_;
    r.stencilLayer = layer_;
    r.writingStencil = writing_;
    r.alphaThreshold = b.alphaThreshold;
    if (b.vertexCount) {
        r.firstVertex = b.vertices[0].vertices;
        r.firstColor = b.vertices[0].colors;
        // The box covers every vertex of the batch, whether or not an index uses it; x values from
        // 10 to 30 give a width of 20.
        float minX = r.firstVertex.x, maxX = minX, minY = r.firstVertex.y, maxY = minY;
        for (uint32_t i = 1; i < b.vertexCount; ++i) {
            const Vec3& v = b.vertices[i].vertices;
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y);
            maxY = std::max(maxY, v.y);
        }
        r.bounds = Rect(minX, minY, maxX - minX, maxY - minY);
    }
    if (b.texture) prepareTexture(b.texture);
    draws_.push_back(std::move(r));
}

void NullRenderBackend::drawMesh(const MeshDraw& d) {
    NullDrawRecord r;
    r.texture = d.textures[0];
    r.program = d.program ? d.program->getName() : std::string();
    r.blend = d.blend;
    r.vertexCount = d.mesh ? d.mesh->getVertexCount() : 0;
    r.indexCount = d.mesh ? static_cast<uint32_t>(d.mesh->getIndices().size()) : 0;
    r.target = bound_;
    r.stencilLayer = layer_;
    r.mesh = true;
    if (d.mesh) {
        // The stamp lets releaseHandle find this backend when the mesh goes away.
        d.mesh->getGpuHandle().generation = generation_;
        d.mesh->clearDirty();
    }
    draws_.push_back(std::move(r));
}

void NullRenderBackend::beginStencilWrite(int layer, bool inverted) {
    layer_ = layer;
    writing_ = true;
    events_.push_back("write " + std::to_string(layer) + (inverted ? " inverted" : ""));
}

void NullRenderBackend::beginStencilTest(int layer) {
    // The layer number is left as it was, so draws made during the test still carry the layer set
    // before it.
    writing_ = false;
    events_.push_back("test " + std::to_string(layer));
}

void NullRenderBackend::endStencil(int layer) {
    // Leaving layer 0 gives -1, the mark for no stencil; leaving layer 1 gives 0, the enclosing
    // clip.
    layer_ = layer - 1;
    writing_ = false;
    events_.push_back("end " + std::to_string(layer));
}

uint32_t NullRenderBackend::createRenderTarget(Texture2D* texture, int width, int height) {
    if (!texture || width <= 0 || height <= 0) return 0;
    GpuHandle& h = texture->getGpuHandle();
    h.generation = generation_;
    // Texture and target take separate names: with the counter at 5, the texture gets 5 and 6 is
    // returned. Counting starts at 1, so 0 stays free to mean failure or the screen.
    h.ids[0] = nextName_++;
    ++liveTextures_;
    return nextName_++;
}

bool NullRenderBackend::compileProgram(GLProgram* program, std::string& error) {
    // Without a compiler the best check is that both stages have an entry point.
    bool ok = program && program->getVertexSource().find("main") != std::string::npos &&
              program->getFragmentSource().find("main") != std::string::npos;
    if (!ok) {
        error = "shader source has no main()";
        return false;
    }
    program->getGpuHandle().generation = generation_;
    program->getGpuHandle().ids[0] = nextName_++;
    return true;
}

uint32_t NullRenderBackend::prepareTexture(Texture2D* t) {
    if (!t) return 0;
    GpuHandle& h = t->getGpuHandle();
    // A new or stale handle gets a fresh name and counts as another live texture; a valid one with
    // changed pixels keeps its name and only counts an upload.
    if (!h.isValidFor(generation_)) {
        if (t->isDeviceOnly()) return 0;  // a render target of a lost context has no pixels to upload
        h.generation = generation_;
        h.ids[0] = nextName_++;
        ++liveTextures_;
        ++uploads_;
        t->setPixelsDirty(false);
    } else if (t->isPixelsDirty()) {
        ++uploads_;
        t->setPixelsDirty(false);
    }
    return h.ids[0];
}

void NullRenderBackend::releaseResource(GpuResource kind, const GpuHandle&) {
    // Only textures are counted, so releasing a program, mesh or render target changes nothing
    // here.
    if (kind == GpuResource::TEXTURE) --liveTextures_;
}

}  // namespace engine
