// A fresh protected store in a temporary writable directory, and a second, raw connection to its file.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "SecureMapStorageUtils.h"
#include "engine/core/Log.h"
#include "support/HeadlessApp.h"

namespace storetest {

/// Keeps every log line written while alive.
class LogCapture {
public:
    LogCapture() {
        engine::setLogSink([this](const std::string& line) { lines_.push_back(line); });
    }
    ~LogCapture() { engine::setLogSink({}); }
    bool has(const std::string& line) const {
        for (const auto& l : lines_)
            if (l == line) return true;
        return false;
    }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

/// A connection of its own to a database file, for looking at what the store wrote.
class RawDb {
public:
    explicit RawDb(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
    ~RawDb() { sqlite3_close_v2(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    /// All rows of the first column of a query, as texts (null as "<null>").
    std::vector<std::string> column(const std::string& sql) const {
        std::vector<std::string> out;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return {"<error>"};
        while (sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            out.push_back(t ? reinterpret_cast<const char*>(t) : "<null>");
        }
        sqlite3_finalize(st);
        return out;
    }
    bool exec(const std::string& sql) const {
        return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    sqlite3* get() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

/// The store opened on a temporary writable directory and closed again afterwards.
class StoreTest : public zvtest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        SecureMapStorageUtils::destroyInstance();
    }
    void TearDown() override {
        SecureMapStorageUtils::destroyInstance();
        HeadlessTest::TearDown();
    }
    SecureMapStorageUtils* store() { return SecureMapStorageUtils::getInstance(); }
    std::string dbPath() const { return dataDir() + "data.db"; }
};

}  // namespace storetest
