/*
 * Gives the time of day from the system, or from a process-wide pinned value once one has been
 * set.
 */
#include "engine/util/WallClock.h"

#include <sys/time.h>

#include <atomic>

namespace engine {

namespace {
std::atomic<bool> pinned{false};
std::atomic<int64_t> pinnedMs{0};
}  // namespace

int64_t WallClock::nowMilliseconds() {
    if (pinned.load()) return pinnedMs.load();
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return static_cast<int64_t>(tv.tv_sec) * 1000 + tv.tv_usec / 1000;
}

void WallClock::setMilliseconds(int64_t ms) {
    // Stored before the flag, so a thread that sees the clock newly pinned does not read the
    // initial 0.
    pinnedMs = ms;
    pinned = true;
}

void WallClock::advanceMilliseconds(int64_t ms) {
    if (!pinned.load()) setMilliseconds(nowMilliseconds());
    pinnedMs += ms;
}

void WallClock::useRealTime() { pinned = false; }
bool WallClock::isPinned() { return pinned.load(); }

}  // namespace engine
