#include "DBUtils.h"

#include <sqlite3.h>

#include <new>
#include <string>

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
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
        report("Error initializing DB");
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
