// The binary wire format: variable-length integers, raw bytes, length-prefixed texts and byte strings,
// counted sequences of records, written into and read from a byte vector. No schema and no tags: writer
// and reader agree on the field list. Standard library only, so the devserver can link it alone.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace QelSerDes_STL {

/// The byte vector every writer appends to and every reader reads from.
using ByteVector = std::vector<unsigned char>;

/// Appends raw bytes to a byte vector it refers to but does not own.
class CStlVectorWriterBase {
public:
    /// Writes into `out`, which must outlive the writer.
    explicit CStlVectorWriterBase(ByteVector& out) : out_(out) {}

    /// Appends `length` bytes of `data`; returns the number appended (0 for a negative length or no data).
    long Write(const void* data, long length);

    /// Appends one raw byte.
    bool WriteByte(unsigned char value);

    /// The vector written to.
    const ByteVector& getBytes() const { return out_; }

protected:
    ByteVector& out_;
};

/// Adds the variable-length integers to the raw writer.
class CStlVectorWriter : public CStlVectorWriterBase {
public:
    using CStlVectorWriterBase::CStlVectorWriterBase;

    /// Little-endian base-128 with a continuation bit; values of 2^56 and above take exactly nine bytes,
    /// the ninth carrying bits 56-63 whole. Always succeeds.
    bool WriteVarUInt(unsigned long long value);

    /// Sign-and-magnitude, not zig-zag: (|v| << 1) | sign, written as a VarUInt. Always succeeds.
    bool WriteVarInt(long long value);
};

/// Reads raw bytes from a byte vector it refers to but does not own, from a 32-bit position.
class CStlVectorReaderBase {
public:
    /// Reads `in`, which must outlive the reader, from position 0.
    explicit CStlVectorReaderBase(const ByteVector& in) : in_(in) {}

    /// Copies `length` bytes into `out` and advances; fails, leaving the position as it was, when fewer
    /// bytes remain or the length is negative.
    bool Read(void* out, long length);

    /// Reads one raw byte; fails at the end of input.
    template <typename T>
    bool ReadPrimitive(T& out) {
        static_assert(std::is_same_v<T, unsigned char>, "only single raw bytes travel unencoded");
        return Read(&out, 1);
    }

    /// The offset of the next byte to read.
    uint32_t getPosition() const { return position_; }

    /// The number of bytes left to read.
    size_t getRemaining() const { return in_.size() > position_ ? in_.size() - position_ : 0; }

protected:
    const ByteVector& in_;
    uint32_t position_ = 0;
};

/// Adds the variable-length integers to the raw reader.
class CStlVectorReader : public CStlVectorReaderBase {
public:
    using CStlVectorReaderBase::CStlVectorReaderBase;

    /// Decodes one VarUInt (at most nine bytes); fails, leaving the position as it was, on short input.
    bool InternalReadVarUInt(unsigned long long& out);

    /// Decodes a VarUInt and stores it, truncated to the width of T, only on success.
    template <typename T>
    bool ReadVarUInt(T& out) {
        static_assert(std::is_integral_v<T>, "VarUInt targets are integers");
        unsigned long long value = 0;
        if (!InternalReadVarUInt(value)) return false;
        out = static_cast<T>(value);
        return true;
    }

    /// Decodes a sign-and-magnitude VarInt and stores it, truncated to the width of T, only on success.
    template <typename T>
    bool ReadVarInt(T& out) {
        static_assert(std::is_integral_v<T>, "VarInt targets are integers");
        unsigned long long value = 0;
        if (!InternalReadVarUInt(value)) return false;
        out = static_cast<T>(decodeSignMagnitude(value));
        return true;
    }

    /// Maps a decoded VarUInt to its signed value.
    static long long decodeSignMagnitude(unsigned long long value);
};

/// Composite values: texts, byte strings, sequences and records (types with Serialize/Deserialize).
class CSerDes {
public:
    /// Length, then the bytes; true when every byte was appended.
    static bool Serialize(CStlVectorWriter& writer, const std::string& text);
    /// Same encoding as a text.
    static bool Serialize(CStlVectorWriter& writer, const ByteVector& bytes);

    /// A record: its fields in order.
    template <typename R>
    static bool Serialize(CStlVectorWriter& writer, const R& record) {
        return record.Serialize(writer);
    }

    /// Element count, then every element.
    template <typename R>
    static bool Serialize(CStlVectorWriter& writer, const std::vector<R>& sequence) {
        if (!writer.WriteVarUInt(sequence.size())) return false;
        for (const R& element : sequence) {
            if (!Serialize(writer, element)) return false;
        }
        return true;
    }

    /// Fails on short input and on a length that does not fit 32 bits or exceeds the bytes left.
    static bool Deserialize(CStlVectorReader& reader, std::string& text);
    /// Same rules as a text.
    static bool Deserialize(CStlVectorReader& reader, ByteVector& bytes);

    /// A record: its fields in order.
    template <typename R>
    static bool Deserialize(CStlVectorReader& reader, R& record) {
        return record.Deserialize(reader);
    }

    /// Fails on a count that does not fit 32 bits or that the bytes left cannot hold, and at the first
    /// element that fails.
    template <typename R>
    static bool Deserialize(CStlVectorReader& reader, std::vector<R>& sequence) {
        unsigned long long count = 0;
        if (!reader.InternalReadVarUInt(count)) return false;
        // A count beyond what the bytes left can hold at the element's smallest encoding can only be
        // malformed, so it is refused before anything is allocated.
        if (!fitsSize32(count) || count > reader.getRemaining() / getMinWireSize<R>()) return false;
        sequence.clear();
        // Elements are kept as they are read, so memory follows the bytes actually decoded rather than
        // a count that only claims them (each element may be many times its smallest encoding in memory).
        sequence.reserve(static_cast<size_t>(std::min<unsigned long long>(count, kReserveAtOnce)));
        for (unsigned long long i = 0; i < count; ++i) {
            R element{};
            if (!Deserialize(reader, element)) return false;
            sequence.push_back(std::move(element));
        }
        return true;
    }

    /// The fewest bytes one element of type R takes on the wire: its `kMinWireSize` when it declares
    /// one, else one byte.
    template <typename R>
    static constexpr size_t getMinWireSize() {
        if constexpr (requires { R::kMinWireSize; }) {
            static_assert(R::kMinWireSize > 0, "every element takes at least one byte");
            return R::kMinWireSize;
        } else {
            return 1;
        }
    }

    /// True when a decoded length or count has no bits above the low 32.
    static bool fitsSize32(unsigned long long value) { return (value >> 32) == 0; }

private:
    /// Elements reserved before the first is read; the sequence grows past this as elements arrive.
    static constexpr unsigned long long kReserveAtOnce = 64;

    template <typename Buffer>
    static bool readLengthPrefixed(CStlVectorReader& reader, Buffer& out);
};

}  // namespace QelSerDes_STL
