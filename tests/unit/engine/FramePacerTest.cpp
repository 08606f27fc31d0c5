/*
 * Feeds made-up times to the frame pacer, so its results depend on the numbers given and not on
 * the machine's speed.
 */
#include <gtest/gtest.h>

#include "engine/app/FramePacer.h"

namespace {

TEST(FramePacerTest, FramesComeAtMostOnceARefresh) {
    engine::FramePacer pacer(1.0 / 50);
    // One refresh at 50 Hz is 0.02 s, so the frame after 3.0 is due at 3.02.
    EXPECT_DOUBLE_EQ(pacer.getNextFrameTime(3.0), 3.02);
    pacer.setRefreshInterval(0);
    EXPECT_DOUBLE_EQ(pacer.getRefreshInterval(), 1.0 / 60) << "a display that does not say";
}

TEST(FramePacerTest, MeasuresTheRealSwapInterval) {
    struct Case {
        const char* what;
        double gap;
        bool pacedByDisplay;
    };
    for (Case c : {Case{"swaps that wait for the display", 1.0 / 60, true},
                   Case{"swaps that return at once", 0.004, false}}) {
        SCOPED_TRACE(c.what);
        engine::FramePacer pacer(1.0 / 60);
        // Fifty swaps give forty-nine equal gaps, so the measured interval must settle on the gap
        // itself.
        for (int i = 0; i < 50; ++i) pacer.onSwapped(10 + i * c.gap);
        EXPECT_NEAR(pacer.getSwapInterval(), c.gap, 1e-6);
        EXPECT_EQ(pacer.isPacedByDisplay(), c.pacedByDisplay);
    }
    engine::FramePacer pacer(1.0 / 60);
    pacer.onSwapped(1);
    // The five-second gap is left out, so the interval keeps its starting value of 0.
    pacer.onSwapped(6);
    EXPECT_EQ(pacer.getSwapInterval(), 0) << "a rest between two frames is not a swap interval";
}

}  // namespace
