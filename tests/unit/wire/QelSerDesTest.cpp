// The wire primitives: integer encodings, raw bytes, texts, sequences and the message header.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "QelSerDes_STL.h"
#include "QelSerDes_STLMessageHeader.h"
#include "WireTestUtil.h"

using namespace QelSerDes_STL;
using wiretest::fromHex;
using wiretest::toHex;

namespace {

// Fixes the byte format of the wire primitives by writing values into a byte vector, comparing the
// result with hex vectors and reading it back. Variable-length integers carry the rest: texts and
// sequences begin with such a count, and the message header is a version, an id and a text in that
// order. The failure cases feed truncated or oversized input and check what a refused read leaves
// in its target, and for the lower-level reads also that the position has not moved.
constexpr unsigned long long kTwo56 = 1ULL << 56;
constexpr long long kInt64Min = std::numeric_limits<long long>::min();
constexpr long long kInt64Max = std::numeric_limits<long long>::max();

struct VarUIntCase {
    unsigned long long value;
    const char* hex;
};

// Each of the first eight bytes carries seven bits, lowest group first, with the high bit set when
// more follow. 300 is 2 * 128 + 44, so it gives 44 with the high bit set (AC) and then 02. Eight
// such bytes hold 56 bits; a ninth carries eight full bits and no continuation flag, which is why
// 2^56 needs nine bytes and the largest 64-bit value fits in them too.
const VarUIntCase kVarUIntCases[] = {
    {0, "00"},
    {127, "7F"},
    {128, "80 01"},
    {300, "AC 02"},
    {kTwo56 - 1, "FF FF FF FF FF FF FF 7F"},
    {kTwo56, "80 80 80 80 80 80 80 80 01"},
    {1ULL << 63, "80 80 80 80 80 80 80 80 80"},
    {std::numeric_limits<unsigned long long>::max(), "FF FF FF FF FF FF FF FF FF"},
};

TEST(WireVarUInt, EncodesAndDecodesTheKnownVectors) {
    for (const auto& c : kVarUIntCases) {
        SCOPED_TRACE(c.value);
        ByteVector out;
        CStlVectorWriter writer(out);
        EXPECT_TRUE(writer.WriteVarUInt(c.value));
        EXPECT_EQ(toHex(out), c.hex);

        // No case has this value, so a read that reports success without storing anything would be
        // caught.
        unsigned long long back = 12345;
        CStlVectorReader reader(out);
        ASSERT_TRUE(reader.ReadVarUInt(back));
        EXPECT_EQ(back, c.value);
        EXPECT_EQ(reader.getPosition(), out.size());
    }
}

TEST(WireVarUInt, FailsOnEveryTruncationAndLeavesTargetAndPosition) {
    // Eight continuation bytes and no ninth is the shortest input that needs the whole-byte ninth read.
    const ByteVector full = fromHex("FF FF FF FF FF FF FF FF FF");
    // Stops short of the full nine bytes, which are the valid encoding of the largest value.
    for (size_t length = 0; length < full.size(); ++length) {
        SCOPED_TRACE(length);
        const ByteVector cut(full.begin(), full.begin() + static_cast<long>(length));
        uint32_t target = 0x55;
        CStlVectorReader reader(cut);
        EXPECT_FALSE(reader.ReadVarUInt(target));
        EXPECT_EQ(target, 0x55u);
        EXPECT_EQ(reader.getPosition(), 0u);
    }
}

TEST(WireVarUInt, NarrowTargetsKeepTheLowBits) {
    const ByteVector bytes = fromHex("AC 02");  // 300
    uint8_t narrow = 0;
    CStlVectorReader reader(bytes);
    ASSERT_TRUE(reader.ReadVarUInt(narrow));
    // 300 is 0x12C, so 0x2C (44) remains. The read still succeeds, so a caller that cares about
    // range has to read into a wider type.
    EXPECT_EQ(narrow, 300 & 0xFF);
}

TEST(WireVarUInt, ZeroExtendsNarrowUnsignedValues) {
    ByteVector out;
    CStlVectorWriter writer(out);
    // Widened as unsigned, 65535 takes three groups of 7, 7 and 2 bits. Sign extension would have
    // produced nine FF bytes.
    writer.WriteVarUInt(uint16_t{0xFFFF});
    EXPECT_EQ(toHex(out), "FF FF 03");
}

struct VarIntCase {
    long long value;
    const char* hex;
};

// The magnitude is doubled and the lowest bit holds the sign: -2 becomes 2 * 2 + 1 = 5, where
// ZigZag would give 3. Likewise -64 becomes 129, which no longer fits in one byte.
const VarIntCase kVarIntCases[] = {
    {0, "00"},
    {1, "02"},
    {-1, "03"},
    {-2, "05"},
    {63, "7E"},
    {-64, "81 01"},
    {1450000000000LL, "80 90 E1 AB B3 54"},
    {kInt64Max, "FE FF FF FF FF FF FF FF FF"},
    {-kInt64Max, "FF FF FF FF FF FF FF FF FF"},
    // The doubled magnitude of the most negative value wraps to zero, leaving only the sign bit.
    {kInt64Min, "01"},
};

TEST(WireVarInt, UsesSignAndMagnitudeNotZigZag) {
    for (const auto& c : kVarIntCases) {
        SCOPED_TRACE(c.value);
        ByteVector out;
        CStlVectorWriter writer(out);
        EXPECT_TRUE(writer.WriteVarInt(c.value));
        EXPECT_EQ(toHex(out), c.hex);

        // Wire value 1 is a sign bit with zero magnitude. Plain negation would turn it into 0, so
        // the reader has to map it back to the most negative value.
        long long back = 12345;
        CStlVectorReader reader(out);
        ASSERT_TRUE(reader.ReadVarInt(back));
        EXPECT_EQ(back, c.value);
    }
}

TEST(WireVarInt, ThirtyTwoBitTargetsRoundTripSignExtendedValues) {
    // The smallest 32-bit value has magnitude 2^31, which encodes as 2^32 + 1 and needs 33 bits.
    // The reader therefore has to undo the sign in 64 bits before narrowing.
    const int32_t values[] = {0, -1, 1, std::numeric_limits<int32_t>::min(),
                              std::numeric_limits<int32_t>::max()};
    for (int32_t v : values) {
        ByteVector out;
        CStlVectorWriter writer(out);
        writer.WriteVarInt(v);
        int32_t back = 7;
        CStlVectorReader reader(out);
        ASSERT_TRUE(reader.ReadVarInt(back));
        EXPECT_EQ(back, v);
    }
}

TEST(WireRawBytes, ReadFailsWithoutMovingWhenTooFewBytesRemain) {
    const ByteVector in = fromHex("01 02 03");
    CStlVectorReader reader(in);
    unsigned char buf[4] = {9, 9, 9, 9};
    EXPECT_FALSE(reader.Read(buf, 4));
    // A negative count must be refused; converted to an unsigned size it would become huge.
    EXPECT_FALSE(reader.Read(buf, -1));
    EXPECT_EQ(reader.getPosition(), 0u);
    EXPECT_EQ(buf[0], 9);

    ASSERT_TRUE(reader.Read(buf, 2));
    EXPECT_EQ(buf[0], 1);
    EXPECT_EQ(buf[1], 2);
    // One byte is left, and a read of two takes none of it, so the single-byte read below still
    // gets the 3.
    EXPECT_FALSE(reader.Read(buf, 2));
    EXPECT_EQ(reader.getPosition(), 2u);

    unsigned char byte = 0;
    EXPECT_TRUE(reader.ReadPrimitive(byte));
    EXPECT_EQ(byte, 3);
    EXPECT_FALSE(reader.ReadPrimitive(byte));
    EXPECT_EQ(reader.getRemaining(), 0u);
}

TEST(WireRawBytes, WriterAppendsAndReportsTheCount) {
    ByteVector out = fromHex("AA");
    CStlVectorWriter writer(out);
    const unsigned char data[] = {1, 2, 3};
    EXPECT_EQ(writer.Write(data, 3), 3);
    // A negative count adds nothing and reports 0, so the bytes below follow on directly.
    EXPECT_EQ(writer.Write(data, -2), 0);
    EXPECT_TRUE(writer.WriteByte(0xFE));
    EXPECT_EQ(toHex(out), "AA 01 02 03 FE");
}

TEST(WireText, EncodesLengthThenBytesWithoutConversion) {
    const struct {
        std::string text;
        const char* hex;
    } cases[] = {
        {"", "00"},
        {"abc", "03 61 62 63"},
        {std::string("a\0b", 3), "03 61 00 62"},
        {"\xC3\xA9", "02 C3 A9"},
        {std::string(200, 'x'), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.size());
        ByteVector out;
        CStlVectorWriter writer(out);
        ASSERT_TRUE(CSerDes::Serialize(writer, c.text));
        // The 200-character text has no vector and is checked by the round trip alone; its length
        // is the first here to need two bytes.
        if (c.hex != nullptr) {
            EXPECT_EQ(toHex(out), c.hex);
        }

        // Starts non-empty so that appending to the old text instead of replacing it would show,
        // above all for the empty case.
        std::string back = "previous";
        CStlVectorReader reader(out);
        ASSERT_TRUE(CSerDes::Deserialize(reader, back));
        EXPECT_EQ(back, c.text);
        EXPECT_EQ(reader.getRemaining(), 0u);

        // A byte string travels exactly like a text.
        ByteVector asBytes;
        CStlVectorWriter bytesWriter(asBytes);
        ASSERT_TRUE(CSerDes::Serialize(bytesWriter, ByteVector(c.text.begin(), c.text.end())));
        EXPECT_EQ(asBytes, out);
    }
}

TEST(WireText, RejectsBadLengthsBeforeResizing) {
    // The 33-bit length is exactly 2^32, whose low 32 bits are zero: narrowed too early, it would
    // pass for an empty text. The largest 32-bit length has to be compared with the single byte
    // left before any memory is reserved.
    const struct {
        const char* what;
        const char* hex;
    } cases[] = {
        {"shorter than its length", "05 61 62"},
        {"length needs 33 bits", "80 80 80 80 10 61"},
        {"largest 32-bit length", "FF FF FF FF 0F 61"},
        {"nine-byte length", "FF FF FF FF FF FF FF FF FF"},
        {"length cut off", "80"},
        {"nothing at all", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ByteVector in = fromHex(c.hex);
        std::string text = "keep";
        CStlVectorReader reader(in);
        EXPECT_FALSE(CSerDes::Deserialize(reader, text));
        EXPECT_EQ(text, "keep");

        ByteVector bytes;
        CStlVectorReader bytesReader(in);
        EXPECT_FALSE(CSerDes::Deserialize(bytesReader, bytes));
        EXPECT_TRUE(bytes.empty());
    }
}

// A one-field record, enough to exercise sequences without the message catalogue.
struct Number {
    uint32_t value = 0;
    bool Serialize(CStlVectorWriter& w) const { return w.WriteVarUInt(value); }
    bool Deserialize(CStlVectorReader& r) { return r.ReadVarUInt(value); }
    bool operator==(const Number&) const = default;
};

TEST(WireSequence, WritesCountThenElements) {
    const std::vector<Number> numbers = {{1}, {300}, {0}};
    ByteVector out;
    CStlVectorWriter writer(out);
    ASSERT_TRUE(CSerDes::Serialize(writer, numbers));
    EXPECT_EQ(toHex(out), "03 01 AC 02 00");

    // Longer than the result, so reading must shrink the vector as well as overwrite its elements.
    std::vector<Number> back = {{9}, {9}, {9}, {9}};
    CStlVectorReader reader(out);
    ASSERT_TRUE(CSerDes::Deserialize(reader, back));
    EXPECT_EQ(back, numbers);

    const ByteVector empty = fromHex("00");
    CStlVectorReader emptyReader(empty);
    ASSERT_TRUE(CSerDes::Deserialize(emptyReader, back));
    EXPECT_TRUE(back.empty());
}

TEST(WireSequence, RejectsBadCountsAndShortElements) {
    // An element takes at least one byte, so a count above the bytes left can be refused before
    // reserving room. "03 01 02" fails that way, with three elements announced and two bytes left.
    // "02 01 80" passes the count check and fails in its second element, whose continuation byte
    // has no successor.
    const struct {
        const char* what;
        const char* hex;
    } cases[] = {
        {"count needs 33 bits", "80 80 80 80 10 01"},
        {"count larger than the bytes left", "FF FF FF FF 0F 01 02"},
        {"last element missing", "03 01 02"},
        {"last element cut off", "02 01 80"},
        {"no count", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ByteVector in = fromHex(c.hex);
        std::vector<Number> numbers;
        CStlVectorReader reader(in);
        EXPECT_FALSE(CSerDes::Deserialize(reader, numbers));
        // Elements read before the failure may remain, so the vector's contents mean nothing after
        // a false result; its size must still stay within that of the input.
        EXPECT_LE(numbers.size(), in.size());
    }
}

TEST(WireHeader, WritesVersionIdAndName) {
    ByteVector out;
    CStlVectorWriter writer(out);
    ASSERT_TRUE(MessageHeader(7, "BIAppWake").Serialize(writer));
    // Version 5, id 7, then the name's length of 9 and its bytes.
    EXPECT_EQ(toHex(out), "05 07 09 " + wiretest::textHex("BIAppWake"));

    const MessageHeader parsed(out);
    EXPECT_EQ(parsed, MessageHeader(7, "BIAppWake"));
}

TEST(WireHeader, SignExtendsANegativeClientId) {
    const int clientId = -1;
    const MessageHeader header(clientId, "X");
    // The int is widened with its sign, so -1 becomes 64 one bits and takes nine bytes on the
    // wire.
    EXPECT_EQ(header.MsgId, std::numeric_limits<unsigned long long>::max());
    ByteVector out;
    CStlVectorWriter writer(out);
    header.Serialize(writer);
    EXPECT_EQ(toHex(out), "05 FF FF FF FF FF FF FF FF FF 01 58");
}

TEST(WireHeader, ParsingShortInputKeepsWhatWasRead) {
    // Fields are read in order, and those after the first failure keep their zero or empty
    // defaults. The last case encodes 2^32 + 5: unlike a text length, an oversized version is
    // narrowed to 5 and parsing goes on to the id, failing at the absent name.
    const struct {
        const char* what;
        const char* hex;
        uint32_t version;
        unsigned long long id;
    } cases[] = {
        {"empty", "", 0, 0},
        {"version only", "05", 5, 0},
        {"name cut off", "05 07 09 42 49", 5, 7},
        {"name length needs 33 bits", "05 07 80 80 80 80 10", 5, 7},
        {"version above 32 bits keeps its low bits", "85 80 80 80 10 2A", 5, 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The constructor has no result to report failure with, so code that must know whether the
        // header was complete should call Deserialize, as below.
        const MessageHeader header(fromHex(c.hex));
        EXPECT_EQ(header.Version, c.version);
        EXPECT_EQ(header.MsgId, c.id);
        EXPECT_TRUE(header.Name.empty());

        const ByteVector in = fromHex(c.hex);
        CStlVectorReader reader(in);
        MessageHeader viaReader;
        EXPECT_FALSE(viaReader.Deserialize(reader));
    }
}

}  // namespace
