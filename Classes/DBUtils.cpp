#include "DBUtils.h"

#include <sqlite3.h>

#include <new>
#include <string>

#include "StoreRecovery.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"

namespace {
DBUtils* s_instance = nullptr;

void report(const char* message) { engine::log("<DBUtils | %s", message); }
}  // namespace

DBUtils* DBUtils::getInstance() {
    if (!s_instance) {
        s_instance = new (std::nothrow) DBUtils();
        if (!s_instance) {
            report("Fatal error: DBUtils::_instance is null");
            return nullptr;
        }
        s_instance->open();
    }
    return s_instance;
}

void DBUtils::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

void DBUtils::open() {
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + "data.db";
    // A damaged file is never written to: its readable rows go into a fresh file first (or, when none
    // can be made, into memory for this session).
    if (sqlite3* sessionOnly = StoreRecovery::recoverIfDamaged(path)) {
        db_ = sessionOnly;
        return;
    }
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
        report("Error initializing DB");
        engine::log("<DBUtils | %s cannot be opened (%s): progress will not be saved", path.c_str(),
                    db_ ? sqlite3_errmsg(db_) : "out of memory");
        return;
    }
    // Commits go to a write-ahead log that is flushed to the disk at checkpoints, not at every commit:
    // a crash of the game loses nothing and the file stays consistent; only a power cut can drop the
    // last commits. Starting the game or moving a card then never waits for the disk.
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
}

void DBUtils::beginDB() {
    if (db_) sqlite3_exec(db_, "BEGIN;", nullptr, nullptr, nullptr);
}

void DBUtils::commitDB() {
    if (db_) sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr);
}

DBUtils::~DBUtils() {
    if (db_) sqlite3_close_v2(db_);
}
