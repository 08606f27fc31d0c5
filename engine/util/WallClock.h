/// The wall clock of the game (epoch milliseconds and seconds); tests can pin or shift it.
#pragma once

#include <cstdint>

namespace engine {

/// Process-wide wall clock; real time unless a test has set it.
class WallClock {
public:
    /// Milliseconds since the Unix epoch.
    static int64_t nowMilliseconds();
    /// Whole seconds since the Unix epoch.
    static int64_t nowSeconds() { return nowMilliseconds() / 1000; }
    /// Pins the clock at this epoch time in milliseconds (tests).
    static void setMilliseconds(int64_t ms);
    /// Moves a pinned clock forward (or back) by this many milliseconds.
    static void advanceMilliseconds(int64_t ms);
    /// Back to real time.
    static void useRealTime();
    static bool isPinned();
};

}  // namespace engine
