#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/app/MemoryTrimmer.h"

using engine::MemoryTrimmer;

namespace {

struct Trims {
    int count = 0;
    MemoryTrimmer trimmer{[this] { return ++count, true; }, 1.0};
};

}  // namespace

TEST(MemoryTrimmerTest, TrimsOnceAfterAQuietSecondFollowingLargeChanges) {
    Trims t;
    EXPECT_FALSE(t.trimmer.update(0, true));
    EXPECT_FALSE(t.trimmer.update(5, true));  // nothing changed: nothing to give back
    MemoryTrimmer::noteLargeChange();
    EXPECT_FALSE(t.trimmer.update(5.1, true));
    MemoryTrimmer::noteLargeChange();  // a burst: the quiet second counts from its last change
    EXPECT_FALSE(t.trimmer.update(5.5, true));
    EXPECT_FALSE(t.trimmer.update(6.4, true));
    EXPECT_TRUE(t.trimmer.update(6.6, true));
    EXPECT_EQ(t.count, 1);
    EXPECT_FALSE(t.trimmer.update(9, true));  // once per burst
    EXPECT_EQ(t.count, 1);
    MemoryTrimmer::noteLargeChange();
    EXPECT_FALSE(t.trimmer.update(9.5, true));
    EXPECT_TRUE(t.trimmer.update(10.6, true));
    EXPECT_EQ(t.count, 2);
    EXPECT_EQ(t.trimmer.getTrimCount(), 2u);
}

TEST(MemoryTrimmerTest, WaitsForAFrameWithNothingToDraw) {
    Trims t;
    MemoryTrimmer::noteLargeChange();
    EXPECT_FALSE(t.trimmer.update(0, false));
    EXPECT_FALSE(t.trimmer.update(2, false));  // quiet long enough, but the frame draws
    EXPECT_FALSE(t.trimmer.update(3, false));
    EXPECT_EQ(t.count, 0);
    EXPECT_TRUE(t.trimmer.update(3.1, true));
    EXPECT_EQ(t.count, 1);
}

TEST(MemoryTrimmerTest, ChangesBeforeTheTrimmerWasMadeDoNotCount) {
    MemoryTrimmer::noteLargeChange();
    Trims t;
    EXPECT_FALSE(t.trimmer.update(0, true));
    EXPECT_FALSE(t.trimmer.update(3, true));
    EXPECT_EQ(t.count, 0);
}

// The sanitizers bring their own allocator, which keeps its pages by its own rules.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
namespace {
long residentPages() {
    long size = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    if (std::fscanf(f, "%ld %ld", &size, &resident) != 2) resident = -1;
    std::fclose(f);
    return resident;
}
}  // namespace

TEST(MemoryTrimmerTest, PagesFreedOnAWorkerGoBackToTheSystem) {
    // A worker decodes into many blocks and frees them all but the last, which pins its arena: the freed
    // pages stay resident until they are given back.
    std::vector<char*> kept(1);
    std::thread worker([&] {
        std::vector<char*> blocks;
        for (int i = 0; i < 8000; ++i) {
            blocks.push_back(static_cast<char*>(std::malloc(4000)));
            std::memset(blocks.back(), 1, 4000);
        }
        for (size_t i = 0; i + 1 < blocks.size(); ++i) std::free(blocks[i]);
        kept[0] = blocks.back();
    });
    worker.join();
    const long before = residentPages();
    ASSERT_GT(before, 0);
    EXPECT_TRUE(MemoryTrimmer::returnFreePages());
    const long after = residentPages();
    const long pageBytes = sysconf(_SC_PAGESIZE);
    EXPECT_GT((before - after) * pageBytes, 16L << 20) << before << " -> " << after << " pages";
    std::free(kept[0]);
}
#endif
