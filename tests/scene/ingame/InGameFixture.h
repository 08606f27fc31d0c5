// Fixture of the in-game window tests: the whole play scene (table background, card table, map, HUD,
// lives timer, back-key monitor) on the null renderer and null audio, with a small level file, stored
// lives, and helpers to open windows, press their buttons and lay out the cards.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CardsLayer.h"
#include "MapLayer.h"
#include "UIBaseWindow.h"
#include "UIComponentButton.h"
#include "UILayer.h"
#include "engine/scene/Scene.h"
#include "support/CardTableHarness.h"

namespace ingametest {

/// Seconds from a window's arrival until its buttons answer: the stage delay and the pop-in.
constexpr float kWindowReady = 0.8f;
/// Seconds a closing window takes to leave the scene.
constexpr float kWindowGone = 0.3f;

using zvtest::Placed;

class InGameTest : public zvtest::CardTableHarness {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Levels 1, 25, 26 and 100 are in the level file, all the same deal.
    void buildPlayScene();
    /// Lowers the map as the level window does and deals a level under a rule, until it is stable.
    void startLevel(int level = 1, int rule = 0);
    /// Draws one card from the stock: a real move.
    void drawFromStock();

    /// Stores the lives as the account keeps them, clock at now.
    static void storeLives(int lives);
    static int getLives();

    /// The windows of a kind now in the running scene (also those sliding out).
    template <class W>
    std::vector<W*> windowsOf() const {
        return childrenOf<W>();
    }
    /// The one window of a kind in the running scene, or null when there is none or more than one.
    template <class W>
    W* onlyWindow() const {
        auto all = windowsOf<W>();
        return all.size() == 1 ? all.front() : nullptr;
    }
    /// Opens a window through its show() and waits until its buttons answer.
    template <class W>
    W* showReady() {
        W* window = W::show();
        EXPECT_TRUE(window);
        advance(kWindowReady);
        return window;
    }
    /// Taps a window button at its centre and lets the result play out for `seconds`.
    void press(UIComponentButton* button, float seconds = kWindowGone);
    /// Back key released, then `seconds` of frames.
    void backKey(float seconds = kWindowGone);

    UILayer* hud() const { return hud_; }
    MapLayer* map() const { return map_; }

    UILayer* hud_ = nullptr;
};

}  // namespace ingametest
