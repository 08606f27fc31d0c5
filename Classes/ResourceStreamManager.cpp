#include "ResourceStreamManager.h"

#include <new>

#include "CDNUrls.h"
#include "GameAuxiliary.h"
#include "MobileDevice.h"
#include "ParseDataManager.h"
#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"

namespace {

constexpr char kTimerKey[] = "resource_stream_timer";
// Settings-store prefix of a downloaded copy's version, one record per key.
constexpr char kVersionPrefix[] = "resource_version:";
constexpr int32_t kNoPriority = -100000;
constexpr int kMaxChain = 9;
constexpr int64_t kPriority0SpacingMs = 4;

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

ResourceStreamManager* ResourceStreamManager::instance() {
    static ResourceStreamManager* manager = [] {
        auto* m = new (std::nothrow) ResourceStreamManager();
        if (m) m->retain();
        return m;
    }();
    return manager;
}

void ResourceStreamManager::init() {
    if (packagedCatalog_.empty()) parseCatalog(packagedCatalog_, PACKAGED_CATALOG);
    busy_ = false;
    lastPriority0Start_ = 0;
    streaming_ = false;
}

void ResourceStreamManager::reset() {
    stopStreaming();
    tasks_.clear();
    serverCatalog_.clear();
    packagedCatalog_.clear();
    pending_.clear();
    lastPriority0Start_ = 0;
    chain_ = 0;
    busy_ = false;
    contentBase_.clear();
    contentBaseRead_ = false;
    documentCap_ = DEFAULT_DOCUMENT_BODY_CAP;
    packCap_ = DEFAULT_PACK_BODY_CAP;
}

void ResourceStreamManager::parseCacheCatalog(const std::string& path, bool force) {
    if (force || serverCatalog_.empty()) parseCatalog(serverCatalog_, path);
}

void ResourceStreamManager::parseCatalog(std::map<std::string, std::string>& catalog,
                                         const std::string& path) {
    if (path.empty() || !engine::FileUtils::getInstance()->isFileExist(path)) return;
    auto dictionary = ParseDataManager::file2DictByFile(path);
    if (!dictionary) return;
    catalog.clear();
    for (const auto& [key, value] : *dictionary) {
        if (value.getType() != engine::Value::Type::STRING) {
            ENGINE_ASSERT_LOG("parseCatalog", "catalogue value " + key + " is not a text");
            continue;
        }
        // A key like "../x" or "/etc/x" would be written outside the writable directory.
        if (!isSafeFileKey(key)) {
            engine::log("ResourceStreamManager: ignored the catalogue key \"%s\"", key.c_str());
            continue;
        }
        catalog[key] = value.asString();
    }
}

size_t ResourceStreamManager::getBodyCap(const std::string& key) const {
    return endsWith(key, ".zip") || key.rfind("level/", 0) == 0 ? packCap_ : documentCap_;
}

void ResourceStreamManager::setBodyCaps(size_t documentBytes, size_t packBytes) {
    documentCap_ = documentBytes;
    packCap_ = packBytes;
}

void ResourceStreamManager::startStreaming() {
    streaming_ = true;
    std::vector<ResourceTask> waiting;
    waiting.swap(pending_);
    for (ResourceTask& task : waiting)
        registerDownloadTask(task.key, task.priority, std::move(task.onSuccess), std::move(task.onFailure));
    auto* scheduler = engine::Director::getInstance()->getScheduler();
    scheduler->unschedule(kTimerKey, this);
    scheduler->schedule([this](float dt) { streamTimer(dt); }, this, 0, false, kTimerKey);
}

void ResourceStreamManager::stopStreaming() {
    streaming_ = false;
    engine::Director::getInstance()->getScheduler()->unschedule(kTimerKey, this);
}

void ResourceStreamManager::registerDownloadTask(const std::string& key, int32_t priority,
                                                 ResourceCallback onSuccess, ResourceCallback onFailure) {
    if (!streaming_) {
        pending_.push_back(ResourceTask{key, priority, std::move(onSuccess), std::move(onFailure)});
        return;
    }
    std::string local;
    if (!onSuccess && !onFailure && tryToGetLatestFileInLocal(key, local)) return;
    auto it = tasks_.find(key);
    if (it == tasks_.end()) {
        const std::string url = fileKey2Url(key);
        if (url.empty()) {
            if (onFailure) onFailure(key, nullptr, 0);
            return;
        }
        auto descriptor = ResourceLoadDescriptor::create(key, url);
        if (!descriptor) return;
        descriptor->setOnlyDownload(!onSuccess);
        descriptor->setPriority(priority);
        descriptor->setStatus(RESOURCE_LOAD_WAITING);
        descriptor->setMaxRetryCount(1);
        descriptor->setOwner(this);
        descriptor->registerCallBack(std::move(onSuccess), std::move(onFailure));
        tasks_.emplace(key, descriptor);
        return;
    }
    if (!it->second) {
        ENGINE_ASSERT_LOG("registerDownloadTask", "task table entry without descriptor");
        return;
    }
    it->second->setOnlyDownload(!onSuccess);
    it->second->setPriority(priority);
    it->second->registerCallBack(std::move(onSuccess), std::move(onFailure));
}

std::string ResourceStreamManager::getServerVersionFromFileName(const std::string& key) const {
    auto it = serverCatalog_.find(key);
    return it == serverCatalog_.end() ? std::string() : it->second;
}

std::string ResourceStreamManager::fileKey2Url(const std::string& key) {
    const std::string version = getServerVersionFromFileName(key);
    if (version.empty() || !isSafeFileKey(key)) return {};
    // The base follows the account number known when the first address is built.
    if (!contentBaseRead_) {
        contentBase_ = __getCDNDownloadFilterUrl();
        contentBaseRead_ = true;
    }
    if (contentBase_.empty()) return {};
    return contentBase_ + key + "/" + version + "." + fileNameOfKey(key);
}

std::string ResourceStreamManager::getRecordedVersion(const std::string& key) {
    auto* settings = engine::SettingsStore::getInstance();
    const std::string perKey = kVersionPrefix + key;
    if (settings->hasKey(perKey)) return settings->getStringForKey(perKey);
    // Earlier builds kept one record per file name; it is taken over once so that a current copy is
    // not fetched again.
    const std::string legacy = settings->getStringForKey(fileNameOfKey(key));
    if (!legacy.empty()) settings->setStringForKey(perKey, legacy);
    return legacy;
}

void ResourceStreamManager::setRecordedVersion(const std::string& key, const std::string& version) {
    auto* settings = engine::SettingsStore::getInstance();
    settings->setStringForKey(kVersionPrefix + key, version);
    settings->flush();
}

bool ResourceStreamManager::tryToGetLatestFileInLocal(const std::string& key, std::string& path) {
    path.clear();
    if (!isSafeFileKey(key)) return false;
    auto* files = engine::FileUtils::getInstance();
    const std::string server = getServerVersionFromFileName(key);
    auto packagedIt = packagedCatalog_.find(key);
    const std::string packaged = packagedIt == packagedCatalog_.end() ? std::string() : packagedIt->second;
    const std::string bundle = MobileDevice::getBundlePath("res/" + key);
    const std::string downloaded = files->getWritablePath() + key;
    const bool hasDownloaded = files->isFileExist(downloaded);
    if (packaged == server && !packaged.empty() && !bundle.empty() && files->isFileExist(bundle) &&
        !hasDownloaded) {
        path = bundle;
        return true;
    }
    const std::string recorded = getRecordedVersion(key);
    if (recorded == server && !recorded.empty() && hasDownloaded) {
        path = downloaded;
        return true;
    }
    return false;
}

ResourceLoadDescriptor* ResourceStreamManager::findDownloadTaskWithHighestPriority() const {
    ResourceLoadDescriptor* best = nullptr;
    int32_t bestPriority = kNoPriority;
    for (const auto& [key, descriptor] : tasks_) {
        if (descriptor && descriptor->getPriority() > bestPriority) {
            best = descriptor.get();
            bestPriority = descriptor->getPriority();
        }
    }
    return best;
}

void ResourceStreamManager::streamTimer(float) {
    if (!busy_) streamNextResource(0);
}

void ResourceStreamManager::streamNextResource(int mode) {
    if (mode == 0) {
        chain_ = 0;
    } else if (mode == 1) {
        if (chain_ > kMaxChain) return;
        ++chain_;
    } else {
        return;
    }
    ResourceLoadDescriptor* next = findDownloadTaskWithHighestPriority();
    if (busy_ || !next) return;
    if (next->getPriority() == 0) {
        const int64_t now = GameAuxiliary::getTimeInMilliseconds();
        if (now - lastPriority0Start_ <= kPriority0SpacingMs) return;
        lastPriority0Start_ = now;
    }
    engine::RefPtr<ResourceLoadDescriptor> running(next);
    tasks_.erase(next->getResourceId());
    busy_ = true;
    running->stream();
}

void ResourceStreamManager::onLoadFinished(ResourceLoadDescriptor* descriptor) {
    busy_ = false;
    if (descriptor) tasks_.erase(descriptor->getResourceId());
}
