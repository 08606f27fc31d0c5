// The request and response records of the server protocol. Each record is its fields in declaration
// order, nothing before or after; the comment on a field gives its encoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "QelSerDes_STL.h"

namespace RidazoredIvu {

using QelSerDes_STL::CStlVectorReader;
using QelSerDes_STL::CStlVectorWriter;

/// The app id every client record carries.
inline constexpr uint32_t CLIENT_APP_ID = 1;

/// What the client sends in the 32-bit fields it has no value of its own for.
inline constexpr uint32_t RESERVED_NUMBER = 0;

/// One finished level (body of "BLUpdLevel", element of `UserInfo`).
struct PlayResult {
    /// Bytes of the shortest encoding: eight fields of at least one byte.
    static constexpr size_t kMinWireSize = 8;
    int32_t Level = 0;       ///< VarInt (a VarUInt in the play report)
    uint64_t GlobalId = 0;   ///< VarUInt
    uint64_t GlobalRev = 0;  ///< VarUInt
    int64_t StartTime = 0;   ///< VarInt, epoch milliseconds
    int64_t DurationMs = 0;  ///< VarInt
    uint16_t Moves = 0;      ///< VarUInt
    uint8_t Trees = 0;       ///< byte, 1 to 3
    uint16_t Score = 0;      ///< VarUInt, the score's low 16 bits

    /// Writes the fields in wire order.
    bool Serialize(CStlVectorWriter& writer) const;
    /// Reads the fields in wire order; false at the first one that fails.
    bool Deserialize(CStlVectorReader& reader);
    /// Field-wise equality.
    bool operator==(const PlayResult&) const = default;
};

/// One move of a play report.
struct PlayOperation {
    /// Bytes of the shortest encoding: a one-byte delay and two raw bytes.
    static constexpr size_t kMinWireSize = 3;
    int64_t DelayMs = 0;  ///< VarInt, since the previous move (the first since the start)
    uint8_t Card = 0;     ///< byte, (suit << 4) | rank
    uint8_t DstPile = 0;  ///< byte, destination pile id

    /// Writes the fields in wire order.
    bool Serialize(CStlVectorWriter& writer) const;
    /// Reads the fields in wire order; false at the first one that fails.
    bool Deserialize(CStlVectorReader& reader);
    /// Field-wise equality.
    bool operator==(const PlayOperation&) const = default;
};

/// A level won or lost with every move (body of "BIRptPlay").
struct PlayReport {
    uint32_t Level = 0;                    ///< VarUInt (a VarInt in `PlayResult`)
    uint64_t GlobalId = 0;                 ///< VarUInt
    uint64_t GlobalRev = 0;                ///< VarUInt
    int64_t StartTime = 0;                 ///< VarInt
    int64_t EndTime = 0;                   ///< VarInt
    uint8_t Passed = 0;                    ///< byte, 1 won, 0 lost
    std::vector<PlayOperation> Operation;  ///< sequence

    /// Writes the fields in wire order.
    bool Serialize(CStlVectorWriter& writer) const;
    /// Reads the fields in wire order; false at the first one that fails.
    bool Deserialize(CStlVectorReader& reader);
    /// Field-wise equality.
    bool operator==(const PlayReport&) const = default;
};

/// A bare time stamp (body of "BIAppWake", "BIAppSleep" and "BLGetUser").
struct TimeStamp {
    int64_t Time = 0;  ///< VarInt, epoch milliseconds

    /// Writes the fields in wire order.
    bool Serialize(CStlVectorWriter& writer) const;
    /// Reads the fields in wire order; false at the first one that fails.
    bool Deserialize(CStlVectorReader& reader);
    /// Field-wise equality.
    bool operator==(const TimeStamp&) const = default;
};

/// One user-interface action (body of "BIUiAct").
struct UiAction {
    uint32_t Id = 0;   ///< VarUInt
    int64_t Time = 0;  ///< VarInt
    uint32_t Act = 0;  ///< VarUInt

    /// Writes the fields in wire order.
    bool Serialize(CStlVectorWriter& writer) const;
    /// Reads the fields in wire order; false at the first one that fails.
    bool Deserialize(CStlVectorReader& reader);
    /// Field-wise equality.
    bool operator==(const UiAction&) const = default;
};

/// One social sharing step (body of "BIShare").
struct ShareLog {
    int64_t Time = 0;   ///< VarInt
    uint32_t Type = 0;  ///< VarUInt
    uint32_t From = 0;  ///< VarUInt

    /// Writes the fields in wire order.
    bool Serialize(CStlVectorWriter& writer) const;
    /// Reads the fields in wire order; false at the first one that fails.
    bool Deserialize(CStlVectorReader& reader);
    /// Field-wise equality.
    bool operator==(const ShareLog&) const = default;
};

/// The gold after a change (body of "BLUpdGold").
struct GoldBalance {
    uint32_t Balance = 0;  ///< VarUInt
    int64_t Time = 0;      ///< VarInt

    /// Writes the fields in wire order.
    bool Serialize(CStlVectorWriter& writer) const;
    /// Reads the fields in wire order; false at the first one that fails.
    bool Deserialize(CStlVectorReader& reader);
    /// Field-wise equality.
    bool operator==(const GoldBalance&) const = default;
};

/// The device's identity for sign-on (body of "SODevLogin"). The unnamed slots are sent as 0 and "".
struct DeviceIdInfo {
    uint32_t AppId = CLIENT_APP_ID;        ///< VarUInt
    std::string DeviceConfiguration;       ///< text, locale "," language
    uint32_t Reserved3 = RESERVED_NUMBER;  ///< VarUInt, no client value
    std::string Reserved4;                 ///< text, empty
    std::string Reserved5;                 ///< text, empty
    std::string OpenId;                    ///< text
    std::string VendorId;                  ///< text
    std::string IDFA;                      ///< text
    std::string Reserved9;                 ///< text, empty
    std::string IMEI;                      ///< text
    std::string IMSI;                      ///< text, MCC immediately followed by MNC
    std::string Reserved12;                ///< text, empty
    std::string Reserved13;                ///< text, empty
    int64_t Time = 0;                      ///< VarInt

    /// Writes the fields in wire order.
    bool Serialize(CStlVectorWriter& writer) const;
    /// Reads the fields in wire order; false at the first one that fails.
    bool Deserialize(CStlVectorReader& reader);
    /// Field-wise equality.
    bool operator==(const DeviceIdInfo&) const = default;
};

/// Whether sign-on created an account or found one.
enum ACCOUNT_STATE : uint8_t {
    ACCOUNT_STATE_NEW = 0,
    ACCOUNT_STATE_EXISTING = 1,
};

/// The answer to "SODevLogin".
struct LoginResult {
    uint8_t AccountState = 0;  ///< byte, see ACCOUNT_STATE
    uint32_t UserId = 0;       ///< VarUInt
    std::string Token;         ///< byte string, the bearer token
    int64_t Reserved4 = 0;     ///< VarInt, read and ignored
    std::string Reserved5;     ///< byte string, read and ignored

    /// Writes the fields in wire order.
    bool Serialize(CStlVectorWriter& writer) const;
    /// Reads the fields in wire order; false at the first one that fails.
    bool Deserialize(CStlVectorReader& reader);
    /// Field-wise equality.
    bool operator==(const LoginResult&) const = default;
};

/// The answer to "BLGetUser": the account as the server holds it.
struct UserInfo {
    uint64_t LastMsgId = 0;          ///< VarUInt, highest message id the server holds
    uint64_t Balance = 0;            ///< VarUInt, gold (read whole, so an out-of-range value can be told)
    std::vector<PlayResult> Levels;  ///< sequence

    /// Writes the fields in wire order.
    bool Serialize(CStlVectorWriter& writer) const;
    /// Reads the fields in wire order; false at the first one that fails.
    bool Deserialize(CStlVectorReader& reader);
    /// Field-wise equality.
    bool operator==(const UserInfo&) const = default;
};

/// One product of an order.
struct OrderItem {
    /// Bytes of the shortest encoding: an empty text and two one-byte numbers.
    static constexpr size_t kMinWireSize = 3;
    std::string ProductId;  ///< text, the store product id
    uint32_t Price = 0;     ///< VarUInt, cents (see getPriceInCents)
    uint32_t Quantity = 1;  ///< VarUInt

    /// Writes the fields in wire order.
    bool Serialize(CStlVectorWriter& writer) const;
    /// Reads the fields in wire order; false at the first one that fails.
    bool Deserialize(CStlVectorReader& reader);
    /// Field-wise equality.
    bool operator==(const OrderItem&) const = default;
};

/// A purchase about to start (body of "ACNewOrder").
struct Order {
    uint32_t AppId = CLIENT_APP_ID;  ///< VarUInt
    std::string Currency = "USD";    ///< text
    std::vector<OrderItem> Items;    ///< sequence
    int64_t Time = 0;                ///< VarInt

    /// Writes the fields in wire order.
    bool Serialize(CStlVectorWriter& writer) const;
    /// Reads the fields in wire order; false at the first one that fails.
    bool Deserialize(CStlVectorReader& reader);
    /// Field-wise equality.
    bool operator==(const Order&) const = default;
};

/// The answer to "ACNewOrder".
struct OrderInfo {
    uint64_t OrderId = 0;    ///< VarUInt
    uint32_t Reserved2 = 0;  ///< VarUInt, read and ignored

    /// Writes the fields in wire order.
    bool Serialize(CStlVectorWriter& writer) const;
    /// Reads the fields in wire order; false at the first one that fails.
    bool Deserialize(CStlVectorReader& reader);
    /// Field-wise equality.
    bool operator==(const OrderInfo&) const = default;
};

/// A store receipt for an order (body of "ACPaid").
struct PaidReceipt {
    uint32_t AppId = CLIENT_APP_ID;        ///< VarUInt
    uint64_t OrderId = 0;                  ///< VarUInt
    uint32_t Reserved3 = RESERVED_NUMBER;  ///< VarUInt, no client value
    std::string Receipt;                   ///< byte string
    int64_t Time = 0;                      ///< VarInt

    /// Writes the fields in wire order.
    bool Serialize(CStlVectorWriter& writer) const;
    /// Reads the fields in wire order; false at the first one that fails.
    bool Deserialize(CStlVectorReader& reader);
    /// Field-wise equality.
    bool operator==(const PaidReceipt&) const = default;
};

/// One step of a purchase (body of "BIPay").
struct PayStep {
    int64_t Time = 0;          ///< VarInt
    uint32_t Step = 0;         ///< VarUInt
    uint64_t OrderId = 0;      ///< VarUInt
    uint32_t MethodToPay = 0;  ///< VarUInt
    uint64_t SdkStatus = 0;    ///< VarUInt, the host's signed 32-bit status sign-extended (see setSdkStatus)
    std::string SdkMessage;    ///< text

    /// Stores the host's status sign-extended, so a negative one takes nine bytes on the wire.
    void setSdkStatus(int32_t status) { SdkStatus = static_cast<uint64_t>(static_cast<int64_t>(status)); }

    /// Writes the fields in wire order.
    bool Serialize(CStlVectorWriter& writer) const;
    /// Reads the fields in wire order; false at the first one that fails.
    bool Deserialize(CStlVectorReader& reader);
    /// Field-wise equality.
    bool operator==(const PayStep&) const = default;
};

/// Request-delay statistics (body of "BIDelayStats").
struct DelayStats {
    int64_t Time = 0;       ///< VarInt
    uint32_t AvgTimes = 0;  ///< VarUInt
    uint32_t AvgValue = 0;  ///< VarUInt
    uint64_t Variance = 0;  ///< VarUInt

    /// Writes the fields in wire order.
    bool Serialize(CStlVectorWriter& writer) const;
    /// Reads the fields in wire order; false at the first one that fails.
    bool Deserialize(CStlVectorReader& reader);
    /// Field-wise equality.
    bool operator==(const DelayStats&) const = default;
};

/// A card code (suit x 100 + rank) packed for a play report as (suit << 4) | rank.
uint8_t getPackedCard(int cardCode);

/// A price in dollars as the integer the server takes: times 100 in single precision, truncated toward
/// zero (so 4.99 gives 498). Negative or not-a-number prices give 0, huge ones the largest value.
uint32_t getPriceInCents(float dollars);

}  // namespace RidazoredIvu
