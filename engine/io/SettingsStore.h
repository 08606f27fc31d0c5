/// The engine's key-value settings store: typed values in one JSON file, every change written atomically.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace engine {

/// Lesser durable values (the protected store holds the important ones).
class SettingsStore {
public:
    /// The store of the writable directory ("settings_store.json").
    static SettingsStore* getInstance();
    /// Forgets the loaded values; the next access reads the file again (tests use it as a restart).
    static void reload();

    bool getBoolForKey(const std::string& key, bool def = false);
    int getIntegerForKey(const std::string& key, int def = 0);
    int64_t getInt64ForKey(const std::string& key, int64_t def = 0);
    float getFloatForKey(const std::string& key, float def = 0);
    double getDoubleForKey(const std::string& key, double def = 0);
    std::string getStringForKey(const std::string& key, const std::string& def = {});
    void setBoolForKey(const std::string& key, bool v);
    void setIntegerForKey(const std::string& key, int v);
    void setInt64ForKey(const std::string& key, int64_t v);
    void setFloatForKey(const std::string& key, float v);
    void setDoubleForKey(const std::string& key, double v);
    void setStringForKey(const std::string& key, const std::string& v);
    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);
    /// Writes pending changes (each set already writes; kept for callers that batch).
    bool flush();
    const std::string& getFilePath() const { return path_; }

private:
    explicit SettingsStore(std::string path);
    void load();
    void changed();

    struct Entry {
        enum class Kind { BOOL, INT, DOUBLE, STRING } kind;
        int64_t i = 0;
        double d = 0;
        std::string s;
    };
    const Entry* find(const std::string& key);
    std::string path_;
    std::map<std::string, Entry> values_;
    bool loaded_ = false;
    bool dirty_ = false;
};

}  // namespace engine
