// The devserver's state in SQLite: accounts, level results, orders, every message received and every
// install report. One connection behind one mutex; every call is short.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

/// One account as the server holds it.
struct Account {
    int64_t userId = 0;
    std::string deviceKey;
    std::string token;  ///< only right after sign-on; the store keeps a digest
    uint32_t gold = 0;
    uint64_t lastMsgId = 0;
};

/// One stored level result.
struct LevelRow {
    int32_t level = 0;
    uint64_t globalId = 0, globalRev = 0;
    int64_t startTime = 0, durationMs = 0;
    uint16_t moves = 0;
    uint8_t trees = 0;
    uint16_t score = 0;
};

/// One payment order.
struct OrderRow {
    uint64_t orderId = 0;
    int64_t userId = 0;
    std::string productId;
    bool paid = false;
    std::string receipt;  ///< the receipt it was paid with
};

/// One message as received, with the status the server answered.
struct MessageRow {
    int64_t seq = 0;
    std::string service;
    std::string name;
    uint64_t msgId = 0;
    int64_t userId = 0;
    int status = -1;  ///< -1 while the answer is still being prepared, 0 when the connection was dropped
    bool duplicate = false;
    int64_t receivedMs = 0;
    std::string fieldsJson;
    size_t size = 0;
};

/// SQLite-backed state; thread-safe.
class DevStore {
public:
    /// Opens (creating when needed) the database file; false with a message on failure.
    bool open(const std::string& path, std::string& error);
    ~DevStore();

    /// The account registered for a device key, or a new one (second = true when created), with a fresh
    /// token that replaces the account's previous one.
    std::pair<Account, bool> findOrCreateAccount(const std::string& deviceKey);
    std::optional<Account> findAccountByToken(const std::string& token);
    std::optional<Account> findAccount(int64_t userId);
    std::vector<Account> listAccounts();
    void setGold(int64_t userId, uint32_t gold);
    /// Raises the account's highest message id to msgId when it is higher.
    void noteMessageId(int64_t userId, uint64_t msgId);
    /// Keeps the better of the stored and the new result (more trees, then higher score).
    void saveLevel(int64_t userId, const LevelRow& row);
    std::vector<LevelRow> listLevels(int64_t userId);
    /// A new pending order of an account for one product.
    uint64_t createOrder(int64_t userId, const std::string& productId, const std::string& productsJson);
    /// An order as it is kept, or nothing for an unknown id.
    std::optional<OrderRow> findOrder(uint64_t orderId);
    /// Marks a pending order paid with its receipt; false when it was paid already (nothing changes).
    bool markOrderPaid(uint64_t orderId, const std::string& receipt);

    /// Records a message on arrival; returns its sequence number.
    int64_t recordMessage(const std::string& service, const std::string& name, uint64_t msgId,
                          const std::vector<unsigned char>& body);
    /// Completes a record with what was decided; a 200 for the same account, name, id and body as an
    /// earlier 200 is marked as a duplicate.
    void finishMessage(int64_t seq, int64_t userId, int status, const std::string& fieldsJson);
    /// Messages with a sequence number above `after`, optionally of one name.
    std::vector<MessageRow> listMessages(int64_t after, const std::string& name);

    void recordInstall(const std::string& ukey, const std::string& uid, const std::string& mode);
    /// (ukey, uid, mode) of every install report.
    std::vector<std::vector<std::string>> listInstalls();

    /// Forgets everything.
    void clear();

private:
    bool exec(const char* sql);
    sqlite3* db_ = nullptr;
    std::mutex mutex_;
};

}  // namespace devserver
