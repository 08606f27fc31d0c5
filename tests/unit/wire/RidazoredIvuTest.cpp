// The message catalogue: every record's exact bytes, whole messages, routing and the senders' helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

#include "RidazoredIvu.h"
#include "WireTestUtil.h"

using namespace RidazoredIvu;
using wiretest::fromHex;
using wiretest::textHex;
using wiretest::toHex;

namespace {

// Signed numbers go out as the magnitude shifted left by one with the sign in the lowest bit, then
// in groups of seven bits, lowest first, the top bit marking that more follow. This time doubles
// to 2900000000000 and becomes 80 90 E1 AB B3 54, the run that recurs in the samples below.
constexpr int64_t kTime = 1450000000000LL;

// Feeds the PlayResult sample, the first level of the UserInfo sample and the comparison of level
// encodings, so a changed value means new bytes in all three. The signed duration 65000 doubles to
// 130000, hence D0 F7 07; the unsigned score 4321 stays E1 21.
PlayResult makePlayResult() {
    PlayResult r;
    r.Level = 3;
    r.GlobalId = 1001;
    r.GlobalRev = 2;
    r.StartTime = kTime;
    r.DurationMs = 65000;
    r.Moves = 87;
    r.Trees = 3;
    r.Score = 4321;
    return r;
}

// EndTime lies 65000 after StartTime, which adds 130000 to the doubled value and turns 80 90 E1
// into D0 87 E9, so swapped times show in the bytes.
PlayReport makePlayReport() {
    PlayReport r;
    r.Level = 3;
    r.GlobalId = 1001;
    r.GlobalRev = 2;
    r.StartTime = kTime;
    r.EndTime = kTime + 65000;
    r.Passed = 1;
    r.Operation = {{1500, 0x01, 11}, {250, 0x3D, 4}};
    return r;
}

// One sample per record, with distinct field values, and its bytes as worked out by hand from the
// encodings; a swapped field or a wrong encoding changes the bytes.
template <typename R>
struct Golden;

// The primary template has no body, so a record put in a type list without a specialization does
// not compile. The hex is compared as text with the output of toHex and must keep its form:
// upper-case pairs, one space between them.
template <>
struct Golden<PlayResult> {
    static PlayResult sample() { return makePlayResult(); }
    static constexpr const char* hex = "06 E9 07 02 80 90 E1 AB B3 54 D0 F7 07 57 03 E1 21";
};

template <>
struct Golden<PlayOperation> {
    static PlayOperation sample() { return {1500, 0x3C, 11}; }
    static constexpr const char* hex = "B8 17 3C 0B";
};

template <>
struct Golden<PlayReport> {
    static PlayReport sample() { return makePlayReport(); }
    static constexpr const char* hex =
        "03 E9 07 02 80 90 E1 AB B3 54 D0 87 E9 AB B3 54 01 02 B8 17 01 0B F4 03 3D 04";
};

template <>
struct Golden<TimeStamp> {
    static TimeStamp sample() { return {kTime}; }
    static constexpr const char* hex = "80 90 E1 AB B3 54";
};

template <>
struct Golden<UiAction> {
    static UiAction sample() { return {12, kTime, 3}; }
    static constexpr const char* hex = "0C 80 90 E1 AB B3 54 03";
};

template <>
struct Golden<ShareLog> {
    static ShareLog sample() { return {kTime, 2, 5}; }
    static constexpr const char* hex = "80 90 E1 AB B3 54 02 05";
};

template <>
struct Golden<GoldBalance> {
    static GoldBalance sample() { return {350, kTime}; }
    static constexpr const char* hex = "DE 02 80 90 E1 AB B3 54";
};

// Fields the sample leaves alone still take their place: the leading 01 and the lone 00 bytes are
// defaults. Nothing in the bytes names a field, so one added or dropped shifts all that follows.
template <>
struct Golden<DeviceIdInfo> {
    static DeviceIdInfo sample() {
        DeviceIdInfo d;
        d.DeviceConfiguration = "en_US,en";
        d.OpenId = "open-1";
        d.VendorId = "vend-2";
        d.IDFA = "idfa-3";
        d.IMEI = "359";
        d.IMSI = "310260";
        d.Time = kTime;
        return d;
    }
    static constexpr const char* hex =
        "01 08 65 6E 5F 55 53 2C 65 6E 00 00 00 06 6F 70 65 6E 2D 31 06 76 65 6E 64 2D 32 "
        "06 69 64 66 61 2D 33 00 03 33 35 39 06 33 31 30 32 36 30 00 00 80 90 E1 AB B3 54";
};

// The value -5 becomes 0B, which is 5 doubled plus 1 for the sign; the common zigzag form would
// give 09.
template <>
struct Golden<LoginResult> {
    static LoginResult sample() { return {ACCOUNT_STATE_EXISTING, 123456, "tok", -5, "xy"}; }
    static constexpr const char* hex = "01 C0 C4 07 03 74 6F 6B 0B 02 78 79";
};

// The second level holds edge values: a duration of -1 becomes 03, magnitude 1 doubled plus the
// sign bit, and 65535 takes three bytes, FF FF 03. The levels follow their count 02 directly, in
// the same form as a lone PlayResult.
template <>
struct Golden<UserInfo> {
    static UserInfo sample() {
        PlayResult late;
        late.Level = 101;
        late.GlobalId = 7;
        late.GlobalRev = 1;
        late.StartTime = kTime + 1;
        late.DurationMs = -1;
        late.Moves = 200;
        late.Trees = 1;
        late.Score = 65535;
        return {42, 900, {makePlayResult(), late}};
    }
    static constexpr const char* hex =
        "2A 84 07 02 06 E9 07 02 80 90 E1 AB B3 54 D0 F7 07 57 03 E1 21 "
        "CA 01 07 01 82 90 E1 AB B3 54 03 C8 01 01 FF FF 03";
};

template <>
struct Golden<OrderItem> {
    static OrderItem sample() { return {"gold_pack_2", 498, 1}; }
    static constexpr const char* hex = "0B 67 6F 6C 64 5F 70 61 63 6B 5F 32 F2 03 01";
};

// Only items and time are set here; the leading 01 and the text USD (03 55 53 44) come from the
// record's defaults, so changing a default breaks this sample too.
template <>
struct Golden<Order> {
    static Order sample() {
        Order o;
        o.Items = {{"gold_pack_2", 498, 1}};
        o.Time = kTime;
        return o;
    }
    static constexpr const char* hex =
        "01 03 55 53 44 01 0B 67 6F 6C 64 5F 70 61 63 6B 5F 32 F2 03 01 80 90 E1 AB B3 54";
};

template <>
struct Golden<OrderInfo> {
    static OrderInfo sample() { return {9000000001ULL, 7}; }
    static constexpr const char* hex = "81 B4 C4 C3 21 07";
};

template <>
struct Golden<PaidReceipt> {
    static PaidReceipt sample() {
        PaidReceipt p;
        p.OrderId = 9000000001ULL;
        p.Receipt = "receipt-data";
        p.Time = kTime;
        return p;
    }
    static constexpr const char* hex =
        "01 81 B4 C4 C3 21 00 0C 72 65 63 65 69 70 74 2D 64 61 74 61 80 90 E1 AB B3 54";
};

// The status -2 takes nine bytes, FE and eight FF; the 09 after them is the length of the message
// text.
template <>
struct Golden<PayStep> {
    static PayStep sample() {
        PayStep p;
        p.Time = kTime;
        p.Step = 2;
        p.OrderId = 9000000001ULL;
        p.MethodToPay = 1;
        p.setSdkStatus(-2);
        p.SdkMessage = "cancelled";
        return p;
    }
    static constexpr const char* hex =
        "80 90 E1 AB B3 54 02 81 B4 C4 C3 21 01 FE FF FF FF FF FF FF FF FF 09 63 61 6E 63 65 6C 6C 65 64";
};

template <>
struct Golden<DelayStats> {
    static DelayStats sample() { return {kTime, 10, 350, 1234567}; }
    static constexpr const char* hex = "80 90 E1 AB B3 54 0A DE 02 87 AD 4B";
};

// Each typed test below runs once per entry of AllRecords, with Golden<TypeParam> supplying the
// value and its bytes. A new record needs both a specialization and an entry; with the
// specialization alone these tests pass it by.
template <typename R>
class WireRecord : public ::testing::Test {};

using AllRecords = ::testing::Types<PlayResult, PlayOperation, PlayReport, TimeStamp, UiAction, ShareLog,
                                    GoldBalance, DeviceIdInfo, LoginResult, UserInfo, OrderItem, Order,
                                    OrderInfo, PaidReceipt, PayStep, DelayStats>;
TYPED_TEST_SUITE(WireRecord, AllRecords);

TYPED_TEST(WireRecord, WritesItsFieldsInWireOrder) {
    ByteVector out;
    ASSERT_TRUE(writeRecord(Golden<TypeParam>::sample(), out));
    EXPECT_EQ(toHex(out), Golden<TypeParam>::hex);
}

// Starts from the fixed bytes and not from writeRecord's output, so a mistake made alike in
// writing and reading cannot cancel out.
TYPED_TEST(WireRecord, ReadsBackWhatWasWritten) {
    const ByteVector bytes = fromHex(Golden<TypeParam>::hex);
    TypeParam back{};
    QelSerDes_STL::CStlVectorReader reader(bytes);
    ASSERT_TRUE(back.Deserialize(reader));
    EXPECT_TRUE(back == Golden<TypeParam>::sample());
    EXPECT_EQ(reader.getRemaining(), 0u);
}

TYPED_TEST(WireRecord, FailsOnEveryTruncation) {
    // Every field takes at least one byte, so no proper prefix holds a whole record.
    const ByteVector bytes = fromHex(Golden<TypeParam>::hex);
    for (size_t length = 0; length < bytes.size(); ++length) {
        const ByteVector cut(bytes.begin(), bytes.begin() + static_cast<long>(length));
        TypeParam back{};
        EXPECT_FALSE(readRecord(cut, back)) << "prefix of " << length << " bytes";
    }
}

TYPED_TEST(WireRecord, IgnoresBytesAfterTheRecord) {
    ByteVector bytes = fromHex(Golden<TypeParam>::hex);
    const size_t size = bytes.size();
    // 0xFF has the continuation bit set, so a reader running past the last field would take it for
    // the start of another number.
    bytes.push_back(0xFF);
    TypeParam back{};
    QelSerDes_STL::CStlVectorReader reader(bytes);
    ASSERT_TRUE(back.Deserialize(reader));
    EXPECT_TRUE(back == Golden<TypeParam>::sample());
    EXPECT_EQ(reader.getPosition(), size);
}

template <typename M>
class WireWholeMessage : public ::testing::Test {};

using AllMessages = ::testing::Types<BIAppWake, BIAppSleep, BIUiAct, BLUpdLevel, BIRptPlay, BLUpdGold,
                                     SODevLogin, BLGetUser, ACNewOrder, ACPaid, BIPay, BIDelayStats, BIShare>;
TYPED_TEST_SUITE(WireWholeMessage, AllMessages);

TYPED_TEST(WireWholeMessage, RoundTripsHeaderAndRequest) {
    using Request = typename TypeParam::RequestType;
    ByteVector out;
    // The id 77 is 4D. After the name comes the record itself, with no length of its own.
    ASSERT_TRUE(writeMessage<TypeParam>(77, Golden<Request>::sample(), out));
    // Every name is shorter than 128 bytes, so its length is one byte.
    const ByteVector nameLength = {static_cast<unsigned char>(TypeParam::kName.size())};
    EXPECT_EQ(toHex(out),
              "05 4D " + toHex(nameLength) + " " + textHex(TypeParam::kName) + " " + Golden<Request>::hex);

    QelSerDes_STL::MessageHeader header;
    Request request{};
    ASSERT_TRUE(readMessage(out, header, request));
    EXPECT_EQ(header, QelSerDes_STL::MessageHeader(77, std::string(TypeParam::kName)));
    EXPECT_TRUE(request == Golden<Request>::sample());
    EXPECT_NE(getMessageInfo(TypeParam::kName), nullptr);

    // The last byte belongs to the request, so the header is still whole but the call must return
    // false.
    out.pop_back();
    EXPECT_FALSE(readMessage(out, header, request));
}

TEST(WireMessage, AppWakeIsHeaderThenDoubledTime) {
    ByteVector out;
    ASSERT_TRUE(writeMessage<BIAppWake>(1, TimeStamp{kTime}, out));
    ByteVector doubledTime;
    QelSerDes_STL::CStlVectorWriter(doubledTime).WriteVarUInt(2ULL * kTime);
    EXPECT_EQ(toHex(out), "05 01 09 " + textHex("BIAppWake") + " " + toHex(doubledTime));

    const QelSerDes_STL::MessageHeader header(out);
    EXPECT_EQ(header.MsgId, 1u);
    EXPECT_EQ(header.Name, "BIAppWake");
}

// The DE AD already in the buffer must be gone: one buffer can be reused for several messages, but
// writeMessage cannot append to it.
TEST(WireMessage, WritingStartsFromAnEmptyBuffer) {
    ByteVector out = fromHex("DE AD");
    ASSERT_TRUE(writeMessage<BIAppSleep>(2, TimeStamp{0}, out));
    EXPECT_EQ(toHex(out), "05 02 0A " + textHex("BIAppSleep") + " 00");
}

// Level 3 is 06 in one record and 03 in the other. One encoding used for both would still read
// back what it wrote, so only the bytes show the mistake.
TEST(WireMessage, LevelIsAVarIntInAResultButAVarUIntInAReport) {
    ByteVector result;
    ByteVector report;
    ASSERT_TRUE(writeRecord(makePlayResult(), result));
    ASSERT_TRUE(writeRecord(makePlayReport(), report));
    EXPECT_EQ(result.front(), 0x06);
    EXPECT_EQ(report.front(), 0x03);
}

TEST(WireMessage, ReportWithoutMovesEndsWithAZeroCount) {
    PlayReport report = makePlayReport();
    report.Operation.clear();
    report.Passed = 0;
    ByteVector out;
    ASSERT_TRUE(writeMessage<BIRptPlay>(30, report, out));
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out[out.size() - 2], 0x00);  // the loss flag
    EXPECT_EQ(out.back(), 0x00);           // no operations
}

// Eight bytes carry seven bits each and a ninth carries the last eight, 64 in all. A negative
// status is sign-extended first: the smallest 32-bit value becomes FFFFFFFF80000000, whose 28 low
// zero bits give four 80s, the next seven bits F8, and the rest FF. Values from zero up stay
// short.
TEST(WireMessage, NegativeSdkStatusTakesNineBytes) {
    const struct {
        int32_t status;
        const char* hex;
    } cases[] = {
        {-1, "FF FF FF FF FF FF FF FF FF"},
        {std::numeric_limits<int32_t>::min(), "80 80 80 80 F8 FF FF FF FF"},
        {0, "00"},
        {200, "C8 01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        PayStep step;
        step.setSdkStatus(c.status);
        ByteVector out;
        ASSERT_TRUE(writeRecord(step, out));
        // Time, Step, OrderId and MethodToPay are single zero bytes; the empty message is one more.
        EXPECT_EQ(toHex(out), std::string("00 00 00 00 ") + c.hex + " 00");
    }
}

// A failed read does not undo the fields already filled, and Reserved4, which was not reached,
// keeps its initial 0. Only the return value tells that the record is incomplete.
TEST(WireMessage, ShortResponseKeepsTheFieldsReadSoFar) {
    const ByteVector cut = fromHex("01 C0 C4 07 03 74 6F 6B");  // a login answer ending after the token
    LoginResult login;
    EXPECT_FALSE(readRecord(cut, login));
    EXPECT_EQ(login.AccountState, ACCOUNT_STATE_EXISTING);
    EXPECT_EQ(login.UserId, 123456u);
    EXPECT_EQ(login.Token, "tok");
    EXPECT_EQ(login.Reserved4, 0);
}

// The first length is 2 to the power 56, the second 4294967295 with two bytes left. Either way the
// token must stay empty and not hold part of a text.
TEST(WireMessage, HostileLengthsAndCountsFailCleanly) {
    const struct {
        const char* what;
        const char* hex;
    } logins[] = {
        {"token length beyond 32 bits", "00 01 80 80 80 80 80 80 80 80 01"},
        {"token longer than the body", "00 01 FF FF FF FF 0F 61 62"},
    };
    for (const auto& c : logins) {
        SCOPED_TRACE(c.what);
        LoginResult login;
        EXPECT_FALSE(readRecord(fromHex(c.hex), login));
        EXPECT_TRUE(login.Token.empty());
    }
    // The first count is 2 to the power 32. Cut to 32 bits it would be 0 and the body would pass
    // for a user without levels, so the count has to be judged at full width.
    const struct {
        const char* what;
        const char* hex;
    } users[] = {
        {"level count beyond 32 bits", "01 02 80 80 80 80 10"},
        {"level count beyond the body", "01 02 FF FF FF FF 0F 06 00"},
    };
    for (const auto& c : users) {
        SCOPED_TRACE(c.what);
        UserInfo user;
        EXPECT_FALSE(readRecord(fromHex(c.hex), user));
        EXPECT_TRUE(user.Levels.empty());
        EXPECT_EQ(user.Balance, 2u);
    }
}

TEST(WireMessage, EmptyLevelListCarriesOnlyCounterAndGold) {
    UserInfo user;
    EXPECT_TRUE(readRecord(fromHex("2A 84 07 00"), user));
    EXPECT_EQ(user.LastMsgId, 42u);
    EXPECT_EQ(user.Balance, 900u);
    EXPECT_TRUE(user.Levels.empty());
}

// An empty priority differs from 0: BIUiAct is posted without one, BIAppSleep with 0. The size
// check makes a message added to the catalogue fail here until it has a row.
TEST(WireCatalogue, ListsEveryMessageWithKindAndPriority) {
    const struct {
        std::string_view name;
        MESSAGE_KIND kind;
        std::optional<int> priority;
    } expected[] = {
        {"BIAppWake", MESSAGE_KIND::POSTED, 1},
        {"BIAppSleep", MESSAGE_KIND::POSTED, 0},
        {"BIUiAct", MESSAGE_KIND::POSTED, {}},
        {"BLUpdLevel", MESSAGE_KIND::POSTED, 1},
        {"BIRptPlay", MESSAGE_KIND::POSTED, 0},
        {"BLUpdGold", MESSAGE_KIND::POSTED, 1},
        {"SODevLogin", MESSAGE_KIND::REQUEST_RESPONSE, {}},
        {"BLGetUser", MESSAGE_KIND::REQUEST_RESPONSE, {}},
        {"ACNewOrder", MESSAGE_KIND::REQUEST_RESPONSE, {}},
        {"ACPaid", MESSAGE_KIND::POSTED, 1},
        {"BIPay", MESSAGE_KIND::POSTED, 0},
        {"BIDelayStats", MESSAGE_KIND::POSTED, 0},
        {"BIShare", MESSAGE_KIND::POSTED, 0},
    };
    ASSERT_EQ(MESSAGE_CATALOGUE.size(), std::size(expected));
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        const MessageInfo* info = getMessageInfo(e.name);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->kind, e.kind);
        EXPECT_EQ(info->priority, e.priority);
    }
    EXPECT_EQ(getMessageInfo("BIUnknown"), nullptr);
    EXPECT_EQ(getMessageInfo(""), nullptr);
}

// Each message names its request record and, when it expects one, its response record.
static_assert(std::is_same_v<BIAppWake::RequestType, TimeStamp>);
static_assert(std::is_same_v<BIAppSleep::RequestType, TimeStamp>);
static_assert(std::is_same_v<BIUiAct::RequestType, UiAction>);
static_assert(std::is_same_v<BLUpdLevel::RequestType, PlayResult>);
static_assert(std::is_same_v<BIRptPlay::RequestType, PlayReport>);
static_assert(std::is_same_v<BLUpdGold::RequestType, GoldBalance>);
static_assert(std::is_same_v<SODevLogin::RequestType, DeviceIdInfo>);
// The messages with a ResponseType check are the ones listed as REQUEST_RESPONSE above; a mismatch
// stops the build.
static_assert(std::is_same_v<SODevLogin::ResponseType, LoginResult>);
static_assert(std::is_same_v<BLGetUser::RequestType, TimeStamp>);
static_assert(std::is_same_v<BLGetUser::ResponseType, UserInfo>);
static_assert(std::is_same_v<ACNewOrder::RequestType, Order>);
static_assert(std::is_same_v<ACNewOrder::ResponseType, OrderInfo>);
static_assert(std::is_same_v<ACPaid::RequestType, PaidReceipt>);
static_assert(std::is_same_v<BIPay::RequestType, PayStep>);
static_assert(std::is_same_v<BIDelayStats::RequestType, DelayStats>);
static_assert(std::is_same_v<BIShare::RequestType, ShareLog>);

// The match is case-sensitive and needs both characters at the very start: AC alone counts, A and
// ac do not. Names with neither AC nor SO in front fall to the game service, so a misspelled
// prefix is routed there without an error.
TEST(WireRouting, FirstTwoCharactersPickTheService) {
    const struct {
        std::string_view name;
        SERVICE service;
    } cases[] = {
        {"ACNewOrder", SERVICE::PAYMENT},
        {"ACPaid", SERVICE::PAYMENT},
        {"ACSomethingNew", SERVICE::PAYMENT},
        {"AC", SERVICE::PAYMENT},
        {"SODevLogin", SERVICE::SIGN_ON},
        {"SOx", SERVICE::SIGN_ON},
        {"BLGetUser", SERVICE::GAME},
        {"BIPay", SERVICE::GAME},
        {"ac", SERVICE::GAME},
        {"A", SERVICE::GAME},
        {"S", SERVICE::GAME},
        {"", SERVICE::GAME},
        {"XACPaid", SERVICE::GAME},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(getServiceForName(c.name), c.service) << c.name;
    }
    EXPECT_EQ(getServicePath(SERVICE::PAYMENT), "/pay/");
    EXPECT_EQ(getServicePort(SERVICE::PAYMENT), 63729);
    EXPECT_EQ(getServicePath(SERVICE::SIGN_ON), "/sso/");
    EXPECT_EQ(getServicePort(SERVICE::SIGN_ON), 63776);
    EXPECT_EQ(getServicePath(SERVICE::GAME), "/tovik/");
    EXPECT_EQ(getServicePort(SERVICE::GAME), 7784);
}

TEST(WireSenderHelpers, PricesAreSinglePrecisionCentsTruncated) {
    const struct {
        float dollars;
        uint32_t cents;
    } cases[] = {
        {0.99f, 99},    {4.99f, 498},       {19.99f, 1999},
        {49.99f, 4999}, {99.99f, 9999},     {0.0f, 0},
        {-1.0f, 0},     {std::nanf(""), 0}, {1e12f, std::numeric_limits<uint32_t>::max()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(getPriceInCents(c.dollars), c.cents) << c.dollars;
    }
}

// The code is suit times 100 plus rank, and the byte holds the suit in its upper four bits: 212
// splits into 2 and 12, giving 0x2C.
TEST(WireSenderHelpers, CardsPackSuitAboveRank) {
    const struct {
        int code;
        uint8_t packed;
    } cases[] = {{1, 0x01}, {13, 0x0D}, {101, 0x11}, {212, 0x2C}, {313, 0x3D}};
    for (const auto& c : cases) {
        EXPECT_EQ(getPackedCard(c.code), c.packed) << c.code;
    }
}

}  // namespace
