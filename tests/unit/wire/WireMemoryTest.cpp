// What hostile counts cost: a sequence whose count claims more elements than its bytes can hold is
// refused before any allocation, and one that fails part way holds no more than the elements it read.
// The largest single allocation is measured by replacing the global allocation functions of this test
// program.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include "RidazoredIvu.h"
#include "WireTestUtil.h"

namespace {
std::atomic<size_t> largestAllocation{0};
}  // namespace

// The replaced new and delete pair malloc with free, which g++ cannot see across the inlined calls.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(size_t size) {
    size_t seen = largestAllocation.load();
    while (size > seen && !largestAllocation.compare_exchange_weak(seen, size)) {
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

using namespace RidazoredIvu;
using QelSerDes_STL::CSerDes;

/// The wire bytes of a VarUInt.
ByteVector varUInt(unsigned long long value) {
    ByteVector out;
    QelSerDes_STL::CStlVectorWriter writer(out);
    writer.WriteVarUInt(value);
    return out;
}

/// `prefix`, then a count, then `fill` repeated `length` times.
ByteVector body(const ByteVector& prefix, unsigned long long count, size_t length, unsigned char fill) {
    ByteVector out = prefix;
    const ByteVector c = varUInt(count);
    out.insert(out.end(), c.begin(), c.end());
    out.insert(out.end(), length, fill);
    return out;
}

template <typename R>
size_t largestWhileReading(const ByteVector& bytes, bool& ok) {
    R record{};
    largestAllocation = 0;
    ok = readRecord(bytes, record);
    return largestAllocation.load();
}

TEST(WireMemory, DeclaredSmallestSizesAreTheDefaultRecordsEncodings) {
    ByteVector out;
    ASSERT_TRUE(writeRecord(PlayResult{}, out));
    EXPECT_EQ(out.size(), CSerDes::getMinWireSize<PlayResult>());
    ASSERT_TRUE(writeRecord(PlayOperation{}, out));
    EXPECT_EQ(out.size(), CSerDes::getMinWireSize<PlayOperation>());
    ASSERT_TRUE(writeRecord(OrderItem{}, out));
    EXPECT_EQ(out.size(), CSerDes::getMinWireSize<OrderItem>());
}

TEST(WireMemory, HostileCountsCostNoMoreThanTheBytesGiven) {
    const size_t mib = 1u << 20;
    const ByteVector userPrefix = {0x01, 0x02};                            // LastMsgId, Balance
    const ByteVector reportPrefix = {0x03, 0x01, 0x01, 0x00, 0x00, 0x01};  // up to Passed
    const struct {
        const char* what;
        bool report;  // a play report, else a user-data answer
        ByteVector bytes;
        bool ok;
        size_t elements;  // what was really decoded, which may cost memory beyond the input
    } cases[] = {
        // One level per byte left: the old bound, which let a 10 MiB answer allocate 503 MB.
        {"levels claimed one per byte", false, body(userPrefix, mib, mib, 0x00), false, 0},
        {"moves claimed one per byte", true, body(reportPrefix, mib, mib, 0x00), false, 0},
        // As many levels as the bytes could hold, but the first is broken (a VarUInt that never ends).
        {"levels that fail at the first", false, body(userPrefix, mib / 8, mib, 0x80), false, 0},
        // Genuine data: every level present at its shortest.
        {"levels that are all there", false, body(userPrefix, mib / 64, mib / 8, 0x00), true, mib / 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool ok = false;
        const size_t largest = c.report ? largestWhileReading<PlayReport>(c.bytes, ok)
                                        : largestWhileReading<UserInfo>(c.bytes, ok);
        EXPECT_EQ(ok, c.ok);
        // A growing sequence holds at most twice the elements it has read.
        EXPECT_LE(largest, std::max(c.bytes.size(), 2 * c.elements * sizeof(PlayResult)));
    }
}

TEST(WireMemory, SequenceReadInFullKeepsEveryElement) {
    std::vector<PlayOperation> ops(1000);
    for (size_t i = 0; i < ops.size(); ++i)
        ops[i] = {static_cast<int64_t>(i * 37), uint8_t(i), uint8_t(i >> 3)};
    PlayReport report;
    report.Operation = ops;
    ByteVector bytes;
    ASSERT_TRUE(writeRecord(report, bytes));
    PlayReport back;
    ASSERT_TRUE(readRecord(bytes, back));
    EXPECT_EQ(back.Operation, ops);
}

}  // namespace
