/// The normal configuration: a flat list of text settings from the content server ("app_version"
/// among them), with a packaged default so the game runs without a network.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "SingletonTemplate.h"
#include "engine/core/Value.h"

/// Process-wide; main thread only.
class ConfigNormalManager : public SingletonTemplate<ConfigNormalManager> {
    friend class SingletonTemplate<ConfigNormalManager>;

public:
    /// The packaged default.
    static constexpr const char* DEFAULT_FILE = "res/config/normalconfig.json";

    /// The document's key on the content server and in the writable directory.
    static std::string getCdnFileName() { return "config/normalconfig.json"; }
    /// Reads the downloaded copy, else the default; false when neither is a JSON object.
    bool initData();
    /// Replaces the settings with a document's entries; false (and nothing changed) without one.
    bool parse(const engine::ValueMap* dictionary);
    /// A downloaded document; one that does not parse leaves the settings as they were.
    void onCDNDownloadSuccess(const std::string& name, const unsigned char* data, uint32_t length);
    /// A setting's text, empty when absent.
    std::string getConfigValue(const std::string& key) const;
    /// Forgets the settings (tests).
    void reset() { values_.clear(); }

private:
    ConfigNormalManager() = default;
    std::unordered_map<std::string, std::string> values_;
};
