/*
 * Every large change bumps one process-wide counter, and each trimmer compares it once per frame
 * with the value it last saw, so worker threads reach the frame loop without a lock. A new value
 * restarts the quiet period; once that has passed, the first idle frame trims.
 */
#include "engine/app/MemoryTrimmer.h"

#include <atomic>
#include <cstdlib>

#if defined(__GLIBC__) || defined(__ANDROID__)
#include <malloc.h>
#endif

namespace engine {

namespace {
std::atomic<uint64_t> largeChanges{0};
}  // namespace

void MemoryTrimmer::noteLargeChange() { largeChanges.fetch_add(1, std::memory_order_relaxed); }

bool MemoryTrimmer::returnFreePages() {
// Android gives pages back from API 28 (the lowest level we build for is older: nothing there).
#if defined(__ANDROID__) && defined(M_PURGE) && __ANDROID_API__ >= 28
    return mallopt(M_PURGE, 0) == 1;
#elif defined(__GLIBC__)
    malloc_trim(0);
    return true;
#else
    return false;
#endif
}

bool MemoryTrimmer::configureAllocator() {
#if defined(__GLIBC__)
    if (std::getenv("MALLOC_ARENA_MAX")) return true;
    return mallopt(M_ARENA_MAX, kArenas) == 1;
#else
    return false;
#endif
}

// Starts from the current count, so changes made before construction do not arm a trim.
MemoryTrimmer::MemoryTrimmer(std::function<bool()> trim, double quietSeconds)
    : trim_(std::move(trim)), quiet_(quietSeconds), seenChanges_(largeChanges.load()) {}

bool MemoryTrimmer::update(double now, bool idleFrame) {
    const uint64_t changes = largeChanges.load(std::memory_order_relaxed);
    if (changes != seenChanges_) {
        seenChanges_ = changes;
        lastChangeTime_ = now;
        pending_ = true;
        return false;
    }
    // With 1 s of quiet, changes seen at 10.0 and 10.6 hold the trim back until 11.6 at the
    // earliest. Clearing pending_ then stops further trims until the counter moves again.
    if (!pending_ || !idleFrame || now - lastChangeTime_ < quiet_) return false;
    pending_ = false;
    if (trim_) trim_();
    ++trims_;
    return true;
}

}  // namespace engine
