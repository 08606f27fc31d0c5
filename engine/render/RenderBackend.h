/// The drawing device behind the Renderer: GL (OpenGL ES 3.0) or null (records, draws nothing).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class GLProgram;
class Mesh;
class Texture2D;

/// GPU names of one resource, valid only for the device generation that made them.
struct GpuHandle {
    uint64_t generation = 0;
    uint32_t ids[3] = {0, 0, 0};
    bool isValidFor(uint64_t gen) const { return generation != 0 && generation == gen; }
};

/// Kinds of GPU resources a handle may name.
enum class GpuResource { TEXTURE, PROGRAM, MESH, RENDER_TARGET };

/// One draw call of batched triangles with vertices already in world (design) space.
struct DrawBatch {
    Texture2D* texture = nullptr;  ///< null draws untextured (position-colour) geometry
    GLProgram* program = nullptr;
    BlendFunc blend;
    const V3F_C4B_T2F* vertices = nullptr;
    uint32_t vertexCount = 0;
    const uint16_t* indices = nullptr;
    uint32_t indexCount = 0;
    /// Projection times view: world space to clip space.
    Mat4 mvp;
    /// Fragments whose texture alpha is not above this are dropped (below 1 only while a stencil is written).
    float alphaThreshold = 1;
};

/// One draw call of a node's own vertex buffers (custom commands), with up to two textures.
struct MeshDraw {
    Mesh* mesh = nullptr;
    GLProgram* program = nullptr;
    Texture2D* textures[2] = {nullptr, nullptr};
    BlendFunc blend;
    /// Projection times the node's model-view transform.
    Mat4 mvp;
};

/// Interface of a drawing device. All calls on the main thread, with the device's context current.
class RenderBackend {
public:
    RenderBackend();
    virtual ~RenderBackend();
    RenderBackend(const RenderBackend&) = delete;
    RenderBackend& operator=(const RenderBackend&) = delete;

    /// "gl" or "null".
    virtual const char* getName() const = 0;
    bool isNull() const;
    /// Unique number of this device and context; GPU handles of other generations are stale.
    uint64_t getGeneration() const { return generation_; }
    /// After the context was lost and made anew: forgets every GPU name (resources upload again on use).
    virtual void onContextRecreated();

    // ---- frame state ----
    virtual void setViewport(int x, int y, int width, int height) = 0;
    /// Clears the bound target's colour and/or depth and stencil.
    virtual void clear(const Color4F& color, bool clearColor, bool clearDepthStencil) = 0;
    virtual void draw(const DrawBatch& batch) = 0;
    virtual void drawMesh(const MeshDraw& draw) = 0;

    // ---- partial redraw ----
    /// Makes the screen (target 0) a buffer of w x h pixels that keeps the last frame's picture, so a frame
    /// may repaint only parts of it; presentScreen() then shows the picture. False when the device cannot
    /// keep one (the renderer then repaints every frame in full).
    virtual bool keepScreen(int width, int height);
    /// Limits drawing and clears to a rectangle of pixels (from the bottom left), or lifts the limit.
    virtual void setScissor(bool enabled, int x, int y, int width, int height);
    /// Shows the kept screen picture in the window (nothing when the screen is the window itself).
    virtual void presentScreen();
    /// The window keeps its back buffer's picture between frames (it shows frames by copying rectangles
    /// of it, never by swapping): the screen then draws straight into the window, which needs no buffer
    /// of its own to keep its picture.
    virtual void setWindowKeepsPicture(bool keeps);

    // ---- stencil clipping (layer 0 is the outermost clip) ----
    /// Starts writing the clip shape of `layer`: colour writes off, the layer's bit set where the shape draws
    /// (cleared there when inverted).
    virtual void beginStencilWrite(int layer, bool inverted) = 0;
    /// Colour writes on; fragments pass only where every bit up to `layer` is set.
    virtual void beginStencilTest(int layer) = 0;
    /// Leaves `layer`: the enclosing layer's test again, or no stencil test at the outermost.
    virtual void endStencil(int layer) = 0;

    // ---- culling ----
    virtual void setCullFaceEnabled(bool enabled) = 0;
    virtual bool isCullFaceEnabled() const = 0;

    // ---- render targets ----
    /// Makes a framebuffer drawing into `texture` (which gets its GPU storage of w x h pixels) with a
    /// depth-stencil buffer. 0 on failure.
    virtual uint32_t createRenderTarget(Texture2D* texture, int width, int height) = 0;
    /// Binds a render target; 0 is the screen (or the offscreen screen buffer).
    virtual void bindRenderTarget(uint32_t target) = 0;
    virtual uint32_t getBoundRenderTarget() const = 0;
    /// RGBA pixels of a rectangle of a target, rows bottom to top. False when the device cannot read back.
    virtual bool readPixels(uint32_t target, int x, int y, int width, int height,
                            std::vector<uint8_t>& rgba) = 0;

    // ---- resources ----
    /// Compiles and links a program from its sources; on failure returns false with the compiler's text.
    virtual bool compileProgram(GLProgram* program, std::string& error) = 0;
    /// Makes sure a texture's pixels are on the device; returns its GPU name (0 when it has none).
    virtual uint32_t prepareTexture(Texture2D* texture) = 0;
    /// Frees GPU names of a resource that is going away.
    virtual void releaseResource(GpuResource kind, const GpuHandle& handle) = 0;

    /// The device the renderer made last (null when none is alive).
    static RenderBackend* getCurrent();
    static void setCurrent(RenderBackend* backend);
    /// Releases a handle through whichever live device made it; nothing when that device is gone.
    static void releaseHandle(GpuResource kind, GpuHandle& handle);

protected:
    uint64_t generation_;
};

/// The device that draws nothing but records what it would draw (tests, benchmarks, headless runs).
std::unique_ptr<RenderBackend> createNullRenderBackend();

/// Options of the GL device.
struct GLBackendOptions {
    /// Draw the screen into an own framebuffer of the frame size (no window; screenshots read it).
    bool offscreen = false;
    int offscreenWidth = 720;
    int offscreenHeight = 1280;
    /// Folder (ending with "/") where linked programs are kept as driver binaries for the next start;
    /// empty keeps none.
    std::string programCacheFolder;
    /// Large opaque pictures (backgrounds) go to the device in 16 bits, dithered 5-6-5, at half the bytes.
    bool sixteenBitPictures = true;
};

/// The OpenGL ES 3.0 device; needs a current context. Null when GL ES 3.0 is not usable.
std::unique_ptr<RenderBackend> createGLRenderBackend(const GLBackendOptions& options = {});

}  // namespace engine
