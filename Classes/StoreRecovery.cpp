/*
 * Checks an SQLite file before it is opened for use and, when it is damaged, salvages its rows
 * into a new database. recoverIfDamaged drives the work: check gives the verdict, the damaged file
 * is moved aside, and carryRows copies from it into a fresh file or, failing that, into memory.
 * The copy walks the table by rowid; when a read fails, findReadableStart probes for a later rowid
 * and the walk resumes there. Only a damage verdict leads to moving anything; a file that merely
 * could not be checked stays where it is.
 */
#include "StoreRecovery.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <vector>

#include "SecureMapStorageUtils.h"
#include "engine/core/Log.h"
#include "engine/io/DamagedFile.h"

namespace {

constexpr char kTableExists[] = "SELECT 1 FROM sqlite_master WHERE type='table' AND name='SecureMapStorage';";
// NOT INDEXED keeps the read off the key index, which may be the broken part. The strict lower
// bound lets the walk restart after any rowid, and the order makes the earliest row of a repeated
// key arrive first.
constexpr char kReadRows[] =
    "SELECT rowid, key, value FROM SecureMapStorage NOT INDEXED WHERE rowid > ?1 ORDER BY rowid;";
// The old rowid is not copied, and OR IGNORE turns a repeated key into a skipped row instead of an
// error.
constexpr char kCarryRow[] = "INSERT OR IGNORE INTO SecureMapStorage (key, value) VALUES (?1, ?2);";
// A file damaged all over is given up after this many unreadable regions.
constexpr int kMaxRegions = 1000;

bool isDamageCode(int rc) {
    // Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779,
    // and 779 & 0xff gives 11, SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

sqlite3* openReadOnly(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, so it must be closed here
        // too; closing null does nothing.
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

// Runs a statement and collects the first column of its rows; the result code is the last step's.
int collect(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(st, 0);
            rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The first line of a check's report that says what is wrong (its rows may hold several lines, the
// first naming only the database).
std::string firstComplaint(const std::vector<std::string>& rows) {
    for (const std::string& row : rows) {
        size_t start = 0;
        while (start < row.size()) {
            size_t end = row.find('\n', start);
            if (end == std::string::npos) end = row.size();
            const std::string line = row.substr(start, end - start);
            // For "*** in database main ***" followed by "Page 3: ..." the first line is skipped
            // and the second returned.
            if (!line.empty() && line.rfind("***", 0) != 0) return line;
            start = end + 1;
        }
    }
    return "no answer";
}

// One pragma's verdict: "ok", or the damage it reports, or an error that is not about damage.
StoreRecovery::Check judge(sqlite3* db, const char* pragma) {
    std::vector<std::string> rows;
    const int rc = collect(db, pragma, rows);
    if (rc != SQLITE_OK) {
        if (isDamageCode(rc)) return {StoreRecovery::Health::DAMAGED, sqlite3_errmsg(db)};
        return {StoreRecovery::Health::UNCHECKED, sqlite3_errmsg(db)};
    }
    // A passing check answers with exactly one row, "ok"; anything else, even no rows at all,
    // counts as damage.
    if (rows.size() == 1 && rows[0] == "ok") return {StoreRecovery::Health::SOUND, {}};
    return {StoreRecovery::Health::DAMAGED, firstComplaint(rows)};
}

// Starts the row reader just after `after`; true when that start can be read (a row or the end).
bool canStartAfter(sqlite3_stmt* read, int64_t after) {
    // The statement must be reset before it can be bound again. The reset's result is ignored
    // because it only repeats the error of the previous step.
    sqlite3_reset(read);
    sqlite3_bind_int64(read, 1, after);
    const int rc = sqlite3_step(read);
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

// The smallest start past `failed` from which reading works again, found by doubling the step and then
// halving it back; false when nothing past it can be read.
bool findReadableStart(sqlite3_stmt* read, int64_t failed, int64_t& start) {
    // `lo` is a start known to fail and `hi` the one being tried. With failed = 10 and starts
    // readable from 15 on, the probes 11, 12 and 14 fail and 18 works; halving then tries 16 and
    // 15, which both work, and stops with lo = 14 and hi = 15.
    int64_t lo = failed, hi = failed;
    bool found = false;
    for (uint64_t step = 1; !found; step *= 2) {
        const uint64_t room = static_cast<uint64_t>(INT64_MAX) - static_cast<uint64_t>(failed);
        hi = step >= room ? INT64_MAX : failed + static_cast<int64_t>(step);
        found = canStartAfter(read, hi);
        if (!found) {
            if (hi == INT64_MAX) return false;
            lo = hi;
        }
    }
    while (static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo) > 1) {
        const int64_t mid =
            lo + static_cast<int64_t>((static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo)) / 2);
        (canStartAfter(read, mid) ? hi : lo) = mid;
    }
    start = hi;
    return true;
}

}  // namespace

StoreRecovery::Check StoreRecovery::check(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {Health::MISSING, {}};
    if (!S_ISREG(st.st_mode)) return {Health::UNCHECKED, "it is not a file"};
    sqlite3* db = openReadOnly(path);
    if (!db) return {Health::UNCHECKED, "it cannot be opened for reading"};
    Check verdict = judge(db, "PRAGMA quick_check;");
    // The second check runs only after the first passes, and only if the table exists; a database
    // without it stays SOUND.
    if (verdict.health == Health::SOUND) {
        std::vector<std::string> table;
        const int rc = collect(db, kTableExists, table);
        if (rc != SQLITE_OK)
            verdict = {isDamageCode(rc) ? Health::DAMAGED : Health::UNCHECKED, sqlite3_errmsg(db)};
        else if (!table.empty())
            verdict = judge(db, "PRAGMA integrity_check(SecureMapStorage);");
    }
    sqlite3_close_v2(db);
    return verdict;
}

StoreRecovery::Carried StoreRecovery::carryRows(sqlite3* from, sqlite3* to) {
    Carried carried;
    if (!to || sqlite3_exec(to, SecureMapStorageUtils::CREATE_TABLE, nullptr, nullptr, nullptr) != SQLITE_OK)
        return carried;
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* write = nullptr;
    if (!from || sqlite3_prepare_v2(from, kReadRows, -1, &read, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(to, kCarryRow, -1, &write, nullptr) != SQLITE_OK) {
        sqlite3_finalize(read);
        sqlite3_finalize(write);
        return carried;
    }
    // One transaction around all inserts spares a commit for each row.
    sqlite3_exec(to, "BEGIN;", nullptr, nullptr, nullptr);
    int64_t after = INT64_MIN;
    while (true) {
        sqlite3_reset(read);
        sqlite3_bind_int64(read, 1, after);
        int rc;
        while ((rc = sqlite3_step(read)) == SQLITE_ROW) {
            // Recorded before the row is examined, so skipped rows also move the position on and a
            // later read error resumes past them.
            after = sqlite3_column_int64(read, 0);
            if (sqlite3_column_type(read, 1) != SQLITE_TEXT) continue;  // a key cannot be anything else
            sqlite3_reset(write);
            // Binding the column value directly keeps its stored type, so blobs and numbers are
            // not turned into text.
            sqlite3_bind_value(write, 1, sqlite3_column_value(read, 1));
            sqlite3_bind_value(write, 2, sqlite3_column_value(read, 2));
            if (sqlite3_step(write) != SQLITE_DONE) continue;
            // An insert dropped by OR IGNORE reports 0 changes, which is how a duplicate is told
            // from a carried row.
            ++(sqlite3_changes(to) > 0 ? carried.rows : carried.duplicates);
        }
        // Reaching the end stops before the counter is touched, so an undamaged table reports 0
        // regions; any other code counts as one region.
        if (rc == SQLITE_DONE || ++carried.unreadableRegions > kMaxRegions) break;
        if (!findReadableStart(read, after, after)) break;
    }
    // Giving up early also ends here, so the rows carried so far are kept.
    sqlite3_exec(to, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    return carried;
}

sqlite3* StoreRecovery::recoverIfDamaged(const std::string& path) {
    const Check found = check(path);
    if (found.health == Health::UNCHECKED)
        engine::log("<DBUtils | %s could not be checked (%s)", path.c_str(), found.detail.c_str());
    if (found.health != Health::DAMAGED) return nullptr;

    // The damaged file is only ever read from here on.
    const std::string aside = engine::moveDamagedFileAside(path, {"-wal", "-shm"});
    // An empty `aside` means the file was not moved, so it is read in place and `path` cannot take
    // the fresh store.
    sqlite3* from = openReadOnly(aside.empty() ? path : aside);
    bool inMemory = aside.empty();
    sqlite3* to = nullptr;
    if (!inMemory &&
        (sqlite3_open(path.c_str(), &to) != SQLITE_OK ||
         sqlite3_exec(to, SecureMapStorageUtils::CREATE_TABLE, nullptr, nullptr, nullptr) != SQLITE_OK)) {
        sqlite3_close_v2(to);
        to = nullptr;
        inMemory = true;
    }
    if (inMemory && sqlite3_open(":memory:", &to) != SQLITE_OK) {
        sqlite3_close_v2(to);
        to = nullptr;
    }
    // Both connections must still be open here, and the source is closed only once the copy is
    // done.
    const Carried carried = carryRows(from, to);
    sqlite3_close_v2(from);
    if (inMemory) {
        engine::log(
            "<DBUtils | %s is damaged (%s) and no fresh store can be made beside it%s%s: this session uses "
            "the %lld rows that "
            "could still be read (%lld repeated keys dropped, %d unreadable regions skipped) and saves "
            "nothing",
            path.c_str(), found.detail.c_str(), aside.empty() ? "" : "; it is kept as ", aside.c_str(),
            static_cast<long long>(carried.rows), static_cast<long long>(carried.duplicates),
            carried.unreadableRegions);
        // The caller receives this connection open: closing it would discard the in-memory rows.
        return to;
    }
    // The fresh store is closed because the caller opens `path` itself after a null result.
    sqlite3_close_v2(to);
    engine::log(
        "<DBUtils | %s was damaged (%s): kept it as %s and carried the %lld rows that could still be read "
        "into a fresh store (%lld repeated keys dropped, %d unreadable regions skipped)",
        path.c_str(), found.detail.c_str(), aside.c_str(), static_cast<long long>(carried.rows),
        static_cast<long long>(carried.duplicates), carried.unreadableRegions);
    return nullptr;
}
