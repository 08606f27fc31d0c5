/*
 * Answers one client message: handle checks that the name belongs to the service, finds the
 * account from the token, decodes the record, applies it to the store and returns a status, a body
 * and a JSON copy of the fields. Sign-on issues the token that decodeBasicToken extracts from
 * later messages. A new order yields the id that a paid receipt names, and judgeReceipt decides on
 * that receipt. The fields overloads and toJson make the log text, while encode makes the answer
 * bytes.
 */
#include "GameProtocol.h"

#include <openssl/evp.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "BuildSettings.h"
#include "StoreReceipt.h"

namespace devserver {

using namespace RidazoredIvu;
using QelSerDes_STL::CStlVectorReader;
using Json = rapidjson::Writer<rapidjson::StringBuffer>;

namespace {

int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void key(Json& w, const char* k) { w.Key(k); }
// Callers widen smaller integers themselves, as in uint64_t{r.Id}: a uint32_t converts equally
// well to both 64-bit overloads, so the call would be ambiguous. The braces also refuse a
// conversion that could lose the value.
void field(Json& w, const char* k, int64_t v) { key(w, k), w.Int64(v); }
void field(Json& w, const char* k, uint64_t v) { key(w, k), w.Uint64(v); }
void field(Json& w, const char* k, const std::string& v) {
    key(w, k), w.String(v.data(), static_cast<rapidjson::SizeType>(v.size()));
}

// Each overload writes members only; toJson supplies the enclosing braces and picks the overload
// by record type, so a record without one does not compile there.
void fields(Json& w, const TimeStamp& r) { field(w, "Time", r.Time); }
void fields(Json& w, const UiAction& r) {
    field(w, "Id", uint64_t{r.Id}), field(w, "Time", r.Time), field(w, "Act", uint64_t{r.Act});
}
void fields(Json& w, const ShareLog& r) {
    field(w, "Time", r.Time), field(w, "Type", uint64_t{r.Type}), field(w, "From", uint64_t{r.From});
}
void fields(Json& w, const GoldBalance& r) {
    field(w, "Balance", uint64_t{r.Balance}), field(w, "Time", r.Time);
}
void fields(Json& w, const PlayResult& r) {
    field(w, "Level", int64_t{r.Level}), field(w, "GlobalId", r.GlobalId), field(w, "GlobalRev", r.GlobalRev);
    field(w, "StartTime", r.StartTime), field(w, "DurationMs", r.DurationMs),
        field(w, "Moves", uint64_t{r.Moves});
    field(w, "Trees", uint64_t{r.Trees}), field(w, "Score", uint64_t{r.Score});
}
void fields(Json& w, const PlayReport& r) {
    field(w, "Level", uint64_t{r.Level}), field(w, "GlobalId", r.GlobalId),
        field(w, "GlobalRev", r.GlobalRev);
    field(w, "StartTime", r.StartTime), field(w, "EndTime", r.EndTime),
        field(w, "Passed", uint64_t{r.Passed});
    key(w, "Operation");
    w.StartArray();
    for (const auto& op : r.Operation) {
        w.StartObject();
        field(w, "DelayMs", op.DelayMs), field(w, "Card", uint64_t{op.Card}),
            field(w, "DstPile", uint64_t{op.DstPile});
        w.EndObject();
    }
    w.EndArray();
}
void fields(Json& w, const DeviceIdInfo& r) {
    field(w, "AppId", uint64_t{r.AppId}), field(w, "DeviceConfiguration", r.DeviceConfiguration);
    field(w, "OpenId", r.OpenId), field(w, "VendorId", r.VendorId), field(w, "IDFA", r.IDFA);
    field(w, "IMEI", r.IMEI), field(w, "IMSI", r.IMSI), field(w, "Time", r.Time);
}
void fields(Json& w, const Order& r) {
    field(w, "AppId", uint64_t{r.AppId}), field(w, "Currency", r.Currency);
    key(w, "Items");
    w.StartArray();
    for (const auto& item : r.Items) {
        w.StartObject();
        field(w, "ProductId", item.ProductId), field(w, "Price", uint64_t{item.Price});
        field(w, "Quantity", uint64_t{item.Quantity});
        w.EndObject();
    }
    w.EndArray();
    field(w, "Time", r.Time);
}
void fields(Json& w, const PaidReceipt& r) {
    field(w, "AppId", uint64_t{r.AppId}), field(w, "OrderId", r.OrderId), field(w, "Receipt", r.Receipt);
    field(w, "Time", r.Time);
}
void fields(Json& w, const PayStep& r) {
    field(w, "Time", r.Time), field(w, "Step", uint64_t{r.Step}), field(w, "OrderId", r.OrderId);
    field(w, "MethodToPay", uint64_t{r.MethodToPay}), field(w, "SdkStatus", r.SdkStatus);
    field(w, "SdkMessage", r.SdkMessage);
}
void fields(Json& w, const DelayStats& r) {
    field(w, "Time", r.Time), field(w, "AvgTimes", uint64_t{r.AvgTimes}),
        field(w, "AvgValue", uint64_t{r.AvgValue});
    field(w, "Variance", r.Variance);
}

template <class R>
std::string toJson(const R& record) {
    rapidjson::StringBuffer buf;
    Json w(buf);
    w.StartObject();
    fields(w, record);
    w.EndObject();
    return buf.GetString();
}

template <class R>
std::string encode(const R& record) {
    ByteVector bytes;
    writeRecord(record, bytes);
    return std::string(bytes.begin(), bytes.end());
}

/// Records carried in sequences inside a request; the other requests carry none.
size_t countRecords(const PlayReport& r) { return r.Operation.size(); }
size_t countRecords(const Order& r) { return r.Items.size(); }
// The two plain overloads above win over this template for their types. A new record type that
// carries a sequence needs its own overload, or the limit in decode would see 0 records.
template <class R>
size_t countRecords(const R&) {
    return 0;
}

/// The device a sign-on comes from: the first identity the client filled in.
std::string deviceKeyOf(const DeviceIdInfo& info) {
    // The order of this list decides which account a device gets: with both OpenId and IMEI filled
    // in, OpenId is the key. The empty result makes handle refuse the sign-on.
    for (const std::string* id : {&info.OpenId, &info.VendorId, &info.IMEI, &info.IDFA})
        if (!id->empty()) return *id;
    return {};
}

bool isReceiptKey(const std::string& key) {
    if (key.size() != 32) return false;
    for (char c : key)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

const char* verdictName(GameProtocol::ReceiptVerdict verdict) {
    switch (verdict) {
        case GameProtocol::ReceiptVerdict::ACCEPTED:
            return "accepted";
        case GameProtocol::ReceiptVerdict::REPEATED:
            return "repeated";
        case GameProtocol::ReceiptVerdict::UNKNOWN_ORDER:
            return "unknown_order";
        case GameProtocol::ReceiptVerdict::FOREIGN_ORDER:
            return "foreign_order";
        // Leaves the switch for the final return, which also gives the function a result for a
        // value outside the enumeration.
        case GameProtocol::ReceiptVerdict::FORGED:
            break;
    }
    return "forged";
}

/// Adds one text member to a logged JSON object.
std::string withMember(const std::string& json, const char* name, const char* value) {
    // With value "forged", {"A":1} becomes {"A":1,"Verdict":"forged"}; {} has size 2 and gets no
    // comma. Name and value go in unescaped, so they must not contain quotes, backslashes or
    // control characters. Text that does not end as an object comes back unchanged.
    if (json.size() < 2 || json.back() != '}') return json;
    return json.substr(0, json.size() - 1) + (json.size() > 2 ? "," : "") + "\"" + name + "\":\"" + value +
           "\"}";
}

}  // namespace

// The build's key is set first, so an unset, empty or malformed environment value leaves it in
// place; only the malformed one prints a message. The environment is read once, at construction.
GameProtocol::GameProtocol(DevStore& store) : store_(store), receiptKey_(build_settings::kStoreReceiptKey) {
    if (const char* key = std::getenv("ZOVAVEZAD_STORE_RECEIPT_KEY"); key && *key) {
        // The key itself is never printed.
        if (isReceiptKey(key))
            receiptKey_ = key;
        else
            std::fprintf(stderr,
                         "zovavezad-devserver: ZOVAVEZAD_STORE_RECEIPT_KEY must be 32 hexadecimal digits; "
                         "using the build's receipt key\n");
    }
}

// Existence and ownership are settled before the receipt is verified, and verification uses the
// order id and product from the stored order, so a receipt for another product does not fit. The
// result of markOrderPaid, not the paid flag read earlier, separates ACCEPTED from REPEATED, since
// another request may have paid the order in between.
GameProtocol::ReceiptVerdict GameProtocol::judgeReceipt(int64_t userId, const PaidReceipt& paid) {
    std::optional<OrderRow> order = store_.findOrder(paid.OrderId);
    if (!order) return ReceiptVerdict::UNKNOWN_ORDER;
    if (order->userId != userId) return ReceiptVerdict::FOREIGN_ORDER;
    if (!store_receipt::verifyReceipt(receiptKey_, paid.Receipt, std::to_string(order->orderId),
                                      order->productId))
        return ReceiptVerdict::FORGED;
    if (store_.markOrderPaid(order->orderId, paid.Receipt)) return ReceiptVerdict::ACCEPTED;
    // Paid already: the same receipt again (a resend whose answer was lost) is acknowledged, nothing more.
    return ReceiptVerdict::REPEATED;
}

// Returns the decoded credentials whole, without splitting them at a colon, or an empty string for
// anything unusable. The scheme is compared case-sensitively.
std::string GameProtocol::decodeBasicToken(const std::string& authorization) {
    const std::string scheme = "Basic ";
    if (authorization.size() <= scheme.size() || authorization.compare(0, scheme.size(), scheme) != 0)
        return {};
    std::string b64 = authorization.substr(scheme.size());
    while (!b64.empty() && (b64.back() == ' ' || b64.back() == '\r')) b64.pop_back();
    if (b64.empty() || b64.size() % 4 != 0 || b64.size() > 4096) return {};
    std::string out(b64.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(b64.data()), static_cast<int>(b64.size()));
    if (n < 0) return {};
    size_t padding = 0;
    for (size_t i = b64.size(); i > 0 && b64[i - 1] == '='; --i) ++padding;
    // EVP_DecodeBlock writes 3 bytes for every 4 characters and counts padding as zero bytes:
    // "YWI=" gives n = 3 with one '=', so the result is cut to "ab". The min keeps the unsigned
    // subtraction from wrapping when there are more '=' signs than decoded bytes.
    out.resize(static_cast<size_t>(n) - std::min<size_t>(padding, static_cast<size_t>(n)));
    return out;
}

ProtocolAnswer GameProtocol::handle(SERVICE service, const QelSerDes_STL::MessageHeader& header,
                                    CStlVectorReader& reader, const std::string& authorization) {
    ProtocolAnswer answer;
    const std::string& name = header.Name;
    if (!getMessageInfo(name) || getServiceForName(name) != service) {
        answer.status = 404;
        return answer;
    }

    // Sign-on is how a client with a lost or stale token gets a new one, so it needs none. Every other
    // message needs a valid token: one without is refused, so the client keeps it and delivers it after
    // signing on, instead of it being acknowledged and lost.
    std::optional<Account> account;
    // After this block account is empty only for sign-on, whose branch returns before the code
    // that dereferences it. A new message that needs no token must do the same.
    if (name != SODevLogin::kName) {
        const std::string token = decodeBasicToken(authorization);
        if (!token.empty()) account = store_.findAccountByToken(token);
        if (!account) {
            answer.status = 401;
            return answer;
        }
        // Set before decoding, so a 400 or 413 answer still names its account.
        answer.userId = account->userId;
    }

    // On false the status is already set and the caller must return at once, before touching the
    // store. The record count is checked before toJson, so an oversized message is not turned into
    // log text.
    auto decode = [&](auto& record) {
        if (!record.Deserialize(reader)) {
            answer.status = 400;
            return false;
        }
        if (countRecords(record) > kMaxRecordsPerMessage) {
            answer.status = 413;
            return false;
        }
        answer.fieldsJson = toJson(record);
        return true;
    };

    if (name == SODevLogin::kName) {
        DeviceIdInfo info;
        if (!decode(info)) return answer;
        const std::string deviceKey = deviceKeyOf(info);
        if (deviceKey.empty()) {
            // Without a device key every sign-on would make a fresh, empty account.
            answer.status = 400;
            return answer;
        }
        // This is where the plain token is available to send, and it replaces the account's
        // previous one, so a second sign-on for the same key ends the first token's use.
        auto [acct, created] = store_.findOrCreateAccount(deviceKey);
        answer.userId = acct.userId;
        LoginResult result;
        result.AccountState = created ? ACCOUNT_STATE_NEW : ACCOUNT_STATE_EXISTING;
        result.UserId = static_cast<uint32_t>(acct.userId);
        result.Token = acct.token;
        result.Reserved4 = nowMs();
        answer.body = encode(result);
        store_.noteMessageId(acct.userId, header.MsgId);
        return answer;
    }
    if (name == BLGetUser::kName) {
        TimeStamp request;
        if (!decode(request)) return answer;
        // Noted before the account is read again, so the reply covers this request too: with 41
        // stored and MsgId 42, LastMsgId is 42. The copy found by token would still say 41.
        store_.noteMessageId(account->userId, header.MsgId);
        account = store_.findAccount(account->userId);
        UserInfo info;
        info.LastMsgId = account->lastMsgId;
        info.Balance = account->gold;
        for (const LevelRow& row : store_.listLevels(account->userId)) {
            // Filled by position, so the values must follow the member order of PlayResult; the
            // LevelRow built for BLUpdLevel below is the reverse mapping.
            info.Levels.push_back(PlayResult{row.level, row.globalId, row.globalRev, row.startTime,
                                             row.durationMs, row.moves, row.trees, row.score});
        }
        answer.body = encode(info);
        return answer;
    }
    if (name == ACNewOrder::kName) {
        Order order;
        if (!decode(order)) return answer;
        // One pack per order; an order without a product could never be paid.
        if (order.Items.size() != 1 || order.Items[0].ProductId.empty()) {
            answer.status = 400;
            return answer;
        }
        OrderInfo info;
        // The order starts out pending. The id goes back to the client, whose PaidReceipt must
        // name it for judgeReceipt to find the order.
        info.OrderId = store_.createOrder(account->userId, order.Items[0].ProductId, answer.fieldsJson);
        answer.body = encode(info);
    } else if (name == ACPaid::kName) {
        PaidReceipt receipt;
        if (!decode(receipt)) return answer;
        // Every judged receipt is acknowledged, refused ones too: the client's queue would otherwise resend
        // a receipt that can never be accepted for ever. What was decided is in the message log.
        const ReceiptVerdict verdict = judgeReceipt(account->userId, receipt);
        answer.fieldsJson = withMember(answer.fieldsJson, "Verdict", verdictName(verdict));
    } else if (name == BLUpdGold::kName) {
        GoldBalance gold;
        if (!decode(gold)) return answer;
        // The client reports a total, not a change: a Balance of 80 is passed on as 80, whatever
        // was stored.
        store_.setGold(account->userId, gold.Balance);
    } else if (name == BLUpdLevel::kName) {
        PlayResult r;
        if (!decode(r)) return answer;
        store_.saveLevel(account->userId, LevelRow{r.Level, r.GlobalId, r.GlobalRev, r.StartTime,
                                                   r.DurationMs, r.Moves, r.Trees, r.Score});
    } else if (name == BIAppWake::kName || name == BIAppSleep::kName) {
        // From here down the records are only decoded, which checks them and fills fieldsJson for
        // the log; the account's levels, gold and orders stay untouched.
        TimeStamp r;
        if (!decode(r)) return answer;
    } else if (name == BIUiAct::kName) {
        UiAction r;
        if (!decode(r)) return answer;
    } else if (name == BIRptPlay::kName) {
        PlayReport r;
        if (!decode(r)) return answer;
    } else if (name == BIPay::kName) {
        PayStep r;
        if (!decode(r)) return answer;
    } else if (name == BIDelayStats::kName) {
        DelayStats r;
        if (!decode(r)) return answer;
    } else if (name == BIShare::kName) {
        ShareLog r;
        if (!decode(r)) return answer;
    }
    // Reached only after a branch has finished its work, so a message refused with 400 or 413 does
    // not raise the highest id that BLGetUser reports. A refused receipt does get here, since it
    // is acknowledged.
    store_.noteMessageId(account->userId, header.MsgId);
    return answer;
}

}  // namespace devserver
