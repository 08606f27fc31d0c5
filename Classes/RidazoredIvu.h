// The message catalogue of the server protocol: every message's name, kind, priority and record types,
// the routing of names to the three services, and whole-message encoding.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "QelSerDes_STLMessageHeader.h"
#include "RidazoredIvuRecords.h"

namespace RidazoredIvu {

using QelSerDes_STL::ByteVector;

/// The server-side services a message can go to.
enum class SERVICE { GAME, SIGN_ON, PAYMENT };

/// How a message travels.
enum class MESSAGE_KIND {
    POSTED,            ///< queued and persisted until the server answers 200; the answer's body is ignored
    REQUEST_RESPONSE,  ///< sent at once, not persisted; the answer's body is the response record
};

/// Queue priorities of posted messages.
enum MESSAGE_PRIORITY { PRIORITY_NORMAL = 0, PRIORITY_HIGH = 1 };

/// The service that receives `name`: "AC..." payment, "SO..." sign-on, anything else (also names shorter
/// than two characters and names not in the catalogue) the game service.
SERVICE getServiceForName(std::string_view name);

/// The path of a service's base URL ("/tovik/", "/sso/", "/pay/").
std::string_view getServicePath(SERVICE service);

/// The port of a service in the shipped configuration (7784, 63776, 63729).
int getServicePort(SERVICE service);

// Every message: kName, kKind, kPriority (empty when the sender chooses it, or for requests that are
// not queued), RequestType and, for request/response messages, ResponseType.

/// Application start or return to the foreground.
struct BIAppWake {
    static constexpr std::string_view kName = "BIAppWake";
    static constexpr MESSAGE_KIND kKind = MESSAGE_KIND::POSTED;
    static constexpr std::optional<int> kPriority = PRIORITY_HIGH;
    using RequestType = TimeStamp;
};

/// Application sent to the background.
struct BIAppSleep {
    static constexpr std::string_view kName = "BIAppSleep";
    static constexpr MESSAGE_KIND kKind = MESSAGE_KIND::POSTED;
    static constexpr std::optional<int> kPriority = PRIORITY_NORMAL;
    using RequestType = TimeStamp;
};

/// A user-interface action; the sender gives the priority.
struct BIUiAct {
    static constexpr std::string_view kName = "BIUiAct";
    static constexpr MESSAGE_KIND kKind = MESSAGE_KIND::POSTED;
    static constexpr std::optional<int> kPriority = std::nullopt;
    using RequestType = UiAction;
};

/// A level won.
struct BLUpdLevel {
    static constexpr std::string_view kName = "BLUpdLevel";
    static constexpr MESSAGE_KIND kKind = MESSAGE_KIND::POSTED;
    static constexpr std::optional<int> kPriority = PRIORITY_HIGH;
    using RequestType = PlayResult;
};

/// A level won or lost, with its moves.
struct BIRptPlay {
    static constexpr std::string_view kName = "BIRptPlay";
    static constexpr MESSAGE_KIND kKind = MESSAGE_KIND::POSTED;
    static constexpr std::optional<int> kPriority = PRIORITY_NORMAL;
    using RequestType = PlayReport;
};

/// Every gold change.
struct BLUpdGold {
    static constexpr std::string_view kName = "BLUpdGold";
    static constexpr MESSAGE_KIND kKind = MESSAGE_KIND::POSTED;
    static constexpr std::optional<int> kPriority = PRIORITY_HIGH;
    using RequestType = GoldBalance;
};

/// Registration and token refresh.
struct SODevLogin {
    static constexpr std::string_view kName = "SODevLogin";
    static constexpr MESSAGE_KIND kKind = MESSAGE_KIND::REQUEST_RESPONSE;
    static constexpr std::optional<int> kPriority = std::nullopt;
    using RequestType = DeviceIdInfo;
    using ResponseType = LoginResult;
};

/// User-data download.
struct BLGetUser {
    static constexpr std::string_view kName = "BLGetUser";
    static constexpr MESSAGE_KIND kKind = MESSAGE_KIND::REQUEST_RESPONSE;
    static constexpr std::optional<int> kPriority = std::nullopt;
    using RequestType = TimeStamp;
    using ResponseType = UserInfo;
};

/// Purchase start.
struct ACNewOrder {
    static constexpr std::string_view kName = "ACNewOrder";
    static constexpr MESSAGE_KIND kKind = MESSAGE_KIND::REQUEST_RESPONSE;
    static constexpr std::optional<int> kPriority = std::nullopt;
    using RequestType = Order;
    using ResponseType = OrderInfo;
};

/// Purchase receipt.
struct ACPaid {
    static constexpr std::string_view kName = "ACPaid";
    static constexpr MESSAGE_KIND kKind = MESSAGE_KIND::POSTED;
    static constexpr std::optional<int> kPriority = PRIORITY_HIGH;
    using RequestType = PaidReceipt;
};

/// Purchase steps.
struct BIPay {
    static constexpr std::string_view kName = "BIPay";
    static constexpr MESSAGE_KIND kKind = MESSAGE_KIND::POSTED;
    static constexpr std::optional<int> kPriority = PRIORITY_NORMAL;
    using RequestType = PayStep;
};

/// Request-delay statistics.
struct BIDelayStats {
    static constexpr std::string_view kName = "BIDelayStats";
    static constexpr MESSAGE_KIND kKind = MESSAGE_KIND::POSTED;
    static constexpr std::optional<int> kPriority = PRIORITY_NORMAL;
    using RequestType = DelayStats;
};

/// Social sharing steps.
struct BIShare {
    static constexpr std::string_view kName = "BIShare";
    static constexpr MESSAGE_KIND kKind = MESSAGE_KIND::POSTED;
    static constexpr std::optional<int> kPriority = PRIORITY_NORMAL;
    using RequestType = ShareLog;
};

/// One catalogue entry, for dispatch by name at run time.
struct MessageInfo {
    std::string_view name;        ///< the name in the header
    MESSAGE_KIND kind;            ///< posted or request/response
    std::optional<int> priority;  ///< empty when the sender chooses it or the message is not queued
};

namespace detail {
template <typename... M>
constexpr std::array<MessageInfo, sizeof...(M)> makeCatalogue() {
    return {MessageInfo{M::kName, M::kKind, M::kPriority}...};
}
}  // namespace detail

/// Every message of the protocol.
inline constexpr auto MESSAGE_CATALOGUE =
    detail::makeCatalogue<BIAppWake, BIAppSleep, BIUiAct, BLUpdLevel, BIRptPlay, BLUpdGold, SODevLogin,
                          BLGetUser, ACNewOrder, ACPaid, BIPay, BIDelayStats, BIShare>();

/// The catalogue entry named `name`, or null for a name the catalogue does not hold.
const MessageInfo* getMessageInfo(std::string_view name);

/// Writes a whole message into `out` (emptied first): the header, then the request record. On false
/// `out` is left empty and nothing should be sent.
template <typename R>
bool writeMessage(unsigned long long msgId, std::string_view name, const R& request, ByteVector& out) {
    out.clear();
    QelSerDes_STL::CStlVectorWriter writer(out);
    const QelSerDes_STL::MessageHeader header(msgId, std::string(name));
    if (header.Serialize(writer) && request.Serialize(writer)) return true;
    out.clear();
    return false;
}

/// Writes message type M with its request record.
template <typename M>
bool writeMessage(unsigned long long msgId, const typename M::RequestType& request, ByteVector& out) {
    return writeMessage(msgId, M::kName, request, out);
}

/// Writes a record alone (a response body, which carries no header) into `out` (emptied first).
template <typename R>
bool writeRecord(const R& record, ByteVector& out) {
    out.clear();
    QelSerDes_STL::CStlVectorWriter writer(out);
    if (record.Serialize(writer)) return true;
    out.clear();
    return false;
}

/// Reads a whole message (the server's side): the header, then the request record that follows it.
/// On false the header and record hold the fields read before the failure.
template <typename R>
bool readMessage(const ByteVector& bytes, QelSerDes_STL::MessageHeader& header, R& request) {
    QelSerDes_STL::CStlVectorReader reader(bytes);
    return header.Deserialize(reader) && request.Deserialize(reader);
}

/// Reads a record from the front of `bytes`; on false `record` holds the fields read before the failure.
template <typename R>
bool readRecord(const ByteVector& bytes, R& record) {
    QelSerDes_STL::CStlVectorReader reader(bytes);
    return record.Deserialize(reader);
}

}  // namespace RidazoredIvu
