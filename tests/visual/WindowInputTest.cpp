// The desktop window under a real X server (run through xvfb-run): mouse, keys and window changes
// reach the engine and the application's hooks.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DesktopWindow.h"
#include "engine/app/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessApp.h"

namespace {

// Runs the real input path: a helper puts a made-up SDL event in the queue, pump() lets the window
// translate it, and the listeners and hooks write what they receive to log_. Tests compare that
// log, so both the content and the order of events count.
class WindowInputTest : public zvtest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        std::string error;
        // A skip here leaves SetUp at once and the test body does not run, but gtest still calls
        // TearDown, so close() must cope with a window that never opened.
        if (!window_.open("Zovavezad", engine::Size(640, 960), desktop::SurfaceBits{}, error))
            GTEST_SKIP() << "no window here: " << error;
        engine::Size px = window_.getDrawableSize();
        // The design coordinates expected below depend on the drawable size in pixels, so the
        // director gets it before any event is sent.
        engine::Director::getInstance()->setFrameSize(px);
        // Empty handlers and no lifecycle keep these events from reaching a test's log or counting
        // as a change of focus.
        window_.pumpEvents({}, false);  // the window's own start-up events

        probe_ = engine::Node::create();
        scene()->addChild(probe_.get());
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        auto touch = engine::EventListenerTouchOneByOne::create();
        touch->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
            log_.push_back("began " + point(t->getLocation()));
            return true;
        };
        touch->onTouchMoved = [this](engine::Touch* t, engine::Event*) {
            log_.push_back("moved " + point(t->getLocation()));
        };
        touch->onTouchEnded = [this](engine::Touch* t, engine::Event*) {
            log_.push_back("ended " + point(t->getLocation()));
        };
        dispatcher->addEventListenerWithSceneGraphPriority(touch.get(), probe_.get());
        auto keys = engine::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](engine::KeyCode k, engine::Event*) {
            log_.push_back("down " + std::to_string(int(k)));
        };
        keys->onKeyReleased = [this](engine::KeyCode k, engine::Event*) {
            log_.push_back("up " + std::to_string(int(k)));
        };
        dispatcher->addEventListenerWithSceneGraphPriority(keys.get(), probe_.get());
        handlers_.onBackground = [this] { log_.push_back("background"); };
        handlers_.onForeground = [this] { log_.push_back("foreground"); };
        handlers_.onResize = [this](int w, int h) {
            log_.push_back("resize " + std::to_string(w) + "x" + std::to_string(h));
        };
    }
    void TearDown() override {
        window_.close();
        HeadlessTest::TearDown();
    }
    // Rounds to whole units, so small float errors from scaling do not change the logged text.
    static std::string point(engine::Vec2 p) {
        return std::to_string(static_cast<int>(std::lround(p.x))) + "," +
               std::to_string(static_cast<int>(std::lround(p.y)));
    }
    // The assertion is fatal only for this helper: the calling test is marked as failed but runs
    // on.
    void push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    // Takes window coordinates, counted from the top left. The event's button state stays zero on
    // a motion, so the window has to remember from the earlier press that a drag is under way.
    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y;
            // Finds the window through the current GL context, so window_ must have its context
            // current when an event is built.
            e.motion.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        } else {
            e.button.button = SDL_BUTTON_LEFT, e.button.x = x, e.button.y = y;
            e.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        }
        push(e);
    }
    void keyEvent(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        e.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        push(e);
    }
    void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        push(e);
    }
    // Clears the log first, so the result holds only what this one pump delivered. Events pushed
    // since the last pump are handled together, in order.
    std::vector<std::string> pump(bool lifecycle = true) {
        log_.clear();
        window_.pumpEvents(handlers_, lifecycle);
        return log_;
    }

    desktop::DesktopWindow window_;
    desktop::WindowHandlers handlers_;
    engine::RefPtr<engine::Node> probe_;
    std::vector<std::string> log_;
};

TEST_F(WindowInputTest, TheMouseIsTheFingerInDesignCoordinates) {
    // 640 x 960 pixels show 720 x 1080 design units; window y runs down, design y up.
    mouse(SDL_MOUSEBUTTONDOWN, 0, 0);
    // The scale is 720 / 640 = 1.125, so x is 320 * 1.125 = 360 and y is 1080 - 480 * 1.125 = 540.
    mouse(SDL_MOUSEMOTION, 320, 480);
    mouse(SDL_MOUSEBUTTONUP, 640, 960);
    mouse(SDL_MOUSEMOTION, 10, 10);  // no button held: no touch
    EXPECT_EQ(pump(), (std::vector<std::string>{"began 0,1080", "moved 360,540", "ended 720,0"}));
}

TEST_F(WindowInputTest, EscapeAndBackspaceAreTheBackKey) {
    keyEvent(SDLK_ESCAPE, true);
    keyEvent(SDLK_ESCAPE, false);
    keyEvent(SDLK_BACKSPACE, true);
    keyEvent(SDLK_BACKSPACE, false);
    // A release without a press is still reported, and a letter keeps a code of its own instead of
    // the back key's 6.
    keyEvent(SDLK_a, false);
    EXPECT_EQ(pump(), (std::vector<std::string>{"down 6", "up 6", "down 6", "up 6", "up 100"}));
}

TEST_F(WindowInputTest, FocusAndMinimisingDriveTheLifecycleOnce) {
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // Losing focus and minimising often come together, so the second must not call the background
    // hook again.
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(pump(), (std::vector<std::string>{"background"}));
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(pump(), (std::vector<std::string>{"foreground"}));
    // The window remembers its state between pumps, so a repeated focus gain calls nothing.
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(pump().empty()) << "already in the foreground";
    // A scripted run ignores window changes.
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(pump(false).empty());
}

TEST_F(WindowInputTest, ClosingTheWindowEndsTheLoop) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    push(e);
    // The log does not matter here; the result is read from the director, which must have been
    // told to end.
    pump();
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
}

}  // namespace
