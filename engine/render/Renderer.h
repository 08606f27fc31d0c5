/// The Renderer: collects the frame's commands, sorts them by global z-order then scene order, batches
/// textured quads, and executes them on its backend.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/RedrawFlag.h"
#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderCommand.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/ScreenDamage.h"

namespace engine {

class GLProgram;
class Mesh;
class Texture2D;

/// Counts of one frame (or of one render-target pass).
struct FrameStats {
    uint32_t drawCalls = 0;
    uint32_t vertices = 0;
    uint32_t commands = 0;
};

/// Where a render-target pass draws.
struct RenderTargetPass {
    uint32_t target = 0;
    int pixelsWide = 0, pixelsHigh = 0;
    /// Projection of the pass: world (design) space to the target.
    Mat4 projection;
};

/// Sorts and batches the frame's commands and executes them. One instance drives the screen.
class Renderer {
public:
    explicit Renderer(std::unique_ptr<RenderBackend> backend);
    ~Renderer();
    /// A renderer on the null backend (tests, benchmarks, headless runs).
    static std::unique_ptr<Renderer> createNull();

    RenderBackend* getBackend() const { return backend_.get(); }
    bool isNullBackend() const { return backend_->isNull(); }

    // ---- submission (during a scene visit) ----
    /// Queues triangles; vertices are transformed by `modelView` now and drawn in one call with neighbours
    /// of the same texture, program and blend function.
    void addTriangles(float globalZOrder, const TrianglesInfo& info, const Mat4& modelView);
    /// Queues one quad (two triangles).
    void addQuad(float globalZOrder, Texture2D* texture, GLProgram* program, const BlendFunc& blend,
                 const V3F_C4B_T2F_Quad& quad, const Mat4& modelView);
    /// Queues a custom command (kept by its node until the frame ends).
    void addCustomCommand(CustomCommand* command);
    /// Opens a group: commands until popGroup() are sorted among themselves and run at the group's turn.
    void pushGroup(float globalZOrder);
    void popGroup();
    /// Stencil clipping, submitted by clipping nodes in this order around their stencil and children.
    /// Opens a clip at the node's global z-order; what follows until beginClipContent() is its shape.
    void beginClipStencil(float globalZOrder, bool inverted, float alphaThreshold);
    /// Ends the shape; what follows until endClip() is drawn inside it.
    void beginClipContent();
    void endClip();
    /// Whether an open clip has room for another nesting level (8 stencil bits).
    bool canNestClip() const;

    // ---- render targets ----
    /// Starts collecting commands for a render target; endRenderTarget() draws them at once.
    void beginRenderTarget(const RenderTargetPass& pass);
    /// Queues a clear of the open render target (runs before everything else queued for it).
    void clearRenderTarget(const Color4F& color, bool depthStencil);
    /// Draws what was collected since beginRenderTarget into the target and restores the previous one.
    void endRenderTarget();
    bool isInRenderTarget() const { return !passes_.empty(); }

    // ---- frame ----
    /// Executes the frame's queue into the screen and starts a new frame. Must run once per visited frame
    /// (Director::attachRenderer arranges it), or the queue keeps growing.
    void render();
    /// Partial redraw: the screen keeps its picture between frames, a frame repaints only the places that
    /// differ from the last one (scissored), and a frame that would look the same is not drawn at all.
    /// Off by default; the whole screen is repainted when the device cannot keep its picture.
    void setPartialRedraw(bool on);
    bool isPartialRedraw() const { return partialRedraw_; }
    /// The window shows every frame by copying rectangles of its back buffer to the screen and never
    /// swaps, so the back buffer keeps its picture: the screen draws straight into it, and a partial frame
    /// needs only its repainted rectangles shown (getLastDamage().rects; all of the window after a full
    /// one). Off by default: a window that swaps is handed the whole picture each frame.
    void setWindowPresentsDamage(bool on);
    bool isWindowPresentingDamage() const { return windowPresentsDamage_; }
    /// True when the last render() repainted only some rectangles of the screen.
    bool wasLastFramePartial() const { return lastPartial_; }
    /// False when the last render() found nothing to change on the screen: nothing was drawn, and the
    /// window needs no buffer swap.
    bool wasLastFramePresented() const { return presented_; }
    /// True when the screen shows some geometry up to a pixel from where it now is (a slow move shown a
    /// pixel at a time). A scene that came to rest then still needs one exact frame.
    bool isSettlePending() const { return settlePending_; }
    /// The next render() shows every change, however small.
    void drawExactNextFrame() { exactNext_ = true; }
    /// What the last render() repainted (full, some rectangles, or nothing).
    const ScreenDamage& getLastDamage() const { return damage_; }
    /// Colour the screen is cleared to at each frame.
    void setClearColor(const Color4F& c) {
        if (c == clearColor_) return;
        clearColor_ = c;
        RedrawFlag::raise();
    }
    const Color4F& getClearColor() const { return clearColor_; }
    /// Counts of the last rendered frame (render-target passes made during its visit included).
    const FrameStats& getLastFrameStats() const { return lastStats_; }
    /// Counts since the last render() call, so far.
    const FrameStats& getCurrentStats() const { return stats_; }
    /// Adds draw calls a custom command made by other means than drawMesh to the counts.
    void addDrawnBatches(uint32_t drawCalls, uint32_t vertices);

    // ---- screen ----
    /// Frame (window) size in pixels: the screen's viewport and what screenshots read. The Director keeps
    /// its renderer's up to date.
    void setFrameSize(const Size& pixels) {
        frameSize_ = pixels;
        RedrawFlag::raise();
    }
    const Size& getFrameSize() const { return frameSize_; }
    /// Design-space size of the screen, which the screen's projection shows.
    void setWinSize(const Size& designSize) {
        winSize_ = designSize;
        RedrawFlag::raise();
    }
    const Size& getWinSize() const { return winSize_; }

    // ---- projection ----
    void setProjection(Projection p) {
        projection_ = p;
        RedrawFlag::raise();
    }
    Projection getProjection() const { return projection_; }
    /// The projection-view matrix in force (of the screen for the chosen projection, or of the target pass).
    const Mat4& getProjectionMatrix() const { return currentProjection_; }
    /// The screen's matrix for a projection kind, for the current window size.
    static Mat4 computeProjection(Projection p, const Size& winSize);
    /// Switches the matrix in force while commands run (custom commands that draw in 2-D restore it after).
    void setCurrentProjectionMatrix(const Mat4& m) { currentProjection_ = m; }

    // ---- helpers for custom commands ----
    /// Draws a mesh with the matrix in force times `modelView`; counts one draw call and its vertices.
    void drawMesh(Mesh* mesh, GLProgram* program, Texture2D* texture0, Texture2D* texture1,
                  const BlendFunc& blend, const Mat4& modelView);
    void setCullFaceEnabled(bool e) { backend_->setCullFaceEnabled(e); }
    bool isCullFaceEnabled() const { return backend_->isCullFaceEnabled(); }
    /// True when a rectangle of `size` placed by `modelView` may be on screen (always inside render targets).
    bool checkVisibility(const Mat4& modelView, const Size& size) const;

    // ---- device ----
    /// Reads the screen drawn by the last render() and writes it as PNG. False on the null backend.
    bool saveScreenshot(const std::string& fullPath);
    /// After the device context was lost and made anew: resources upload again, programs recompile, and
    /// the context-recreated callback runs (the Director's dispatches "event_renderer_recreated").
    void onContextRecreated();
    /// What runs at the end of onContextRecreated (nothing when empty).
    void setContextRecreatedCallback(std::function<void()> fn) { contextRecreated_ = std::move(fn); }

private:
    enum class EntryType : uint8_t {
        TRIANGLE_BATCH,
        CUSTOM,
        GROUP,
        CLIP_STENCIL,
        CLIP_CONTENT,
        CLIP_END,
        CLEAR
    };
    struct Entry {
        float z;
        uint32_t seq;
        EntryType type;
        uint32_t index;
    };
    struct TriangleRecord {
        Texture2D* texture;
        GLProgram* program;
        BlendFunc blend;
        uint32_t vertexStart, vertexCount, indexStart, indexCount;
    };
    struct ClipRecord {
        bool inverted;
        float alphaThreshold;
    };
    struct ClearRecord {
        Color4F color;
        bool depthStencil;
    };
    using Queue = std::vector<Entry>;

    uint32_t newQueue();
    void push(EntryType type, float z, uint32_t index);
    void executeQueue(uint32_t queue);
    /// Appends the steps of a queue, in the order they will run, to the frame's record.
    void recordQueue(uint32_t queue);
    /// Runs the whole frame inside one scissor rectangle of the screen, or unlimited.
    void executeScreen(const PixelRect* scissor);
    /// True when a run of triangles cannot reach the scissor rectangle in force (it is then left out).
    bool outsideScissor(const TriangleRecord& r) const;
    void flush();
    void resetFrame();

    std::unique_ptr<RenderBackend> backend_;
    std::vector<Queue> queues_;
    uint32_t queuesUsed_ = 0;
    std::vector<uint32_t> stack_;
    std::vector<V3F_C4B_T2F> vertices_;
    std::vector<uint16_t> indices_;
    std::vector<TriangleRecord> triangles_;
    std::vector<CustomCommand*> customs_;
    std::vector<ClipRecord> clips_;
    std::vector<ClearRecord> clears_;
    uint32_t seq_ = 0;
    int openClips_ = 0;

    // batch being built while executing
    std::vector<V3F_C4B_T2F> batchVertices_;
    std::vector<uint16_t> batchIndices_;
    Texture2D* batchTexture_ = nullptr;
    GLProgram* batchProgram_ = nullptr;
    BlendFunc batchBlend_;
    int stencilLayer_ = -1;
    float stencilAlpha_ = 1;
    bool writingStencil_ = false;
    std::vector<ClipRecord> clipStack_;
    bool executing_ = false;

    struct OpenPass {
        RenderTargetPass pass;
        uint32_t queue;
        size_t stackDepth;
    };
    std::vector<OpenPass> passes_;
    Size frameSize_{720, 1280}, winSize_{720, 1280};
    std::function<void()> contextRecreated_;
    Projection projection_ = Projection::_3D;
    Mat4 currentProjection_;
    Color4F clearColor_{0, 0, 0, 1};
    FrameStats stats_, lastStats_;

    // partial redraw: what the last presented frame drew, and the frame being drawn
    bool partialRedraw_ = false, presented_ = true, targetDrawn_ = false, haveLast_ = false;
    bool windowPresentsDamage_ = false, lastPartial_ = false;
    bool settlePending_ = false, exactNext_ = false;
    FrameDraws last_, now_;
    Size lastFrameSize_, lastWinSize_;
    Projection lastProjection_ = Projection::_3D;
    // the screen's matrix as visibility checks last computed it
    mutable Mat4 cullProjection_;
    mutable Projection cullProjectionKind_ = Projection::_3D;
    mutable Size cullWinSize_;
    mutable bool cullProjectionValid_ = false;
    Color4F lastClearColor_;
    ScreenDamage damage_;
    const PixelRect* scissor_ = nullptr;
};

}  // namespace engine
