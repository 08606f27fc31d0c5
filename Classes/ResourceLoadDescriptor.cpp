/*
 * Fetches one file, from a current local copy or over HTTP, and reports the outcome to its
 * callbacks and its owner. stream takes the local path or calls sendRequest; a good response goes
 * through storeBody on a worker and returns to onStored. Failed requests and refused bodies both
 * pass through onLoadFailure, which retries or gives up. Each path ends in announceDoneAlready,
 * which reads the status, so the status must be set before it is called.
 */
#include "ResourceLoadDescriptor.h"

#include <rapidjson/document.h>

#include <new>

#include "MD5.h"
#include "engine/app/AsyncTaskPool.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Zip.h"
#include "engine/net/HttpClient.h"
#include "engine/util/JsonReader.h"

namespace {

bool endsWith(const std::string& text, const std::string& tail) {
    // The length test comes first because the unsigned subtraction would wrap for a text shorter
    // than the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

/// The limits of one archive's extraction.
engine::ZipLimits archiveLimits() {
    // The caps are 64 MiB for the whole archive, 32 MiB for one entry and 1000 entries.
    engine::ZipLimits limits;
    limits.maxTotalBytes = 64u << 20;
    limits.maxEntryBytes = 32u << 20;
    limits.maxEntries = 1000;
    return limits;
}

/// A JSON file is taken only when its owner could read it; a broken one would replace a good copy.
std::string rejectUnreadableJson(const std::string& key, const std::vector<unsigned char>& bytes) {
    // An empty reason means accepted, so files of other kinds pass without a look at their
    // content.
    if (!endsWith(key, ".json")) return {};
    const bool levelPack = key.rfind("level/", 0) == 0;
    engine::JsonLimits limits;
    if (levelPack) limits.maxBytes = 32u << 20;  // the download cap of level packs
    rapidjson::Document doc;
    std::string why;
    if (!engine::parseJson({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, doc, limits, &why))
        return why;
    if (!doc.IsObject()) return "not a JSON object";
    if (levelPack) {
        auto configs = doc.FindMember("levelConfigs");
        if (configs == doc.MemberEnd() || !configs->value.IsObject())
            return "a level pack without levelConfigs";
    }
    return {};
}

}  // namespace

engine::RefPtr<ResourceLoadDescriptor> ResourceLoadDescriptor::create(const std::string& key,
                                                                      const std::string& url) {
    engine::RefPtr<ResourceLoadDescriptor> d(new (std::nothrow) ResourceLoadDescriptor());
    if (!d) return d;
    d->id_ = key;
    d->url_ = url;
    return d;
}

void ResourceLoadDescriptor::registerCallBack(ResourceCallback onSuccess, ResourceCallback onFailure) {
    onSuccess_ = std::move(onSuccess);
    onFailure_ = std::move(onFailure);
}

void ResourceLoadDescriptor::stream() {
    status_ = RESOURCE_LOAD_LOADING;
    std::string path;
    if (owner_ && owner_->tryToGetLatestFileInLocal(id_, path)) {
        bytes_.reset();
        // A download-only descriptor still ends as loaded, but its callback gets a null pointer
        // and length 0.
        if (!onlyDownload_)
            bytes_ = std::make_shared<std::vector<unsigned char>>(
                engine::FileUtils::getInstance()->getDataFromFile(path));
        status_ = RESOURCE_LOAD_LOADED;
        // The callback or the owner may drop the last outside reference, and announceDoneAlready's
        // own hold ends when it returns. This one keeps owner_ readable on the line after.
        engine::RefPtr<ResourceLoadDescriptor> keep(this);
        announceDoneAlready();
        if (owner_) owner_->streamNextResource(1);
        return;
    }
    sendRequest(url_);
}

void ResourceLoadDescriptor::sendRequest(const std::string& url) {
    auto request = engine::HttpRequest::create();
    request->setRequestType(engine::HttpRequest::Type::GET);
    request->setUrl(url);
    if (owner_) request->setMaxResponseSize(owner_->getBodyCap(id_));
    // The callback holds a reference, so the descriptor lives until the response arrives even if
    // its requester lets go.
    engine::RefPtr<ResourceLoadDescriptor> self(this);
    request->setResponseCallback([self](engine::HttpClient* client, engine::HttpResponse* response) {
        self->onDownloadFinished(client, response);
    });
    engine::HttpClient::getInstance()->send(request.get());
}

void ResourceLoadDescriptor::onDownloadFinished(engine::HttpClient*, engine::HttpResponse* response) {
    // No response, a transport error or any code outside 200 to 299 counts as one failed attempt.
    if (!response || !response->isSucceed() || response->getResponseCode() == 404 ||
        response->getResponseCode() >= 300 || response->getResponseCode() < 200) {
        if (response && !response->getErrorBuffer().empty())
            engine::log("ResourceStreamManager: %s failed: %s", id_.c_str(),
                        response->getErrorBuffer().c_str());
        onLoadFailure();
        return;
    }
    const auto& body = response->getResponseData();
    bytes_ = std::make_shared<std::vector<unsigned char>>(body.begin(), body.end());
    // The status already says loaded while the worker is still checking; the callbacks wait for
    // onStored, which may yet turn this into a retry or a failure.
    status_ = RESOURCE_LOAD_LOADED;
    // The digest, the parse check and the write run on a worker, so a large file costs the frame
    // nothing; the descriptor stays busy (and alive) until the answer is back.
    const std::string version = getFileVersionFromUrl();
    const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
    engine::RefPtr<ResourceLoadDescriptor> self(this);
    // The worker shares this buffer rather than copying it. A later download puts a new vector in
    // bytes_, so the one being read is not changed under it.
    std::shared_ptr<const std::vector<unsigned char>> bytes = bytes_;
    const std::string key = id_;
    engine::AsyncTaskPool::getInstance()->enqueueWithResult<ResourceStoreResult>(
        [key, version, bytes, writable] { return storeBody(key, version, *bytes, writable); },
        [self, version](ResourceStoreResult& result) { self->onStored(result, version); });
}

void ResourceLoadDescriptor::onStored(const ResourceStoreResult& result, const std::string& version) {
    // A refused body uses up a retry just as a failed request does, so a damaged download is
    // fetched again while retries remain.
    if (!result.stored) {
        engine::log("ResourceStreamManager: refused %s: %s", id_.c_str(), result.reason.c_str());
        onLoadFailure();
        return;
    }
    // Recorded only after the file is stored, and before the callback, so a callback asking for
    // the version finds the new one.
    if (owner_) owner_->setRecordedVersion(id_, version);
    announceDoneAlready();
}

// Does the digest, parse and write on the caller's thread, with no retry and no callback; the
// result is only the return value.
bool ResourceLoadDescriptor::storeDataToLocal() {
    if (!bytes_) return false;
    const std::string version = getFileVersionFromUrl();
    ResourceStoreResult result =
        storeBody(id_, version, *bytes_, engine::FileUtils::getInstance()->getWritablePath());
    if (!result.stored) return false;
    if (owner_) owner_->setRecordedVersion(id_, version);
    return true;
}

ResourceStoreResult ResourceLoadDescriptor::storeBody(const std::string& key, const std::string& version,
                                                      const std::vector<unsigned char>& bytes,
                                                      const std::string& writableDir) {
    ResourceStoreResult result;
    // The key, digest and JSON checks all come before the first write, so a refused body leaves an
    // existing copy untouched.
    if (!isSafeFileKey(key)) {
        result.reason = "the key would leave the writable directory";
        return result;
    }
    // An address that yields no version is refused here, since there is nothing to compare the
    // digest with.
    if (version.empty() || MD5::getMD5ByContent(bytes.data(), bytes.size()) != version) {
        result.reason = "its digest is not the version " + version;
        return result;
    }
    result.reason = rejectUnreadableJson(key, bytes);
    if (!result.reason.empty()) return result;
    const std::string target = writableDir + key;
    auto* files = engine::FileUtils::getInstance();
    // For the key "level/3.json" this makes the folder "level" under the writable directory before
    // the file is written.
    const size_t slash = target.rfind('/');
    if (slash != std::string::npos && !files->createDirectory(target.substr(0, slash))) {
        result.reason = "its folder cannot be made";
        return result;
    }
    if (!files->writeDataToFile(bytes, target)) {
        result.reason = "it cannot be written";
        return result;
    }
    if (endsWith(fileNameOfKey(key), ".zip")) {
        // Entries are unpacked relative to the writable directory itself, not the archive's
        // folder. Skipped entries or a reached limit are only logged; the archive still counts as
        // stored.
        engine::ZipExtractReport report = engine::extractZipArchive(target, writableDir, archiveLimits());
        if (report.skipped > 0 || report.stoppedAtLimit)
            engine::log("ResourceStreamManager: %s: %llu entries extracted, %llu skipped%s", key.c_str(),
                        static_cast<unsigned long long>(report.written),
                        static_cast<unsigned long long>(report.skipped),
                        report.stoppedAtLimit ? ", stopped at a limit" : "");
    }
    result.stored = true;
    return result;
}

bool ResourceLoadDescriptor::isSafeFileKey(const std::string& key) {
    // The ".." test looks at the whole text, so a name such as "a..b.json" is refused too.
    if (key.empty() || key.front() == '/' || key.find('\\') != std::string::npos ||
        key.find('\0') != std::string::npos || key.find("..") != std::string::npos)
        return false;
    if (key.size() >= 2 && key[1] == ':') return false;
    std::vector<std::string> segments;
    stringSplit(key, "/", segments);
    // An empty segment comes from a doubled or trailing slash, as in "a//b" or "a/".
    for (const std::string& s : segments)
        if (s.empty() || s == ".") return false;
    return true;
}

std::string ResourceLoadDescriptor::fileNameOfKey(const std::string& key) {
    const size_t slash = key.rfind('/');
    return slash == std::string::npos ? key : key.substr(slash + 1);
}

void ResourceLoadDescriptor::unzipFile(const std::string& path) {
    engine::extractZipArchive(path, engine::FileUtils::getInstance()->getWritablePath(), archiveLimits());
}

std::string ResourceLoadDescriptor::getFileVersionFromUrl() const {
    std::vector<std::string> pieces;
    // For an address ending in "files/abc.json" the last piece is "abc.json" and the version
    // "abc". An address ending in "/" has an empty last piece, which splits into nothing and gives
    // an empty version.
    stringSplit(url_, "/", pieces);
    if (pieces.empty()) {
        ENGINE_ASSERT_LOG("getFileVersionFromUrl", "no piece in the address");
        return {};
    }
    std::vector<std::string> parts;
    stringSplit(pieces.back(), ".", parts);
    if (parts.empty()) {
        ENGINE_ASSERT_LOG("getFileVersionFromUrl", "no version in the address");
        return {};
    }
    return parts.front();
}

void ResourceLoadDescriptor::stringSplit(const std::string& text, const std::string& separator,
                                         std::vector<std::string>& pieces) {
    if (text.empty()) return;
    // Without this case the loop below would never end, as an empty separator is found at every
    // start and moves it by nothing.
    if (separator.empty()) {
        pieces.push_back(text);
        return;
    }
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            // The rest after the last separator is added even when empty: "a//b/" gives "a", "",
            // "b", "". The list is appended to, not cleared.
            pieces.push_back(text.substr(start));
            return;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

void ResourceLoadDescriptor::onLoadFailure() {
    // The limit counts repeats, not attempts: a maximum of 2 allows three requests, and 0 fails at
    // the first error. The count is not reset, so bad responses and refused bodies share it.
    if (retries_ < maxRetries_) {
        ++retries_;
        sendRequest(url_);
        return;
    }
    status_ = RESOURCE_LOAD_FAILED;
    announceDoneAlready();
}

bool ResourceLoadDescriptor::announceDoneAlready() {
    if (status_ != RESOURCE_LOAD_LOADED && status_ != RESOURCE_LOAD_FAILED) return false;
    // Keeps the descriptor, and with it the callback being run and its bytes, alive if the
    // callback or the owner releases it.
    engine::RefPtr<ResourceLoadDescriptor> keep(this);
    const ResourceCallback& callback = status_ == RESOURCE_LOAD_LOADED ? onSuccess_ : onFailure_;
    // The requester hears first and the owner second, so the owner may let go of the descriptor in
    // onLoadFinished.
    if (callback) callback(id_, getResourceObject(), getResourceSize());
    if (owner_) owner_->onLoadFinished(this);
    return true;
}
