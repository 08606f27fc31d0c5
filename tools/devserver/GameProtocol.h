// The three services' side of the message protocol: decodes every message of the catalogue with the
// shared wire library, keeps accounts, gold, level results and message ids, and builds the answers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "DevStore.h"
#include "RidazoredIvu.h"

namespace devserver {

/// What one message leads to.
struct ProtocolAnswer {
    int status = 200;
    std::string body;  ///< the response record for request/response messages, empty otherwise
    int64_t userId = 0;
    std::string fieldsJson = "{}";  ///< the decoded request, for the message log
};

/// Stateless apart from the store it writes to.
class GameProtocol {
public:
    /// Most records one message may carry in its sequences (a game's moves, an order's items); a
    /// larger message is refused with 413. A game's move count travels in 16 bits.
    static constexpr size_t kMaxRecordsPerMessage = 65535;

    /// The receipt key comes from ZOVAVEZAD_STORE_RECEIPT_KEY, else from the build's default.
    explicit GameProtocol(DevStore& store);

    /// Handles one message received by `service`; `reader` stands just behind the parsed header.
    /// `authorization` is the request's Authorization value ("Basic <base64 token>"), empty when absent.
    ProtocolAnswer handle(RidazoredIvu::SERVICE service, const QelSerDes_STL::MessageHeader& header,
                          QelSerDes_STL::CStlVectorReader& reader, const std::string& authorization);

    /// The token carried by an Authorization value, empty when it is not "Basic <base64>".
    static std::string decodeBasicToken(const std::string& authorization);

    /// How the payment service judged a receipt, as the message log shows it.
    enum class ReceiptVerdict { ACCEPTED, REPEATED, UNKNOWN_ORDER, FOREIGN_ORDER, FORGED };
    /// Judges a receipt for the caller's account: accepted once per order, and only from its own account
    /// with a receipt signed for that order and its product. A repeat of the accepted receipt credits
    /// nothing. Every verdict is acknowledged (a refused receipt is final, not worth resending).
    ReceiptVerdict judgeReceipt(int64_t userId, const RidazoredIvu::PaidReceipt& paid);

private:
    DevStore& store_;
    std::string receiptKey_;
};

}  // namespace devserver
