/// The activity configuration: a nested document from the content server (the rating prompt's
/// thresholds among it), with a packaged default so the game runs without a network.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "SingletonTemplate.h"
#include "engine/core/Value.h"

/// Process-wide; main thread only.
class ConfigActivityManager : public SingletonTemplate<ConfigActivityManager> {
    friend class SingletonTemplate<ConfigActivityManager>;

public:
    /// The packaged default.
    static constexpr const char* DEFAULT_FILE = "res/config/activityconfig.json";

    /// The document's key on the content server and in the writable directory.
    static std::string getCdnFileName() { return "config/activityconfig.json"; }
    /// Loads the downloaded copy, else the default; true when a document is held.
    bool initData();
    /// Holds a file's document; a file that does not parse leaves the held one.
    void loadConfigDataByFile(const std::string& path);
    /// A downloaded document; one that does not parse leaves the held one in force.
    void onCDNDownloadSuccess(const std::string& name, const unsigned char* data, uint32_t length);
    /// The held document (loaded from the files when none is held), or null.
    const engine::ValueMap* getConfigData();
    /// Forgets the document (tests).
    void reset() { data_.reset(); }

private:
    ConfigActivityManager() = default;
    std::optional<engine::ValueMap> data_;
};
