/// The content catalogue: asks the content server which files exist in which version (sending the
/// last answer's date so an unchanged catalogue costs one short answer), keeps a local copy, and
/// registers the files the game wants with the resource streamer.
#pragma once

#include <string>

#include "SingletonTemplate.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

/// Process-wide; main thread only.
class CDNDataManager : public SingletonTemplate<CDNDataManager> {
    friend class SingletonTemplate<CDNDataManager>;

public:
    /// Settings-store key of the catalogue's last "Last-Modified:" value.
    static constexpr const char* KEY_LAST_MODIFIED = "server_cdn_download_clientcfg_time_key";
    /// Largest catalogue body accepted.
    static constexpr size_t CATALOG_BODY_CAP = 4u << 20;

    /// Starts a catalogue check unless one is in flight; always true.
    bool startWhenLogin();
    /// The catalogue answer.
    void loginRequestCallback(engine::HttpClient* client, engine::HttpResponse* response);
    /// Registers the configuration documents, the texts and the level packs with the streamer.
    void downloadNeedResource();
    /// Stops streaming while the application is in the background.
    void stopWhenAppEnterBackground();

    /// The local copy of the catalogue (writable directory + "json").
    std::string getCatalogPath() const;
    bool isRequesting() const { return requesting_; }
    /// The number of level packs for a world count: one per 1000 levels.
    static int getLevelPackCount(int worldCount);
    /// The value of the first "Last-Modified:" line of a header block, verbatim after the colon.
    static std::string findLastModified(const std::string& headerBlock, bool& found);
    /// Forgets the in-flight mark (tests).
    void reset() { requesting_ = false; }

private:
    CDNDataManager() = default;
    bool requesting_ = false;
};
