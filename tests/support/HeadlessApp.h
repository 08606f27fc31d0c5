/// Test fixture: the engine headless with the simulated clock, a fresh scene, injected touches and keys,
/// a temporary writable directory, and a JSON dump of the scene tree.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "UIBaseWindow.h"
#include "UIComponentButton.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Scene.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace zvtest {

/// A fresh temporary directory, removed when the object dies.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

/// Marks every once-only tutorial as shown, so that none covers what a test looks at, or as still to
/// be shown. The card-table harness marks them shown in its SetUp.
void markTutorialsShown(bool shown);

/// Base fixture: resets the Director, runs an empty scene of 720 x 1280, points the writable
/// directory at a temporary folder and the resource root at the repository.
class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Steps frames of 1/60 s until `seconds` of simulated time have passed.
    void advance(float seconds);
    /// One frame.
    void step() { advance(1.f / 60); }
    void touchDown(const engine::Vec2& p, int id = 0);
    void touchMove(const engine::Vec2& p, int id = 0);
    void touchUp(const engine::Vec2& p, int id = 0);
    /// Down and up at one point.
    void tap(const engine::Vec2& p);
    /// Down at a, moves in frames over `seconds`, up at b.
    void drag(const engine::Vec2& a, const engine::Vec2& b, float seconds = 0.2f);
    /// Press and release of a key code (6 is the back key).
    void key(int keyCode);
    engine::Scene* scene() const;
    const std::string& dataDir() const { return dataDir_->path(); }

    /// Seconds from a window's arrival until its buttons answer: the stage delay and the pop-in.
    static constexpr float kWindowReadySeconds = 0.8f;
    /// Taps the centre of a node's content through injected touches.
    void tapCentre(const engine::Node* node);
    /// The newest window of kind W on the running scene that is not on its way out, or null.
    template <class W>
    W* findOpenWindow() const {
        engine::Scene* s = scene();
        if (!s) return nullptr;
        W* found = nullptr;
        for (const auto& child : s->getChildren())
            if (auto* w = dynamic_cast<W*>(child.get()); w && !w->isClosing()) found = w;
        return found;
    }
    /// Waits up to `limit` seconds for a window of kind W, lets its buttons become ready and taps the
    /// one `getButton` names, as a player would. True when the tap closed the window.
    template <class W>
    bool answerWindow(UIComponentButton* (W::*getButton)() const, float limit = 3.0f) {
        W* window = nullptr;
        for (float waited = 0; !(window = findOpenWindow<W>()) && waited < limit; waited += 1.f / 60) step();
        if (!window) return false;
        engine::RefPtr<W> keep(window);
        advance(kWindowReadySeconds);
        UIComponentButton* button = (window->*getButton)();
        if (!button) return false;
        tapCentre(button);
        return window->isClosing();
    }
    /// Answers the auto-complete offer with yes (waiting for it up to `limit` seconds); true when the
    /// offer was there and took the answer.
    bool acceptAutoComplete(float limit = 3.0f);

    std::unique_ptr<TempDir> dataDir_;
};

}  // namespace zvtest
