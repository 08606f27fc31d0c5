/// The important configuration: one document fetched on its own from the content server and kept in
/// the protected store, so the last one received is there at the next start.
#pragma once

#include <optional>
#include <string>

#include "SingletonTemplate.h"
#include "engine/core/Value.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

/// Process-wide; main thread only.
class ConfigImportantManager : public SingletonTemplate<ConfigImportantManager> {
    friend class SingletonTemplate<ConfigImportantManager>;

public:
    /// Protected-store key of the last document received.
    static constexpr const char* KEY_STORED = "server_imporment_storage_key";
    /// Settings-store key of its last "Last-Modified:" value.
    static constexpr const char* KEY_LAST_MODIFIED = "server_download_clientcfg_time_key";
    /// Largest body accepted.
    static constexpr size_t BODY_CAP = 4u << 20;

    /// Holds the stored document and asks the server for a newer one; always true.
    bool initialize();
    /// The server's answer: a new document replaces the stored one when it parses.
    void requestCallback(engine::HttpClient* client, engine::HttpResponse* response);
    /// Holds the document of a text (none when it does not parse).
    void loadConfigDataByContent(const std::string& text);
    /// The held document, or null.
    const engine::ValueMap* getConfigData() const { return data_ ? &*data_ : nullptr; }
    /// The document's address (empty without a content host).
    static std::string getUrl();

private:
    ConfigImportantManager() = default;
    std::optional<engine::ValueMap> data_;
};
