/*
 * Owns the SDL window and its OpenGL ES context, feeds SDL's events to the Director and the
 * caller's handlers, and puts finished frames on the screen. open() builds everything in stages
 * and close() undoes whichever stages were reached, so a failed open() leaves nothing behind.
 * pumpEvents() remembers a held mouse button, a deleting Backspace and the background state from
 * one call to the next. Frames go out by a buffer swap or, where open() found the GLX copy call,
 * by copying only the changed rectangles.
 */
#include "DesktopWindow.h"

#include <SDL.h>

#include <cstring>

#include "engine/app/Director.h"
#include "engine/event/EventDispatcher.h"

namespace desktop {

namespace {
// GLX, reached through SDL's loader so the host links no GL library of its own. The display and drawable
// are opaque here (Display* and an X id).
using CurrentDisplayFn = void* (*)();
using CurrentDrawableFn = unsigned long (*)();
using CurrentContextFn = void* (*)();
using QueryContextFn = int (*)(void*, void*, int, int*);
using QueryExtensionsFn = const char* (*)(void*, int);
using CopySubBufferFn = void (*)(void*, unsigned long, int, int, int, int);
// Attribute for glXQueryContext: the answer is the screen number that glXQueryExtensionsString
// needs.
constexpr int kGlxScreen = 0x800C;

// Looks for a whole word in a space-separated list; a bare strstr would also accept a longer name
// that merely contains it. With the word "GLX_a", the list "GLX_ab GLX_a" fails at the first hit,
// where 'b' follows, and matches at the second. A null list holds no words.
bool hasWord(const char* list, const char* word) {
    if (!list) return false;
    const size_t n = std::strlen(word);
    // Searching again from p + 1 keeps a rejected hit from hiding a later real one; p[-1] is read
    // only when p is past the start of the list.
    for (const char* p = std::strstr(list, word); p; p = std::strstr(p + 1, word))
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == 0)) return true;
    return false;
}

// The sub-buffer copy of the current GLX context, or null (another video driver, EGL, no extension).
CopySubBufferFn findCopySubBuffer() {
    const char* driver = SDL_GetCurrentVideoDriver();
    // The glX calls below only make sense under X11, so the video driver is checked before they
    // are looked up.
    if (!driver || std::strcmp(driver, "x11") != 0) return nullptr;
    auto currentDisplay = reinterpret_cast<CurrentDisplayFn>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
    auto currentContext = reinterpret_cast<CurrentContextFn>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
    auto queryContext = reinterpret_cast<QueryContextFn>(SDL_GL_GetProcAddress("glXQueryContext"));
    auto queryExtensions =
        reinterpret_cast<QueryExtensionsFn>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    if (!currentDisplay || !currentContext || !queryContext || !queryExtensions) return nullptr;
    void* display = currentDisplay();
    void* context = currentContext();
    if (!display || !context) return nullptr;  // the context is not a GLX one
    int screen = 0;
    // glXQueryContext returns 0 for success.
    if (queryContext(display, context, kGlxScreen, &screen) != 0) return nullptr;
    // The extension list decides, not the lookup: a GLX loader may hand out a non-null address for
    // a function the driver does not support.
    if (!hasWord(queryExtensions(display, screen), "GLX_MESA_copy_sub_buffer")) return nullptr;
    return reinterpret_cast<CopySubBufferFn>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
}
}  // namespace

// Window and context are owned here and released by close(). Keeping them in this struct keeps
// SDL's types out of the header.
struct DesktopWindow::Impl {
    SDL_Window* window = nullptr;
    // Null makes presentRects() fall back to a full swap.
    CopySubBufferFn copySubBuffer = nullptr;
    CurrentDisplayFn currentDisplay = nullptr;
    CurrentDrawableFn currentDrawable = nullptr;
    SDL_GLContext context = nullptr;
    // Pairs one SDL_InitSubSystem with one SDL_QuitSubSystem, since SDL counts the starts of a
    // subsystem.
    bool sdlStarted = false;
    // Set by a left press; moves and releases are passed on only while it is set, so the Director
    // gets no end of a touch that did not begin.
    bool mouseDown = false;
    // Backspace went to a text field as deletion; its release is not a back key either.
    bool backspaceDeletes = false;
};

DesktopWindow::DesktopWindow() : impl_(std::make_unique<Impl>()) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
DesktopWindow::~DesktopWindow() { close(); }

bool DesktopWindow::isOpen() const { return impl_->window != nullptr; }

bool DesktopWindow::open(const std::string& title, const engine::Size& size, const SurfaceBits& bits,
                         std::string& error) {
    // Reopening starts from nothing; a window and context still held would otherwise be
    // overwritten and leaked.
    close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    impl_->sdlStarted = true;
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, bits.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, bits.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, bits.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, bits.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, bits.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, bits.stencil);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    impl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     static_cast<int>(size.width), static_cast<int>(size.height),
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl_->window) {
        error = std::string("cannot open the game window (") + SDL_GetError() +
                "); the game needs a display with OpenGL ES 3.0, or run it with --headless";
        // Comes after the message is built, because the SDL calls inside close() could replace the
        // text SDL_GetError() returns.
        close();
        return false;
    }
    impl_->context = SDL_GL_CreateContext(impl_->window);
    if (!impl_->context) {
        error = std::string("cannot create an OpenGL ES 3.0 context (") + SDL_GetError() +
                "); the game needs OpenGL ES 3.0 (Mesa provides it), or run it with --headless";
        close();
        return false;
    }
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    // The swap interval belongs to the current context, hence after SDL_GL_MakeCurrent; 0 means it
    // was accepted.
    vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    // Also needs the context current, as it asks GLX which context and display are in use.
    impl_->copySubBuffer = findCopySubBuffer();
    impl_->currentDisplay = reinterpret_cast<CurrentDisplayFn>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
    impl_->currentDrawable =
        reinterpret_cast<CurrentDrawableFn>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    // Each copy needs the drawable, so without this call the fast path is dropped. A copySubBuffer
    // that remains implies currentDisplay as well, which findCopySubBuffer() has already required.
    if (!impl_->currentDrawable) impl_->copySubBuffer = nullptr;
    // close() leaves this flag alone, so a window reopened after being in the background has to
    // clear it here.
    inBackground_ = false;
    return true;
}

engine::Size DesktopWindow::getDrawableSize() const {
    if (!impl_->window) return engine::Size();
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return engine::Size(static_cast<float>(w), static_cast<float>(h));
}

bool DesktopWindow::setSize(int width, int height) {
    if (!impl_->window || width <= 0 || height <= 0) return false;
    SDL_SetWindowSize(impl_->window, width, height);
    return true;
}

double DesktopWindow::getRefreshInterval() const {
    SDL_DisplayMode mode;
    // SDL reports a refresh rate of 0 when it is unknown, which must not become a divisor. A 144
    // Hz display gives about 0.0069 s.
    if (impl_->window && SDL_GetWindowDisplayMode(impl_->window, &mode) == 0 && mode.refresh_rate > 0)
        return 1.0 / mode.refresh_rate;
    return 1.0 / 60;
}

namespace {
// The engine's key codes: the back key is 6; keys the game does not know arrive as "other".
int toEngineKey(SDL_Keycode key) {
    // Several keys share one code: Escape, Backspace and the system back key all become 6, the
    // code the script driver sends for "back". A letter key becomes 100.
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            return 6;
        case SDLK_MENU:
            return 15;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return 35;
        case SDLK_SPACE:
            return 59;
        default:
            return 100;
    }
}
}  // namespace

// Handles the whole queue before returning. The handlers and the Director are called from inside
// the loop, in the order the events arrived.
void DesktopWindow::pumpEvents(const WindowHandlers& handlers, bool lifecycle, int waitMs) {
    auto* director = engine::Director::getInstance();
    SDL_Event e;
    // Only the first event may be waited for; the loop then polls, so waitMs bounds the idle wait
    // and does not add up per event.
    bool have = waitMs > 0 ? SDL_WaitEventTimeout(&e, waitMs) != 0 : SDL_PollEvent(&e) != 0;
    // Window coordinates to drawable pixels (they differ on high-density screens).
    auto toDesign = [this, director](int x, int y) {
        // Example: a window of 800x600 with a drawable of 1600x1200 gives a scale of 2, so a click
        // at (100, 50) becomes pixel (200, 100) before convertToGL. A zero window side falls back
        // to a scale of 1.
        int ww = 1, wh = 1;
        SDL_GetWindowSize(impl_->window, &ww, &wh);
        engine::Size px = getDrawableSize();
        float sx = ww > 0 ? px.width / ww : 1, sy = wh > 0 ? px.height / wh : 1;
        return director->convertToGL(engine::Vec2(x * sx, y * sy));
    };
    // One minimise can bring several of the events that lead here, and the flag lets just the
    // first reach the handler. While lifecycle is false the flag stays as it is, so a loss of
    // focus then is not reported later.
    auto background = [&] {
        if (!lifecycle || inBackground_) return;
        inBackground_ = true;
        if (handlers.onBackground) handlers.onBackground();
    };
    auto foreground = [&] {
        if (!lifecycle || !inBackground_) return;
        inBackground_ = false;
        if (handlers.onForeground) handlers.onForeground();
    };
    for (; have; have = SDL_PollEvent(&e) != 0) {
        switch (e.type) {
            case SDL_QUIT:
                // Does not leave the loop: events queued behind the quit are still delivered.
                director->end();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    impl_->mouseDown = true;
                    director->handleTouchBegan(0, toDesign(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (impl_->mouseDown) director->handleTouchMoved(0, toDesign(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && impl_->mouseDown) {
                    impl_->mouseDown = false;
                    director->handleTouchEnded(0, toDesign(e.button.x, e.button.y));
                }
                break;
            case SDL_TEXTINPUT:
                // The text lives inside the event, which the next poll overwrites, so it is
                // dispatched at once.
                director->getEventDispatcher()->dispatchTextInput(e.text.text);
                break;
            case SDL_KEYDOWN:
                // Backspace doubles as the back key, so an active text field gets it first. This
                // test stands before the repeat check, which lets a held Backspace go on deleting.
                if (e.key.keysym.sym == SDLK_BACKSPACE &&
                    director->getEventDispatcher()->isTextInputActive()) {
                    impl_->backspaceDeletes = true;
                    director->getEventDispatcher()->dispatchTextDeleteBackward();
                } else if (!e.key.repeat) {
                    // Auto-repeats are dropped, so a held key counts as one press.
                    director->handleKey(toEngineKey(e.key.keysym.sym), true);
                }
                break;
            case SDL_KEYUP:
                // Goes by the remembered press, not by whether text input is still active: if the
                // field closed in between, the Director would otherwise see a back key released
                // that was never pressed.
                if (e.key.keysym.sym == SDLK_BACKSPACE && impl_->backspaceDeletes)
                    impl_->backspaceDeletes = false;
                else
                    director->handleKey(toEngineKey(e.key.keysym.sym), false);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        background();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                        // The window's pixels may have been thrown away while it was away.
                        director->requestRedraw();
                        // The redraw above is asked for even when lifecycle is off or no
                        // background was reported; this call then does nothing.
                        foreground();
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        director->requestRedraw();
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: {
                        // Read from the drawable because the event carries window units, while
                        // onResize takes pixels.
                        engine::Size px = getDrawableSize();
                        if (handlers.onResize)
                            handlers.onResize(static_cast<int>(px.width), static_cast<int>(px.height));
                        break;
                    }
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
}

void DesktopWindow::swapBuffers() {
    if (impl_->window) SDL_GL_SwapWindow(impl_->window);
}

bool DesktopWindow::canPresentRects() const { return impl_->window && impl_->copySubBuffer; }

void DesktopWindow::presentRects(const std::vector<engine::PixelRect>& rects) {
    if (!canPresentRects()) {
        swapBuffers();
        return;
    }
    // Both calls ask for what is current on the calling thread, so the window's context must still
    // be current there. An empty list shows nothing and does not swap either.
    void* display = impl_->currentDisplay();
    unsigned long drawable = impl_->currentDrawable();
    for (const engine::PixelRect& r : rects)
        impl_->copySubBuffer(display, drawable, r.x, r.y, r.width, r.height);
}

// Works from any stage open() reached, and again on a closed window, since each resource is tested
// and then cleared. The context goes before its window and both before the video subsystem they
// depend on.
void DesktopWindow::close() {
    if (impl_->context) SDL_GL_DeleteContext(impl_->context);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    impl_->copySubBuffer = nullptr;
    impl_->context = nullptr;
    impl_->window = nullptr;
    if (impl_->sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    impl_->sdlStarted = false;
    // A button held while closing must not let the next window report a touch end without its
    // beginning.
    impl_->mouseDown = false;
}

}  // namespace desktop
