// Fuzz target: the wire reader driven by the input itself. Each step reads an operation byte, then runs
// that read on the bytes that follow; every read must either succeed with values that round-trip or fail
// without moving past the input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzRecord.h"

namespace {

using QelSerDes_STL::ByteVector;
using QelSerDes_STL::CSerDes;
using QelSerDes_STL::CStlVectorReader;
using QelSerDes_STL::CStlVectorWriter;
using wirefuzz::fail;

// Reads a value, writes it to a fresh buffer and reads it back; the copy must match and use up the
// buffer. Only values are compared, not the input's own bytes. False means the reader refused the
// input, which is an allowed outcome.
template <typename T>
bool checkVarUInt(CStlVectorReader& reader) {
    T value{};
    if (!reader.ReadVarUInt(value)) return false;
    ByteVector out;
    CStlVectorWriter(out).WriteVarUInt(value);
    T back{};
    CStlVectorReader check(out);
    if (!check.ReadVarUInt(back) || back != value || check.getRemaining() != 0) fail();
    return true;
}

template <typename T>
bool checkVarInt(CStlVectorReader& reader) {
    T value{};
    if (!reader.ReadVarInt(value)) return false;
    ByteVector out;
    CStlVectorWriter(out).WriteVarInt(value);
    T back{};
    CStlVectorReader check(out);
    if (!check.ReadVarInt(back) || back != value || check.getRemaining() != 0) fail();
    return true;
}

// Round trip for length-carrying buffers through CSerDes. Once the first read has succeeded, a
// failure to write or reread the same content counts as an error.
template <typename Buffer>
bool checkText(CStlVectorReader& reader) {
    Buffer text;
    if (!CSerDes::Deserialize(reader, text)) return false;
    ByteVector out;
    CStlVectorWriter writer(out);
    Buffer back;
    CStlVectorReader check(out);
    if (!CSerDes::Serialize(writer, text) || !CSerDes::Deserialize(check, back) || back != text) fail();
    return true;
}

bool checkRawRead(CStlVectorReader& reader) {
    unsigned char length = 0;
    if (!reader.ReadPrimitive(length)) return false;
    const uint32_t before = reader.getPosition();
    // The length comes from one byte, at most 255, so it fits this buffer.
    unsigned char buffer[256];
    if (reader.Read(buffer, length)) return true;
    // A refused read must leave the position alone and is justified only by too few bytes: length
    // 5 with 3 left may fail, length 5 with 5 left may not.
    if (reader.getPosition() != before || reader.getRemaining() >= length) fail();
    return false;
}

bool runStep(unsigned char op, CStlVectorReader& reader) {
    // The remainder maps every byte value to a step, so 13 runs case 3, and only remainder 9
    // reaches the default.
    switch (op % 10) {
        case 0:
            return checkVarUInt<unsigned long long>(reader);
        case 1:
            return checkVarUInt<uint8_t>(reader);
        case 2:
            return checkVarInt<long long>(reader);
        case 3:
            return checkVarInt<int32_t>(reader);
        case 4:
            return checkText<std::string>(reader);
        case 5:
            return checkText<ByteVector>(reader);
        case 6:
            return checkRawRead(reader);
        // The header and the operation list are only parsed, with no round trip; the position
        // checks in the caller still apply to them.
        case 7: {
            QelSerDes_STL::MessageHeader header;
            return header.Deserialize(reader);
        }
        case 8: {
            std::vector<RidazoredIvu::PlayOperation> operations;
            return CSerDes::Deserialize(reader, operations);
        }
        default: {
            unsigned char byte = 0;
            return reader.ReadPrimitive(byte);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ByteVector bytes(data, data + size);
    const QelSerDes_STL::MessageHeader header(bytes);  // the queue's way of finding a response's id
    // The name is read out of these bytes, so it cannot be longer than the whole input.
    if (header.Name.size() > bytes.size()) fail();

    CStlVectorReader reader(bytes);
    unsigned char op = 0;
    while (reader.ReadPrimitive(op)) {
        // Taken after the operation byte, so the step itself has to move the reader. A raw read of
        // length 0 still counts, because it consumes its length byte.
        const uint32_t before = reader.getPosition();
        const bool ok = runStep(op, reader);
        // Checked before ok, so that failed reads are held to the input's end as well.
        if (reader.getPosition() > bytes.size()) fail();
        if (!ok) break;
        if (reader.getPosition() == before) fail();  // every successful read consumes a byte
    }
    return 0;
}
