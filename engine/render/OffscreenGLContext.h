/// A window-less OpenGL ES 3.0 context (EGL, surfaceless Mesa or a pbuffer) for tests, benchmarks and shots.
#pragma once

#include <memory>
#include <string>

namespace engine {

/// Owns an EGL display and context made current on the calling thread.
class OffscreenGLContext {
public:
    /// Null when no GL ES 3.0 context can be made here (callers skip GL work then).
    static std::unique_ptr<OffscreenGLContext> create();
    ~OffscreenGLContext();
    OffscreenGLContext(const OffscreenGLContext&) = delete;
    OffscreenGLContext& operator=(const OffscreenGLContext&) = delete;
    /// The GL renderer string ("llvmpipe ...").
    const std::string& getRendererName() const { return renderer_; }

private:
    OffscreenGLContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
    std::string renderer_;
};

}  // namespace engine
