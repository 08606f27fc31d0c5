/// Gives freed heap pages back to the system once the game's memory has settled. Pictures are decoded on
/// worker threads and freed once the device holds them; the allocator keeps those pages in its per-thread
/// arenas, where they stay resident although nothing uses them. After a burst of such work (a world's
/// pictures loaded, a hidden table's sheet released) and a quiet second, the free pages go back.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

class MemoryTrimmer {
public:
    /// Something large was made or freed (a texture, a decoded picture); any thread may call it.
    static void noteLargeChange();
    /// Asks the allocator to return its free pages; false where the platform's allocator cannot.
    static bool returnFreePages();
    /// Before any thread starts: at most two arenas serve every thread (glibc gives each thread that
    /// allocates one of its own, and each keeps its own free pages). What the user set (MALLOC_ARENA_MAX)
    /// wins. False where the allocator has no such setting.
    static bool configureAllocator();
    static constexpr int kArenas = 2;

    /// `trim` returns free pages (returnFreePages unless a test gives another).
    explicit MemoryTrimmer(std::function<bool()> trim = returnFreePages, double quietSeconds = kQuietSeconds);
    /// Called every frame with the loop's clock and whether the frame has nothing to draw: trims once, in
    /// such an idle frame, when no large change came for the quiet time since the last one (giving pages
    /// back walks the heap for a few milliseconds, which a frame with drawing to do should not pay). True
    /// when it trimmed this time.
    bool update(double now, bool idleFrame);
    uint64_t getTrimCount() const { return trims_; }

    static constexpr double kQuietSeconds = 1.0;

private:
    std::function<bool()> trim_;
    double quiet_;
    uint64_t seenChanges_ = 0;
    double lastChangeTime_ = 0;
    bool pending_ = false;
    uint64_t trims_ = 0;
};

}  // namespace engine
