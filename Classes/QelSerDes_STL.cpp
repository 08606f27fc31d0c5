/*
 * Turns integers, texts and byte strings into a compact byte stream and back. The writers append
 * to a vector they refer to, and the readers move a position through one, refusing what the
 * remaining bytes cannot supply. Signed integers are folded into unsigned ones, and texts start
 * with such an unsigned length, so both directions rest on the VarUInt pair.
 */
#include "QelSerDes_STL.h"

#include <cstring>

namespace QelSerDes_STL {

namespace {
constexpr int kSevenBitRounds = 8;  // bytes 1-8 carry 7 bits each; a ninth carries bits 56-63 whole
constexpr unsigned char kMore = 0x80;
constexpr unsigned char kLow7 = 0x7F;
}  // namespace

long CStlVectorWriterBase::Write(const void* data, long length) {
    if (length <= 0 || data == nullptr) return 0;
    const auto* bytes = static_cast<const unsigned char*>(data);
    out_.insert(out_.end(), bytes, bytes + length);
    return length;
}

bool CStlVectorWriterBase::WriteByte(unsigned char value) {
    out_.push_back(value);
    return true;
}

// For 300 the first round emits 0x2C with the flag set, 0xAC, and leaves 2, which ends the number
// as 0x02.
bool CStlVectorWriter::WriteVarUInt(unsigned long long value) {
    for (int i = 0; i < kSevenBitRounds; ++i) {
        const unsigned long long rest = value >> 7;
        const auto low = static_cast<unsigned char>(value & kLow7);
        out_.push_back(rest != 0 ? static_cast<unsigned char>(low | kMore) : low);
        if (rest == 0) return true;
        value = rest;
    }
    // Reached only for values of 2^56 and above, whose eighth byte has its flag set and so
    // announces this ninth one.
    out_.push_back(static_cast<unsigned char>(value));  // bits 56-63, no continuation flag
    return true;
}

bool CStlVectorWriter::WriteVarInt(long long value) {
    // Magnitude in unsigned arithmetic: negating the most negative value would overflow.
    const auto raw = static_cast<unsigned long long>(value);
    const unsigned long long magnitude = value < 0 ? ~raw + 1 : raw;
    // 3 becomes 6 and -3 becomes 7, so everything from -63 to 63 fits one byte.
    return WriteVarUInt((magnitude << 1) | (value < 0 ? 1u : 0u));
}

bool CStlVectorReaderBase::Read(void* out, long length) {
    if (length < 0) return false;
    const auto wanted = static_cast<unsigned long>(length);
    // The second test keeps the 32-bit position from wrapping round in a very large buffer.
    if (wanted > getRemaining() || wanted > std::numeric_limits<uint32_t>::max() - position_) return false;
    // A zero length skips memcpy, which must not get null pointers even for no bytes; data() of an
    // empty vector may be null.
    if (wanted > 0) std::memcpy(out, in_.data() + position_, wanted);
    position_ += static_cast<uint32_t>(wanted);
    return true;
}

bool CStlVectorReader::InternalReadVarUInt(unsigned long long& out) {
    // Each byte read moves the position, so a number cut off in the middle needs it put back.
    const uint32_t start = position_;
    unsigned long long result = 0;
    unsigned char byte = 0;
    for (int i = 0; i < kSevenBitRounds; ++i) {
        if (!ReadPrimitive(byte)) {
            position_ = start;
            return false;
        }
        result |= static_cast<unsigned long long>(byte & kLow7) << (7 * i);
        if ((byte & kMore) == 0) {
            out = result;
            return true;
        }
    }
    if (!ReadPrimitive(byte)) {
        position_ = start;
        return false;
    }
    out = result | (static_cast<unsigned long long>(byte) << 56);
    return true;
}

// The lowest bit is the sign: 7 gives magnitude 3 and so -3, while 6 gives 3.
long long CStlVectorReader::decodeSignMagnitude(unsigned long long value) {
    const auto magnitude = static_cast<long long>(value >> 1);
    if ((value & 1) == 0) return magnitude;
    // "Negative zero" is what the most negative value encodes to (its doubled magnitude wraps to 0);
    // no other value produces it, so mapping it back keeps every 64-bit value round-tripping.
    if (magnitude == 0) return std::numeric_limits<long long>::min();
    return -magnitude;
}

bool CSerDes::Serialize(CStlVectorWriter& writer, const std::string& text) {
    if (!writer.WriteVarUInt(text.size())) return false;
    const auto length = static_cast<long>(text.size());
    return text.empty() || writer.Write(text.data(), length) == length;
}

bool CSerDes::Serialize(CStlVectorWriter& writer, const ByteVector& bytes) {
    if (!writer.WriteVarUInt(bytes.size())) return false;
    const auto length = static_cast<long>(bytes.size());
    return bytes.empty() || writer.Write(bytes.data(), length) == length;
}

// Serves std::string and ByteVector alike, as both offer resize and data. A refused length leaves
// `out` untouched, but the reader stays just past the length.
template <typename Buffer>
bool CSerDes::readLengthPrefixed(CStlVectorReader& reader, Buffer& out) {
    unsigned long long length = 0;
    if (!reader.InternalReadVarUInt(length)) return false;
    // The bytes left are checked before resizing, so a hostile length cannot force a huge allocation.
    if (!fitsSize32(length) || length > reader.getRemaining()) return false;
    out.resize(static_cast<size_t>(length));
    return length == 0 || reader.Read(out.data(), static_cast<long>(length));
}

bool CSerDes::Deserialize(CStlVectorReader& reader, std::string& text) {
    return readLengthPrefixed(reader, text);
}

bool CSerDes::Deserialize(CStlVectorReader& reader, ByteVector& bytes) {
    return readLengthPrefixed(reader, bytes);
}

}  // namespace QelSerDes_STL
