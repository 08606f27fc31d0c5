// Shared body of the response-record fuzz targets: any input is read without a crash, and whatever was
// read writes out and reads back to the same values.
#pragma once

#include <cstddef>
#include <cstdint>

#include "RidazoredIvu.h"

namespace wirefuzz {

/// Stops the run in a way libFuzzer records as a crash, with the input saved.
[[noreturn]] inline void fail() { __builtin_trap(); }

/// Reads a record of type R from the input and checks the read-write-read round trip.
template <typename R>
int fuzzRecord(const uint8_t* data, size_t size) {
    const QelSerDes_STL::ByteVector bytes(data, data + size);
    R first{};
    QelSerDes_STL::CStlVectorReader reader(bytes);
    const bool complete = first.Deserialize(reader);
    if (reader.getPosition() > bytes.size()) fail();
    if (!complete) return 0;

    QelSerDes_STL::ByteVector written;
    if (!RidazoredIvu::writeRecord(first, written)) fail();
    R second{};
    QelSerDes_STL::CStlVectorReader again(written);
    if (!second.Deserialize(again) || !(second == first) || again.getRemaining() != 0) fail();

    // What was written once is canonical: writing it again gives the same bytes.
    QelSerDes_STL::ByteVector rewritten;
    if (!RidazoredIvu::writeRecord(second, rewritten) || rewritten != written) fail();
    return 0;
}

}  // namespace wirefuzz
