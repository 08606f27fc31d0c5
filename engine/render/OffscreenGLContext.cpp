/*
 * Opens an EGL display, makes an OpenGL ES 3 context on it and makes that context current on the
 * calling thread, first without a surface and then with a small pbuffer. Until the handles are
 * wrapped in their owner, each failing step undoes the earlier ones by hand. After that the
 * owner's destructor does the whole teardown.
 */
#include "engine/render/OffscreenGLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

namespace engine {

/// The display, context and (when surfaceless contexts are not supported) pbuffer; released in reverse.
struct OffscreenGLContext::Handles {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    Handles(EGLDisplay d, EGLContext c, EGLSurface s) : display(d), context(c), surface(s) {}
    // A copy would destroy the same EGL objects a second time.
    Handles(const Handles&) = delete;
    Handles& operator=(const Handles&) = delete;
    ~Handles() {
        // The context is unbound first, because EGL puts off destroying a context or surface that
        // is still current. The display goes last, since the other calls need it.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
        eglDestroyContext(display, context);
        eglTerminate(display);
    }
};

namespace {
// Tries the surfaceless platform first and falls back to the default display when the entry point
// is absent or that display does not initialise. A display that is returned is already
// initialised, so the caller must terminate it.
EGLDisplay openDisplay() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay) {
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
    }
    EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
    return EGL_NO_DISPLAY;
}
}  // namespace

std::unique_ptr<OffscreenGLContext> OffscreenGLContext::create() {
    EGLDisplay d = openDisplay();
    if (d == EGL_NO_DISPLAY) return nullptr;
    // Selects the API that eglCreateContext makes a context for, so it has to come before that
    // call.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        eglTerminate(d);
        return nullptr;
    }
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_ES3_BIT,
                                    EGL_SURFACE_TYPE,
                                    EGL_PBUFFER_BIT,
                                    EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_ALPHA_SIZE,
                                    8,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    eglChooseConfig(d, configAttribs, &config, 1, &count);
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    // When no config matches, count is 0 and the context is requested without one; the pbuffer
    // fallback below is then closed, as a pbuffer needs a config.
    EGLContext ctx = eglCreateContext(d, count ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttribs);
    if (ctx == EGL_NO_CONTEXT) {
        eglTerminate(d);
        return nullptr;
    }
    EGLSurface surface = EGL_NO_SURFACE;
    if (!eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) {
        // No surfaceless support: a tiny pbuffer makes the context current instead.
        const EGLint pb[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
        if (count) surface = eglCreatePbufferSurface(d, config, pb);
        if (surface == EGL_NO_SURFACE || !eglMakeCurrent(d, surface, surface, ctx)) {
            if (surface != EGL_NO_SURFACE) eglDestroySurface(d, surface);
            eglDestroyContext(d, ctx);
            eglTerminate(d);
            return nullptr;
        }
    }
    // From here on the handles own the display, context and surface, so no manual cleanup may
    // follow.
    std::unique_ptr<OffscreenGLContext> c(new OffscreenGLContext(std::make_unique<Handles>(d, ctx, surface)));
    // Needs the context to be current. The result can be null, from which a std::string must not
    // be built.
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    c->renderer_ = r ? r : "";
    return c;
}

OffscreenGLContext::OffscreenGLContext(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}

// Defaulted here rather than in the header because unique_ptr needs the complete Handles type to
// delete it.
OffscreenGLContext::~OffscreenGLContext() = default;

}  // namespace engine
