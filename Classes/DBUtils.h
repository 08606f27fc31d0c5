/// Owner of the game's SQLite connection to "data.db" in the writable directory, with transaction brackets.
#pragma once

struct sqlite3;

/// Process-wide database connection; main thread only.
class DBUtils {
public:
    /// The instance, opening the database on the first call; null only when it cannot be allocated.
    static DBUtils* getInstance();
    /// Closes the connection and drops the instance, so the next getInstance opens the file again
    /// (tests use it as a restart; the store must be dropped first, see SecureMapStorageUtils).
    static void destroyInstance();

    /// Starts a transaction ("BEGIN;"); the result is ignored.
    void beginDB();
    /// Ends it ("COMMIT;"); the result is ignored.
    void commitDB();
    /// The open connection, or null when opening failed outright.
    sqlite3* getDB() const { return db_; }

    ~DBUtils();

private:
    DBUtils() = default;
    void open();

    sqlite3* db_ = nullptr;
};
