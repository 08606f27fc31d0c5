// Fixture of the HUD scene tests: the play scene with its real HUD layer and card table on the null
// renderer and null audio, a 16:9 frame, the packaged texts and a small hand-made level file.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CardsLayer.h"
#include "UILayer.h"
#include "engine/render/Renderer.h"
#include "support/HeadlessApp.h"

namespace hudtest {

/// One card of a hand-made layout: its code and whether it shows its face.
struct Placed {
    int code;
    bool faceUp = true;
};

class HudTest : public zvtest::HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Sets the frame (pixels) before anything is built from it.
    static void setFrame(float width, float height);
    /// Builds the play scene and runs it; the HUD layer and card table are then at hand.
    void buildPlayScene();

    UILayer* hud() const { return hud_; }
    CardsLayer* table() const { return table_; }
    GameUIHUDUp* up() const { return hud_->getGameUIHUDUp(); }
    GameUIHUDDown* down() const { return hud_->getGameUIHUDDown(); }
    ScoreElement* score() const { return up()->getScoreElement(); }
    int state() const { return table_->getFSM()->getCurrentState(); }

    /// Fixes the rule of the running game and starts the displays over, as a game start does.
    void beginGameUnder(int rule);
    /// Starts level 1 under a rule and waits until it is dealt.
    void startLevel(int rule = 0);
    /// Clears every pile and lays the given cards out (bottom first), then enters the stable state.
    void layOut(const std::map<int, std::vector<Placed>>& piles);

    /// How often a file started playing since the last clear.
    static size_t playsOf(const std::string& file);
    static void clearSounds();
    /// Texts of the floating score labels now in the scene, oldest first.
    std::vector<std::string> floatingTexts() const;
    /// World position of a node's anchor point.
    static engine::Vec2 worldPos(const engine::Node* node);

    UILayer* hud_ = nullptr;
    CardsLayer* table_ = nullptr;
    std::unique_ptr<engine::Renderer> renderer_;
};

}  // namespace hudtest
