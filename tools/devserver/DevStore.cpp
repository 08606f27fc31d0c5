/*
 * Keeps accounts, levels, orders, messages and installs in one SQLite database. After open, each
 * public method takes mutex_, runs its statements through Stmt and returns copies, so no row or
 * statement outlives the lock. The lock also keeps an insert together with the row id or change
 * count read after it, since SQLite holds those per connection. It is not recursive, so a public
 * method must not call another while holding it. A message is written in two steps: recordMessage
 * creates the row and finishMessage fills in the result.
 */
#include "DevStore.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <chrono>
#include <cstdio>

namespace devserver {

namespace {

int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

/// A prepared statement that finalizes itself.
class Stmt {
public:
    // A statement that cannot be prepared leaves stmt_ null; step then reports no row, and
    // finalizing null does nothing.
    Stmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Stmt() { sqlite3_finalize(stmt_); }
    // Parameters are numbered from 1, but the columns read below from 0.
    Stmt& bind(int i, int64_t v) {
        sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    Stmt& bind(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary such as the result of
        // tokenHash may be bound. The explicit length keeps NUL characters inside the text.
        sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt& bindBlob(int i, const std::vector<unsigned char>& v) {
        // A null pointer would store NULL instead of an empty blob. The body comparison in
        // finishMessage would then never match, as NULL equals nothing in SQL.
        sqlite3_bind_blob(stmt_, i, v.empty() ? "" : static_cast<const void*>(v.data()),
                          static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // True only when a row is ready to read. An INSERT or UPDATE runs to its end in this one call
    // and gives false, so callers ignore the result there.
    bool step() { return stmt_ && sqlite3_step(stmt_) == SQLITE_ROW; }
    int64_t i64(int col) { return sqlite3_column_int64(stmt_, col); }
    std::string text(int col) {
        // The text must be fetched before its length, because fetching may convert the value and
        // change the byte count. NULL becomes an empty string.
        const auto* p = sqlite3_column_text(stmt_, col);
        return p ? std::string(reinterpret_cast<const char*>(p), sqlite3_column_bytes(stmt_, col))
                 : std::string();
    }
    size_t bytes(int col) { return static_cast<size_t>(sqlite3_column_bytes(stmt_, col)); }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

std::string randomToken() {
    unsigned char raw[16];
    if (RAND_bytes(raw, sizeof raw) != 1) {
        // Never expected; a clock-derived token still keeps accounts apart on a dev machine.
        int64_t t = nowMs();
        for (size_t i = 0; i < sizeof raw; ++i) raw[i] = static_cast<unsigned char>(t >> ((i % 8) * 8)) ^ i;
    }
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char c : raw) {
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

/// Tokens are kept only as their SHA-256, so the database never holds a usable secret.
std::string tokenHash(const std::string& token) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The hash has no salt, so the same token gives the same text each time and findAccountByToken
    // can look it up by equality.
    EVP_Digest(token.data(), token.size(), digest, &length, EVP_sha256(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

/// An account row (user_id, device_key, gold, last_msg_id); the token is not readable from the store.
Account readAccount(Stmt& s) {
    // The select lists of the account queries must keep this column order. The token stays empty
    // here; only findOrCreateAccount fills it in.
    Account a;
    a.userId = s.i64(0);
    a.deviceKey = s.text(1);
    a.gold = static_cast<uint32_t>(s.i64(2));
    // SQLite integers are signed, so ids are cast on the way in and back here, which restores the
    // same 64 bits.
    a.lastMsgId = static_cast<uint64_t>(s.i64(3));
    return a;
}

}  // namespace

bool DevStore::open(const std::string& path, std::string& error) {
    if (sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually supplies a handle even when opening fails; the message is read from it
        // and the destructor closes it. It is null only when memory ran out.
        error = db_ ? sqlite3_errmsg(db_) : "out of memory";
        return false;
    }
    // Waits up to two seconds for a lock held by another connection before giving up.
    sqlite3_busy_timeout(db_, 2000);
    // Each statement leaves existing tables and rows alone, so an old data folder keeps its
    // content. The sqlite_sequence row is added only while orders has none, which makes the first
    // order number 100001.
    const char* schema =
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE IF NOT EXISTS accounts(user_id INTEGER PRIMARY KEY AUTOINCREMENT, device_key TEXT,"
        " token_hash TEXT UNIQUE, gold INTEGER NOT NULL DEFAULT 0, last_msg_id INTEGER NOT NULL DEFAULT 0,"
        " created_ms INTEGER);"
        "CREATE INDEX IF NOT EXISTS accounts_device ON accounts(device_key);"
        "CREATE TABLE IF NOT EXISTS levels(user_id INTEGER, level INTEGER, global_id INTEGER, global_rev "
        "INTEGER,"
        " start_time INTEGER, duration_ms INTEGER, moves INTEGER, trees INTEGER, score INTEGER,"
        " PRIMARY KEY(user_id, level));"
        "CREATE TABLE IF NOT EXISTS orders(order_id INTEGER PRIMARY KEY AUTOINCREMENT, user_id INTEGER,"
        " products TEXT, paid INTEGER NOT NULL DEFAULT 0, created_ms INTEGER);"
        "INSERT OR IGNORE INTO sqlite_sequence(name, seq) SELECT 'orders', 100000"
        " WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name='orders');"
        "CREATE TABLE IF NOT EXISTS messages(seq INTEGER PRIMARY KEY AUTOINCREMENT, service TEXT, name TEXT,"
        " msg_id INTEGER, user_id INTEGER NOT NULL DEFAULT 0, status INTEGER NOT NULL DEFAULT -1,"
        " duplicate INTEGER NOT NULL DEFAULT 0, received_ms INTEGER, fields TEXT, body BLOB);"
        "CREATE TABLE IF NOT EXISTS installs(seq INTEGER PRIMARY KEY AUTOINCREMENT, ukey TEXT, uid TEXT,"
        " mode TEXT, received_ms INTEGER);";
    if (!exec(schema)) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    // Orders of an older data folder lack the product and receipt columns; adding them twice fails harmlessly.
    exec("ALTER TABLE orders ADD COLUMN product TEXT;");
    // A new database gets these columns here too, since the CREATE above does not name them, and
    // the order methods need them.
    exec("ALTER TABLE orders ADD COLUMN receipt TEXT;");
    exec("ALTER TABLE orders ADD COLUMN paid_ms INTEGER;");
    return true;
}

DevStore::~DevStore() {
    if (db_) sqlite3_close_v2(db_);
}

// Takes no lock itself, so clear can call it while holding mutex_. It stops at the first statement
// that fails.
bool DevStore::exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::pair<Account, bool> DevStore::findOrCreateAccount(const std::string& deviceKey) {
    // Held from the search to the insert, so two sign-ons with the same new device key cannot both
    // create an account.
    std::lock_guard<std::mutex> lock(mutex_);
    // An empty key identifies no device, so each such sign-on gets a new account.
    if (!deviceKey.empty()) {
        Stmt s(db_,
               "SELECT user_id, device_key, gold, last_msg_id FROM accounts WHERE device_key=?"
               " ORDER BY user_id LIMIT 1;");
        s.bind(1, deviceKey);
        if (s.step()) {
            // Every sign-on hands out a new token; the one given before stops working.
            Account a = readAccount(s);
            a.token = randomToken();
            Stmt up(db_, "UPDATE accounts SET token_hash=? WHERE user_id=?;");
            // Only the hash is stored; the returned account is the one place the caller can get
            // the token from.
            up.bind(1, tokenHash(a.token)).bind(2, a.userId);
            up.step();
            return {a, false};
        }
    }
    Account a;
    a.deviceKey = deviceKey;
    a.token = randomToken();
    Stmt ins(db_, "INSERT INTO accounts(device_key, token_hash, created_ms) VALUES(?,?,?);");
    ins.bind(1, deviceKey).bind(2, tokenHash(a.token)).bind(3, nowMs());
    ins.step();
    // Still under the lock, so this is the id of the row just inserted.
    a.userId = sqlite3_last_insert_rowid(db_);
    return {a, true};
}

std::optional<Account> DevStore::findAccountByToken(const std::string& token) {
    std::lock_guard<std::mutex> lock(mutex_);
    Stmt s(db_, "SELECT user_id, device_key, gold, last_msg_id FROM accounts WHERE token_hash=?;");
    // A token replaced by a later sign-on no longer matches, because its hash was overwritten.
    s.bind(1, tokenHash(token));
    if (s.step()) return readAccount(s);
    return std::nullopt;
}

std::optional<Account> DevStore::findAccount(int64_t userId) {
    std::lock_guard<std::mutex> lock(mutex_);
    Stmt s(db_, "SELECT user_id, device_key, gold, last_msg_id FROM accounts WHERE user_id=?;");
    s.bind(1, userId);
    if (s.step()) return readAccount(s);
    return std::nullopt;
}

std::vector<Account> DevStore::listAccounts() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Account> out;
    Stmt s(db_, "SELECT user_id, device_key, gold, last_msg_id FROM accounts ORDER BY user_id;");
    while (s.step()) out.push_back(readAccount(s));
    return out;
}

void DevStore::setGold(int64_t userId, uint32_t gold) {
    std::lock_guard<std::mutex> lock(mutex_);
    Stmt s(db_, "UPDATE accounts SET gold=? WHERE user_id=?;");
    s.bind(1, static_cast<int64_t>(gold)).bind(2, userId);
    s.step();
}

void DevStore::noteMessageId(int64_t userId, uint64_t msgId) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The last condition lets the number only rise: with 7 stored, a late 5 changes nothing and 9
    // becomes the new value.
    Stmt s(db_, "UPDATE accounts SET last_msg_id=? WHERE user_id=? AND last_msg_id<?;");
    s.bind(1, static_cast<int64_t>(msgId)).bind(2, userId).bind(3, static_cast<int64_t>(msgId));
    s.step();
}

void DevStore::saveLevel(int64_t userId, const LevelRow& r) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Keeps the best result per user and level, judged by trees and then by score. With 2 trees
    // and score 50 stored, 2 and 60 replaces it, 3 and 10 does too, but 1 and 90 does not; an
    // equal result keeps the old row. All columns change together, so the moves and times belong
    // to the same play as the score.
    Stmt s(
        db_,
        "INSERT INTO levels(user_id, level, global_id, global_rev, start_time, duration_ms, moves, trees, "
        "score)"
        " VALUES(?,?,?,?,?,?,?,?,?) ON CONFLICT(user_id, level) DO UPDATE SET"
        " global_id=excluded.global_id, global_rev=excluded.global_rev, start_time=excluded.start_time,"
        " duration_ms=excluded.duration_ms, moves=excluded.moves, trees=excluded.trees, score=excluded.score"
        " WHERE excluded.trees > levels.trees OR (excluded.trees = levels.trees AND excluded.score > "
        "levels.score);");
    s.bind(1, userId).bind(2, r.level).bind(3, static_cast<int64_t>(r.globalId));
    s.bind(4, static_cast<int64_t>(r.globalRev)).bind(5, r.startTime).bind(6, r.durationMs);
    s.bind(7, r.moves).bind(8, r.trees).bind(9, r.score);
    s.step();
}

std::vector<LevelRow> DevStore::listLevels(int64_t userId) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<LevelRow> out;
    Stmt s(db_,
           "SELECT level, global_id, global_rev, start_time, duration_ms, moves, trees, score FROM levels"
           " WHERE user_id=? ORDER BY level;");
    s.bind(1, userId);
    while (s.step()) {
        LevelRow r;
        r.level = static_cast<int32_t>(s.i64(0));
        r.globalId = static_cast<uint64_t>(s.i64(1));
        r.globalRev = static_cast<uint64_t>(s.i64(2));
        r.startTime = s.i64(3);
        r.durationMs = s.i64(4);
        r.moves = static_cast<uint16_t>(s.i64(5));
        r.trees = static_cast<uint8_t>(s.i64(6));
        r.score = static_cast<uint16_t>(s.i64(7));
        out.push_back(r);
    }
    return out;
}

uint64_t DevStore::createOrder(int64_t userId, const std::string& productId,
                               const std::string& productsJson) {
    std::lock_guard<std::mutex> lock(mutex_);
    Stmt s(db_, "INSERT INTO orders(user_id, product, products, created_ms) VALUES(?,?,?,?);");
    s.bind(1, userId).bind(2, productId).bind(3, productsJson).bind(4, nowMs());
    s.step();
    // The row id is the order number that findOrder and markOrderPaid expect.
    return static_cast<uint64_t>(sqlite3_last_insert_rowid(db_));
}

std::optional<OrderRow> DevStore::findOrder(uint64_t orderId) {
    std::lock_guard<std::mutex> lock(mutex_);
    Stmt s(db_, "SELECT order_id, user_id, product, paid, receipt FROM orders WHERE order_id=?;");
    s.bind(1, static_cast<int64_t>(orderId));
    if (!s.step()) return std::nullopt;
    OrderRow row;
    row.orderId = static_cast<uint64_t>(s.i64(0));
    row.userId = s.i64(1);
    row.productId = s.text(2);
    row.paid = s.i64(3) != 0;
    // Empty until markOrderPaid has stored one, since the column is NULL before that.
    row.receipt = s.text(4);
    return row;
}

bool DevStore::markOrderPaid(uint64_t orderId, const std::string& receipt) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only a pending order changes, so two receipts arriving at once cannot both be accepted.
    Stmt s(db_, "UPDATE orders SET paid=1, receipt=?, paid_ms=? WHERE order_id=? AND paid=0;");
    s.bind(1, receipt).bind(2, nowMs()).bind(3, static_cast<int64_t>(orderId));
    s.step();
    // Zero rows changed means the order is unknown or already paid. The count must be read under
    // the same lock, before another statement replaces it.
    return sqlite3_changes(db_) == 1;
}

int64_t DevStore::recordMessage(const std::string& service, const std::string& name, uint64_t msgId,
                                const std::vector<unsigned char>& body) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The columns not named keep their defaults until finishMessage: user 0, status -1, not a
    // duplicate, no fields.
    Stmt s(db_, "INSERT INTO messages(service, name, msg_id, received_ms, body) VALUES(?,?,?,?,?);");
    s.bind(1, service).bind(2, name).bind(3, static_cast<int64_t>(msgId)).bind(4, nowMs()).bindBlob(5, body);
    s.step();
    return sqlite3_last_insert_rowid(db_);
}

void DevStore::finishMessage(int64_t seq, int64_t userId, int status, const std::string& fieldsJson) {
    std::lock_guard<std::mutex> lock(mutex_);
    bool duplicate = false;
    // Only a successful answer can be a duplicate: if seq 4 got 500 and the same bytes succeed as
    // seq 5, that is the first success, and a further copy as seq 6 is marked.
    if (status == 200) {
        // Here n is this message and m an earlier one that succeeded with the same name, id and
        // body. The user is compared with the argument, because this row's own user_id is still 0
        // until the update below.
        Stmt d(db_,
               "SELECT 1 FROM messages AS m, messages AS n WHERE n.seq=? AND m.seq<n.seq AND m.status=200"
               " AND m.user_id=? AND m.name=n.name AND m.msg_id=n.msg_id AND m.body=n.body LIMIT 1;");
        d.bind(1, seq).bind(2, userId);
        duplicate = d.step();
    }
    Stmt s(db_, "UPDATE messages SET user_id=?, status=?, duplicate=?, fields=? WHERE seq=?;");
    s.bind(1, userId).bind(2, status).bind(3, duplicate ? 1 : 0).bind(4, fieldsJson).bind(5, seq);
    s.step();
}

std::vector<MessageRow> DevStore::listMessages(int64_t after, const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<MessageRow> out;
    // An empty name switches the filter off, which is why the name is bound twice. length(body)
    // gives the size without loading the body.
    Stmt s(db_,
           "SELECT seq, service, name, msg_id, user_id, status, duplicate, received_ms, fields, length(body)"
           " FROM messages WHERE seq>? AND (?='' OR name=?) ORDER BY seq;");
    s.bind(1, after).bind(2, name).bind(3, name);
    while (s.step()) {
        MessageRow r;
        r.seq = s.i64(0);
        r.service = s.text(1);
        r.name = s.text(2);
        r.msgId = static_cast<uint64_t>(s.i64(3));
        r.userId = s.i64(4);
        r.status = static_cast<int>(s.i64(5));
        r.duplicate = s.i64(6) != 0;
        r.receivedMs = s.i64(7);
        // Empty for a message that is not finished yet.
        r.fieldsJson = s.text(8);
        r.size = static_cast<size_t>(s.i64(9));
        out.push_back(r);
    }
    return out;
}

void DevStore::recordInstall(const std::string& ukey, const std::string& uid, const std::string& mode) {
    std::lock_guard<std::mutex> lock(mutex_);
    // No column is unique, so a repeated install adds another row, and the list shows each in
    // order of arrival.
    Stmt s(db_, "INSERT INTO installs(ukey, uid, mode, received_ms) VALUES(?,?,?,?);");
    s.bind(1, ukey).bind(2, uid).bind(3, mode).bind(4, nowMs());
    s.step();
}

std::vector<std::vector<std::string>> DevStore::listInstalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::vector<std::string>> out;
    Stmt s(db_, "SELECT ukey, uid, mode FROM installs ORDER BY seq;");
    while (s.step()) out.push_back({s.text(0), s.text(1), s.text(2)});
    return out;
}

void DevStore::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The tables and SQLite's counters stay, so new user, order and message numbers carry on from
    // the old ones and none is used again. A message recorded before the clear and finished after
    // it finds no row to update.
    exec(
        "DELETE FROM accounts; DELETE FROM levels; DELETE FROM orders; DELETE FROM messages;"
        " DELETE FROM installs;");
}

}  // namespace devserver
