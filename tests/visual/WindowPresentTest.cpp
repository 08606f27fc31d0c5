// The desktop window under a real X server: a window that keeps its picture shows exactly the rectangles
// it is handed, and the screen keeps the rest. The screen is read back from the X server, not from GL.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "DesktopWindow.h"
#include "engine/app/Director.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessApp.h"

// Xlib's macros (None, Bool, Status) would clash with the headers above: it comes last.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using engine::Color4B;

class WindowPresentTest : public zvtest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        std::string error;
        if (!window_.open("Zovavezad", engine::Size(640, 960), desktop::SurfaceBits{}, error))
            GTEST_SKIP() << "no window here: " << error;
        if (!window_.canPresentRects()) GTEST_SKIP() << "this display cannot copy parts of a window's buffer";
        auto backend = engine::createGLRenderBackend();
        ASSERT_TRUE(backend);
        renderer_ = std::make_unique<engine::Renderer>(std::move(backend));
        auto* director = engine::Director::getInstance();
        director->attachRenderer(renderer_.get());
        director->setFrameSize(window_.getDrawableSize());
        renderer_->setPartialRedraw(true);
        renderer_->setWindowPresentsDamage(true);
        window_.pumpEvents({}, false);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(SDL_GL_GetCurrentWindow(), &info));
        display_ = info.info.x11.display;
        xwindow_ = info.info.x11.window;
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        if (renderer_) engine::Director::getInstance()->detachRenderer(renderer_.get());
        renderer_.reset();
        window_.close();
        HeadlessTest::TearDown();
    }
    /// One frame, shown as the desktop host shows it: its rectangles, or all of it.
    void frame() {
        step();
        const engine::Size px = window_.getDrawableSize();
        if (renderer_->wasLastFramePartial())
            window_.presentRects(renderer_->getLastDamage().rects);
        else
            window_.presentRects({{0, 0, static_cast<int>(px.width), static_cast<int>(px.height)}});
    }
    /// The colour the X server shows at a pixel of the window (x, y from the bottom left, as GL counts).
    Color4B onScreen(int x, int y) {
        const int h = static_cast<int>(window_.getDrawableSize().height);
        XImage* image = XGetImage(display_, xwindow_, x, h - 1 - y, 1, 1, AllPlanes, ZPixmap);
        if (!image) return Color4B(0, 0, 0, 0);
        unsigned long p = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return Color4B(static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
                       255);
    }
    static bool near(Color4B a, Color4B b) {
        return std::abs(a.r - b.r) < 8 && std::abs(a.g - b.g) < 8 && std::abs(a.b - b.b) < 8;
    }
    /// Window pixels of a design point (the design is 720 wide).
    engine::Vec2 pixel(float x, float y) {
        const float s = window_.getDrawableSize().width / 720.f;
        return engine::Vec2(x * s, y * s);
    }

    desktop::DesktopWindow window_;
    std::unique_ptr<engine::Renderer> renderer_;
    Display* display_ = nullptr;
    Window xwindow_ = 0;
};

const Color4B kBlue(20, 40, 200, 255), kRed(220, 30, 30, 255), kGreen(30, 200, 60, 255);

TEST_F(WindowPresentTest, OnlyTheRectanglesHandedOverReachTheScreenAndTheRestStays) {
    auto sky = engine::LayerColor::create(kBlue);
    auto box = engine::LayerColor::create(kRed, 60, 60);
    box->setPosition(100, 100);
    scene()->addChild(sky.get());
    scene()->addChild(box.get());
    frame();  // the first frame is drawn and shown in full
    ASSERT_FALSE(renderer_->wasLastFramePartial());
    engine::Vec2 at = pixel(130, 130), later = pixel(430, 730), far = pixel(600, 300);
    EXPECT_TRUE(near(onScreen(at.x, at.y), kRed));
    EXPECT_TRUE(near(onScreen(far.x, far.y), kBlue));

    box->setPosition(400, 700);
    frame();
    ASSERT_TRUE(renderer_->wasLastFramePartial()) << "a small move repaints a little";
    EXPECT_TRUE(near(onScreen(at.x, at.y), kBlue)) << "the old place is repainted";
    EXPECT_TRUE(near(onScreen(later.x, later.y), kRed)) << "the new place is shown";
    EXPECT_TRUE(near(onScreen(far.x, far.y), kBlue));

    // The whole back buffer changes, but only one rectangle is handed over: the screen shows just that.
    sky->setColor(engine::Color3B(kGreen.r, kGreen.g, kGreen.b));
    step();
    const engine::Vec2 corner = pixel(600, 300);
    window_.presentRects({{static_cast<int>(corner.x) - 10, static_cast<int>(corner.y) - 10, 20, 20}});
    EXPECT_TRUE(near(onScreen(corner.x, corner.y), kGreen));
    const engine::Vec2 elsewhere = pixel(100, 1000);
    EXPECT_TRUE(near(onScreen(elsewhere.x, elsewhere.y), kBlue)) << "the screen kept the rest";
}

}  // namespace
