/// A window-less OpenGL ES 3.0 context (surfaceless Mesa, or a pbuffer) for tests, benchmarks and shots.
#pragma once

#include <memory>
#include <string>

namespace engine {

/// Owns a display connection and a context made current on the calling thread; the platform handles
/// live in the source file.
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
    struct Handles;
    explicit OffscreenGLContext(std::unique_ptr<Handles> handles);
    std::unique_ptr<Handles> handles_;
    std::string renderer_;
};

}  // namespace engine
