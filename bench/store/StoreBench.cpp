// The protected store against the same prepared SQLite statements on plain texts: setItem and
// getItem of short texts, with and without an enclosing transaction (argument 1 / 0).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "DBUtils.h"
#include "SecureMapStorageUtils.h"
#include "StoreRecovery.h"
#include "engine/io/FileUtils.h"

namespace {

constexpr int kKeys = 100;

// The directory is made on the first call and the same path is returned afterwards. The trailing
// slash lets callers append a file name directly.
const std::string& benchDir() {
    static std::string dir = [] {
        std::string tmpl = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/zvbench-XXXXXX";
        // mkdtemp writes the chosen name over the X characters, so it needs the string's own
        // writable buffer. On failure it returns null and /tmp is used.
        char* p = mkdtemp(tmpl.data());
        return std::string(p ? p : "/tmp") + "/";
    }();
    return dir;
}

// Built once, so the timed loops index ready strings instead of composing keys.
const std::vector<std::string>& keys() {
    static std::vector<std::string> k = [] {
        std::vector<std::string> out;
        for (int i = 0; i < kKeys; ++i) out.push_back("level" + std::to_string(i + 1) + "_result");
        return out;
    }();
    return k;
}

// Index 0 gives "1000" and 1 gives "1007". runSet passes its running counter, so from index 1286
// ("10002") the texts have five digits.
std::string valueFor(int i) { return std::to_string(1000 + i * 7); }

// The store's three statements on a table of plain texts in a file of its own.
class RawStore {
public:
    // Both statements are compiled once here, so a timed call pays for reset, bind and step but
    // not for parsing SQL. The table has to exist first, because SQLite resolves its name while
    // preparing.
    RawStore() {
        sqlite3_open((benchDir() + "raw.db").c_str(), &db_);
        sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS SecureMapStorage(key TEXT PRIMARY KEY,value TEXT);",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_, "SELECT value FROM SecureMapStorage WHERE key=?;", -1, &select_, nullptr);
        sqlite3_prepare_v2(db_, "REPLACE INTO SecureMapStorage (key, value) VALUES (?,?);", -1, &replace_,
                           nullptr);
    }
    // Statements are finalized before the connection they belong to is closed.
    ~RawStore() {
        sqlite3_finalize(select_);
        sqlite3_finalize(replace_);
        sqlite3_close_v2(db_);
    }
    void setItem(const std::string& key, const std::string& value) {
        // SQLite refuses to bind to a statement that has been stepped and not reset, so the reset
        // comes first.
        int rc = sqlite3_reset(replace_);
        // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the caller's string need
        // not outlive it; the copy is part of the measured cost.
        rc |= sqlite3_bind_text(replace_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        rc |= sqlite3_bind_text(replace_, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        rc |= sqlite3_step(replace_);
        sqlite3_reset(replace_);
        benchmark::DoNotOptimize(rc);
    }
    // A missing key and a NULL value both come back as an empty string.
    std::string getItem(const std::string& key) {
        sqlite3_reset(select_);
        sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        std::string out;
        if (sqlite3_step(select_) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(select_, 0);
            if (t)
                out.assign(reinterpret_cast<const char*>(t),
                           static_cast<size_t>(sqlite3_column_bytes(select_, 0)));
        }
        // The step stopped on a row, so the statement is still active until this reset ends its
        // read. It must follow the copy above, because the column pointer is no longer valid
        // afterwards.
        sqlite3_reset(select_);
        return out;
    }
    void begin() { sqlite3_exec(db_, "BEGIN;", nullptr, nullptr, nullptr); }
    void commit() { sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr); }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* replace_ = nullptr;
};

RawStore& raw() {
    static RawStore r;
    return r;
}

// The writable path is set before the instance is first requested. Code here reaches the protected
// store through this function, which keeps that order.
SecureMapStorageUtils* secure() {
    static SecureMapStorageUtils* s = [] {
        engine::FileUtils::getInstance()->setWritablePath(benchDir());
        return SecureMapStorageUtils::getInstance();
    }();
    return s;
}

// One transaction spans the whole loop when the argument is 1, and begin and commit fall outside
// the timing. With 0, each raw write is a transaction of its own. Keys repeat after 100 writes:
// iteration 250 writes "level51_result" with "2750", replacing an earlier row.
template <class Store>
void runSet(benchmark::State& state, Store& store, void (*begin)(), void (*commit)()) {
    const bool bracketed = state.range(0) != 0;
    if (bracketed) begin();
    int i = 0;
    for (auto _ : state) {
        store.setItem(keys()[i % kKeys], valueFor(i));
        ++i;
    }
    if (bracketed) commit();
    state.SetItemsProcessed(state.iterations());
}

// The rows are written first, before the transaction and the timing, so the lookups in the loop
// have rows to find.
template <class Store>
void runGet(benchmark::State& state, Store& store, void (*begin)(), void (*commit)()) {
    for (int i = 0; i < kKeys; ++i) store.setItem(keys()[i], valueFor(i));
    const bool bracketed = state.range(0) != 0;
    if (bracketed) begin();
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.getItem(keys()[i % kKeys]));
        ++i;
    }
    if (bracketed) commit();
    state.SetItemsProcessed(state.iterations());
}

// Gives the protected store the setItem and getItem shape the templates expect, fetching the
// instance on each call.
struct SecureRef {
    void setItem(const std::string& k, const std::string& v) { secure()->setItem(k, v); }
    std::string getItem(const std::string& k) { return secure()->getItem(k); }
};

void rawBegin() { raw().begin(); }
void rawCommit() { raw().commit(); }
void secureBegin() {
    // Called for its side effect: the writable path must be set before DBUtils is asked to begin.
    secure();
    DBUtils::getInstance()->beginDB();
}
void secureCommit() { DBUtils::getInstance()->commitDB(); }

void BM_SetRaw(benchmark::State& s) { runSet(s, raw(), rawBegin, rawCommit); }
void BM_SetProtected(benchmark::State& s) {
    SecureRef r;
    runSet(s, r, secureBegin, secureCommit);
}
void BM_GetRaw(benchmark::State& s) { runGet(s, raw(), rawBegin, rawCommit); }
void BM_GetProtected(benchmark::State& s) {
    SecureRef r;
    runGet(s, r, secureBegin, secureCommit);
}

BENCHMARK(BM_SetRaw)->Arg(1)->Arg(0);
BENCHMARK(BM_SetProtected)->Arg(1)->Arg(0);
BENCHMARK(BM_GetRaw)->Arg(1)->Arg(0);
BENCHMARK(BM_GetProtected)->Arg(1)->Arg(0);

}  // namespace
// The transform alone, for reading the figures above: a 14-byte key and a 4-byte value.
namespace {
void BM_Seal(benchmark::State& s) {
    // Forces the one-time set-up before the loop, so it is not counted in the first iteration.
    secure();
    int i = 0;
    for (auto _ : s) {
        benchmark::DoNotOptimize(secure()->encrypt(keys()[i % kKeys]));
        ++i;
    }
}
void BM_Open(benchmark::State& s) {
    // Sealed once outside the loop, so only decrypt is timed.
    const std::string sealed = secure()->encrypt("1007");
    for (auto _ : s) benchmark::DoNotOptimize(secure()->decrypt(sealed));
}
BENCHMARK(BM_Seal);
BENCHMARK(BM_Open);
}  // namespace
// The integrity check every start runs before the store opens its file, on a store of n rows of about
// 800 bytes (saved messages), from a few rows to the 20 MB the message queue may keep.
namespace {
void BM_OpenCheck(benchmark::State& s) {
    // Each row count has its own file, for example check20.db, so a small store is not measured on
    // a larger one's rows.
    const std::string path = benchDir() + "check" + std::to_string(s.range(0)) + ".db";
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, SecureMapStorageUtils::CREATE_TABLE, nullptr, nullptr, nullptr);
    // A single transaction spares a commit per row, up to 25000 of them.
    sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
    for (int64_t i = 0; i < s.range(0); ++i) {
        // Joining the SQL as text works because keys and values hold only letters, digits and
        // underscores, with no quote to escape. Row 27 stores 800 times 'b', as 27 % 26 is 1.
        const std::string sql = "REPLACE INTO SecureMapStorage VALUES('key_msg_saved_" + std::to_string(i) +
                                "', '" + std::string(800, static_cast<char>('a' + i % 26)) + "');";
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    // The connection is closed before the loop, so the check meets a committed file that this
    // function no longer holds open.
    sqlite3_close_v2(db);
    for (auto _ : s) benchmark::DoNotOptimize(StoreRecovery::check(path).health);
}
BENCHMARK(BM_OpenCheck)->Arg(20)->Arg(2000)->Arg(25000)->Unit(benchmark::kMillisecond);
}  // namespace
