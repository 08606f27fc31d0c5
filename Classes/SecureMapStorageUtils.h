/// The protected key-value store: one SQLite table whose keys and values are XXTEA-enciphered and
/// base64-encoded, so stored progress cannot be read or edited as plain text.
#pragma once

#include <string>
#include <string_view>

struct sqlite3_stmt;

/// Process-wide string-to-string map over DBUtils; every read goes to the database. Main thread only.
class SecureMapStorageUtils {
public:
    /// The store's one table, made at first use.
    static constexpr char CREATE_TABLE[] =
        "CREATE TABLE IF NOT EXISTS SecureMapStorage(key TEXT PRIMARY KEY,value TEXT);";

    /// The instance, creating the table and preparing its statements on the first call.
    static SecureMapStorageUtils* getInstance();
    /// Finalizes the statements, drops the instance and closes the database (a restart, for tests).
    static void destroyInstance();
    /// Replaces the protection key (default: the build's store key); only its first 16 bytes count.
    /// Set it before first use: rows written under another key no longer decode.
    static void setKey(const std::string& keyText);

    /// Inserts or replaces the row of key.
    void setItem(const std::string& key, const std::string& value);
    /// The stored value, or empty when there is no row (or the store is not usable).
    std::string getItem(const std::string& key);
    /// Deletes the row of key; nothing happens when there is none.
    void removeItem(const std::string& key);

    /// The protected form of a text (empty stays empty).
    std::string encrypt(const std::string& text) const;
    /// The plain text of a protected form; a text that does not decode comes back unchanged.
    std::string decrypt(const std::string& text) const;

    /// True when the table exists and all statements were prepared.
    bool isReady() const { return ready_; }

    ~SecureMapStorageUtils();

private:
    SecureMapStorageUtils() = default;
    void prepare();
    bool checkUsable(const std::string& key, const char* operation, int line) const;
    const std::string& protectKey(const std::string& key) const;
    // Into reused buffers, so an operation on short texts allocates nothing of its own.
    void seal(std::string_view text, std::string& out) const;
    bool unseal(std::string_view form, std::string& out) const;

    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* replace_ = nullptr;
    bool ready_ = false;
    mutable std::string sealed_, scratch_;
};
