// Fixture of the HUD scene tests: the play scene with its real HUD layer and card table on the null
// renderer and null audio, a 16:9 frame, the packaged texts and a small hand-made level file.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CardsLayer.h"
#include "UILayer.h"
#include "support/CardTableHarness.h"

namespace hudtest {

using zvtest::Placed;

class HudTest : public zvtest::CardTableHarness {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Sets the frame (pixels) before anything is built from it.
    static void setFrame(float width, float height);
    /// Builds the play scene and runs it; the HUD layer and card table are then at hand.
    void buildPlayScene();

    UILayer* hud() const { return hud_; }
    GameUIHUDUp* up() const { return hud_->getGameUIHUDUp(); }
    GameUIHUDDown* down() const { return hud_->getGameUIHUDDown(); }
    ScoreElement* score() const { return up()->getScoreElement(); }

    /// Fixes the rule of the running game and starts the displays over, as a game start does.
    void beginGameUnder(int rule);
    /// Starts level 1 under a rule and waits until it is dealt.
    void startLevel(int rule = 0);

    /// Texts of the floating score labels now in the scene, oldest first.
    std::vector<std::string> floatingTexts() const;

    UILayer* hud_ = nullptr;
};

}  // namespace hudtest
