/// One downloadable file on its way from the content server (or a current local copy) to the object
/// that asked for it: its address, priority, retries, bytes and callbacks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

/// Where a descriptor is in its life.
enum ResourceLoadStatusEnum : int {
    RESOURCE_LOAD_WAITING = 1,
    RESOURCE_LOAD_LOADING = 2,
    RESOURCE_LOAD_LOADED = 3,
    RESOURCE_LOAD_FAILED = 4,
};

/// Receives a file's key and bytes; the bytes belong to the descriptor, so a callback that keeps them
/// copies them.
using ResourceCallback =
    std::function<void(const std::string& key, const unsigned char* data, uint32_t length)>;

class ResourceLoadDescriptor;

/// What a descriptor asks of the streamer that runs it.
class ResourceStreamOwner {
public:
    virtual ~ResourceStreamOwner() = default;
    /// True with the path of a current local copy of the key.
    virtual bool tryToGetLatestFileInLocal(const std::string& key, std::string& path) = 0;
    /// Starts the next file at once after one served from a local copy.
    virtual void streamNextResource(int mode) = 0;
    /// The descriptor ended.
    virtual void onLoadFinished(ResourceLoadDescriptor* descriptor) = 0;
    /// Largest body of a key's download.
    virtual size_t getBodyCap(const std::string& key) const = 0;
    /// Records the version of a stored copy.
    virtual void setRecordedVersion(const std::string& key, const std::string& version) = 0;
};

/// What storing a checked body found.
struct ResourceStoreResult {
    bool stored = false;
    /// Why it was refused (empty when stored).
    std::string reason;
};

/// One file being fetched or waiting to be fetched; main thread only (its storing step runs on a worker
/// over a copy of what it needs).
class ResourceLoadDescriptor : public engine::Ref {
public:
    /// A waiting descriptor for a key and its download address.
    static engine::RefPtr<ResourceLoadDescriptor> create(const std::string& key, const std::string& url);
    /// The streamer that runs it (it must outlive the descriptor).
    void setOwner(ResourceStreamOwner* owner) { owner_ = owner; }
    ~ResourceLoadDescriptor() override = default;

    virtual const std::string& getResourceId() const { return id_; }
    virtual const std::string& getResourceUrl() const { return url_; }
    virtual ResourceLoadStatusEnum getStatus() const { return status_; }
    virtual void setStatus(ResourceLoadStatusEnum status) { status_ = status; }
    virtual int32_t getPriority() const { return priority_; }
    virtual void setPriority(int32_t priority) { priority_ = priority; }
    /// True when the bytes are not wanted in memory, so a current local copy is not read.
    virtual bool getOnlyDownload() const { return onlyDownload_; }
    virtual void setOnlyDownload(bool only) { onlyDownload_ = only; }
    /// The bytes (null until loaded).
    virtual const unsigned char* getResourceObject() const { return bytes_ ? bytes_->data() : nullptr; }
    virtual uint32_t getResourceSize() const { return bytes_ ? static_cast<uint32_t>(bytes_->size()) : 0; }
    virtual uint32_t getMaxRetryCount() const { return maxRetries_; }
    virtual void setMaxRetryCount(uint32_t count) { maxRetries_ = count; }
    virtual uint32_t getRetryCount() const { return retries_; }

    /// Stores the callbacks (either may be empty).
    void registerCallBack(ResourceCallback onSuccess, ResourceCallback onFailure);
    bool hasSuccessCallback() const { return static_cast<bool>(onSuccess_); }

    /// Serves the descriptor from a current local copy, or starts its download.
    void stream();
    /// Starts a download of the address.
    void sendRequest(const std::string& url);
    /// The HTTP client's completion.
    void onDownloadFinished(engine::HttpClient* client, engine::HttpResponse* response);
    /// Checks, stores and records the bytes at once (on the calling thread); false when refused.
    bool storeDataToLocal();
    /// The version in the address: the last piece's text before its first ".".
    std::string getFileVersionFromUrl() const;
    /// One failed attempt: a retry while retries are left, else the failure callback.
    void onLoadFailure();
    /// Calls the callback that fits the status and ends the descriptor; false unless loaded or failed.
    bool announceDoneAlready();

    /// A key is a relative path of plain segments: not absolute, no "..", backslash, drive prefix or
    /// empty segment, so its copy stays inside the writable directory.
    static bool isSafeFileKey(const std::string& key);
    /// The part after the key's last "/".
    static std::string fileNameOfKey(const std::string& key);
    /// Extracts an archive in the writable directory into it, inside the streamer's limits.
    static void unzipFile(const std::string& path);
    /// Appends every stretch between separators, empty ones included; the empty text gives none.
    static void stringSplit(const std::string& text, const std::string& separator,
                            std::vector<std::string>& pieces);
    /// The storing step, free of the game's state so a worker can run it: the digest must equal the
    /// version, a JSON file must be a JSON object (a level pack one with "levelConfigs"), then the bytes
    /// go to writableDir + key through a temporary file, and an archive is extracted.
    static ResourceStoreResult storeBody(const std::string& key, const std::string& version,
                                         const std::vector<unsigned char>& bytes,
                                         const std::string& writableDir);

private:
    ResourceLoadDescriptor() = default;
    void onStored(const ResourceStoreResult& result, const std::string& version);

    std::string id_, url_;
    ResourceLoadStatusEnum status_ = RESOURCE_LOAD_WAITING;
    int32_t priority_ = 0;
    bool onlyDownload_ = false;
    std::shared_ptr<std::vector<unsigned char>> bytes_;
    uint32_t maxRetries_ = 0;
    uint32_t retries_ = 0;
    ResourceCallback onSuccess_, onFailure_;
    ResourceStreamOwner* owner_ = nullptr;
};
