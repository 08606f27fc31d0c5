/// Keeps the downloadable data files (configuration documents, texts, level packs) current with the
/// content server: compares the packaged and the server catalogue, fetches one file at a time by
/// priority from a per-frame timer, and hands the bytes to whoever asked.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ResourceLoadDescriptor.h"
#include "engine/core/Ref.h"

/// A registration made while streaming is stopped; replayed in order when it starts.
struct ResourceTask {
    std::string key;
    int32_t priority = 0;
    ResourceCallback onSuccess;
    ResourceCallback onFailure;
};

/// The process's one streamer; main thread only.
class ResourceStreamManager : public engine::Ref, public ResourceStreamOwner {
public:
    /// The packaged catalogue.
    static constexpr const char* PACKAGED_CATALOG = "res/Data/project.json";
    /// Largest body of a configuration document or text table.
    static constexpr size_t DEFAULT_DOCUMENT_BODY_CAP = 4u << 20;
    /// Largest body of a level pack or an archive.
    static constexpr size_t DEFAULT_PACK_BODY_CAP = 32u << 20;

    static ResourceStreamManager* instance();

    /// Loads the packaged catalogue once; clears the busy flag, the priority-0 time and streaming.
    void init();
    /// Reads the server catalogue from a file when force is set or none is held yet.
    void parseCacheCatalog(const std::string& path, bool force);
    /// Replaces a catalogue with a file's members; keys that would leave the writable directory are
    /// dropped. Nothing changes when the file is missing or not a JSON object.
    static void parseCatalog(std::map<std::string, std::string>& catalog, const std::string& path);

    void startStreaming();
    void stopStreaming();
    /// Asks for a file; either callback may be empty.
    void registerDownloadTask(const std::string& key, int32_t priority, ResourceCallback onSuccess = {},
                              ResourceCallback onFailure = {});

    /// The download address, or empty when the server catalogue does not list the key.
    std::string fileKey2Url(const std::string& key);
    std::string getServerVersionFromFileName(const std::string& key) const;
    /// True with the path of a current local copy (packaged while nothing was downloaded, else the
    /// downloaded one whose recorded version is the server's).
    bool tryToGetLatestFileInLocal(const std::string& key, std::string& path) override;
    ResourceLoadDescriptor* findDownloadTaskWithHighestPriority() const;
    /// 0 for a timer tick, 1 for a start chained after a local copy.
    void streamNextResource(int mode) override;
    void streamTimer(float seconds);
    /// One descriptor ended.
    void onLoadFinished(ResourceLoadDescriptor* descriptor) override;

    /// The version recorded for the downloaded copy of a key ("" when none).
    std::string getRecordedVersion(const std::string& key);
    void setRecordedVersion(const std::string& key, const std::string& version) override;
    /// A key whose copy stays inside the writable directory.
    static bool isSafeFileKey(const std::string& key) { return ResourceLoadDescriptor::isSafeFileKey(key); }
    /// The part after the key's last "/".
    static std::string fileNameOfKey(const std::string& key) {
        return ResourceLoadDescriptor::fileNameOfKey(key);
    }
    /// The body cap of a key's download.
    size_t getBodyCap(const std::string& key) const override;
    void setBodyCaps(size_t documentBytes, size_t packBytes);

    bool isStreaming() const { return streaming_; }
    bool isBusy() const { return busy_; }
    size_t getTaskCount() const { return tasks_.size(); }
    size_t getPendingRegistrationCount() const { return pending_.size(); }
    const std::map<std::string, std::string>& getServerCatalog() const { return serverCatalog_; }
    const std::map<std::string, std::string>& getPackagedCatalog() const { return packagedCatalog_; }
    /// Forgets everything a process keeps in memory and stops the timer (tests).
    void reset();

private:
    ResourceStreamManager() = default;

    std::map<std::string, engine::RefPtr<ResourceLoadDescriptor>> tasks_;
    std::map<std::string, std::string> serverCatalog_;
    std::map<std::string, std::string> packagedCatalog_;
    int64_t lastPriority0Start_ = 0;
    int32_t chain_ = 0;
    bool streaming_ = false;
    std::vector<ResourceTask> pending_;
    bool busy_ = false;
    std::string contentBase_;
    bool contentBaseRead_ = false;
    size_t documentCap_ = DEFAULT_DOCUMENT_BODY_CAP;
    size_t packCap_ = DEFAULT_PACK_BODY_CAP;
};
