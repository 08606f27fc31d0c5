/// The null device: draws nothing, records every call so tests can see what would be drawn.
#pragma once

#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

/// What one draw call would have drawn.
struct NullDrawRecord {
    Texture2D* texture = nullptr;
    std::string program;
    BlendFunc blend;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    uint32_t target = 0;
    /// Stencil layer in force (-1 none) and whether the stencil was being written.
    int stencilLayer = -1;
    bool writingStencil = false;
    float alphaThreshold = 1;
    bool mesh = false;
    /// First vertex (world space) and its colour, for simple geometric checks.
    Vec3 firstVertex;
    Color4B firstColor;
    /// Bounding box of the vertices in world space (x, y).
    Rect bounds;
};

/// Records draws, clears and stencil steps; texture and target names are counters.
class NullRenderBackend : public RenderBackend {
public:
    const char* getName() const override { return "null"; }
    void setViewport(int x, int y, int width, int height) override;
    void clear(const Color4F& color, bool clearColor, bool clearDepthStencil) override;
    void draw(const DrawBatch& batch) override;
    void drawMesh(const MeshDraw& draw) override;
    void beginStencilWrite(int layer, bool inverted) override;
    void beginStencilTest(int layer) override;
    void endStencil(int layer) override;
    /// Kept only after setKeepsScreen(true), so that tests can follow partial redraws.
    bool keepScreen(int, int) override { return keepsScreen_; }
    void setKeepsScreen(bool keeps) { keepsScreen_ = keeps; }
    /// Recorded as the events "scissor X Y W H", "scissor off" and "present".
    void setScissor(bool enabled, int x, int y, int width, int height) override;
    void presentScreen() override { events_.push_back("present"); }
    void setCullFaceEnabled(bool enabled) override { cull_ = enabled; }
    bool isCullFaceEnabled() const override { return cull_; }
    uint32_t createRenderTarget(Texture2D* texture, int width, int height) override;
    void bindRenderTarget(uint32_t target) override { bound_ = target; }
    uint32_t getBoundRenderTarget() const override { return bound_; }
    bool readPixels(uint32_t, int, int, int, int, std::vector<uint8_t>&) override { return false; }
    bool compileProgram(GLProgram* program, std::string& error) override;
    uint32_t prepareTexture(Texture2D* texture) override;
    void releaseResource(GpuResource kind, const GpuHandle& handle) override;

    /// Every draw since the last resetRecords().
    const std::vector<NullDrawRecord>& getDraws() const { return draws_; }
    /// Stencil steps as text ("write 0", "write 0 inverted", "test 0", "end 0"), and clears ("clear 3").
    const std::vector<std::string>& getEvents() const { return events_; }
    int getUploads() const { return uploads_; }
    int getLiveTextures() const { return liveTextures_; }
    void resetRecords() {
        draws_.clear();
        events_.clear();
    }

private:
    std::vector<NullDrawRecord> draws_;
    std::vector<std::string> events_;
    uint32_t nextName_ = 1, bound_ = 0;
    int layer_ = -1;
    bool writing_ = false, cull_ = false, keepsScreen_ = false;
    int uploads_ = 0, liveTextures_ = 0;
};

}  // namespace engine
