// Fixture of the settlement scene tests: the play scene with its real map (one world), HUD layer and
// card table on the null renderer and null audio, the packaged texts, and a small hand-made level file.
#pragma once

#include <gtest/gtest.h>

#include "BaseWorld.h"
#include "CardsLayer.h"
#include "LevelManager.h"
#include "MapLayer.h"
#include "SettlementWindow.h"
#include "UIComponentButton.h"
#include "UILayer.h"
#include "engine/scene/Scene.h"
#include "support/CardTableHarness.h"

namespace settletest {

/// Water each desert of the one world needs before the next one opens.
inline constexpr int kDesertWater[4] = {40, 45, 50, 55};
/// Moves of the levels in the hand-made file (3 trees up to 96 moves, 2 up to 120, then 1).
inline constexpr int kOptimalMoves = 80;
/// Seconds from a window's arrival until its buttons answer: the stage delay and the pop-in.
inline constexpr float kWindowReady = 0.8f;

class SettleTest : public zvtest::CardTableHarness {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A fresh store, clock and scene for the next case of a table.
    void freshStart() {
        TearDown();
        SetUp();
    }
    /// Builds the play scene from the results stored so far and runs it.
    void buildPlayScene();
    /// Stores a won result (levels in order of a desert: nothing else is changed).
    static void storeWin(int level, int stars);
    /// Stores 3 trees on each of `count` levels from the first level of a desert.
    static void storeThrees(int desert, int count);
    /// Opens a settlement over the running scene and waits until its buttons answer.
    SettlementWindow* openSettlement(int level, int stars, int water, int score = 1234);

    /// The water poured into the pool of desert 1..4 of the one world (-1 without a pool there).
    int poolStars(int desert) const;

    UILayer* hud_ = nullptr;
};

}  // namespace settletest
