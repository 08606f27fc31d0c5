/*
 * One request fetches the catalogue, and its status decides where the data comes from. A 304
 * parses the copy already on disk, while a 200 whose body is a JSON object is written to disk
 * first and then parsed from there. Both then start the streamer and register the files the game
 * wants. Other statuses and failed requests end without streaming. The in-flight mark goes up
 * after sending and comes down as the answer's first step, so a failed check can be repeated.
 */
#include "CDNDataManager.h"

#include "CDNUrls.h"
#include "ConfigActivityManager.h"
#include "ConfigNormalManager.h"
#include "LocaleManager.h"
#include "ParseDataManager.h"
#include "ResourceStreamManager.h"
#include "WorldManager.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"
#include "engine/net/HttpClient.h"

std::string CDNDataManager::getCatalogPath() const {
    return engine::FileUtils::getInstance()->getWritablePath() + "json";
}

bool CDNDataManager::startWhenLogin() {
    if (requesting_) return true;
    ResourceStreamManager::instance()->init();
    const std::string url = __getCDNDownloadConfigUrl();
    // Without an account number the address is only "json/json": nothing to ask yet.
    if (url.rfind("http", 0) != 0) return true;
    auto request = engine::HttpRequest::create();
    request->setRequestType(engine::HttpRequest::Type::GET);
    request->setUrl(url);
    request->setMaxResponseSize(CATALOG_BODY_CAP);
    // The callback holds a bare pointer to this object, so the manager must outlive a request in
    // flight.
    request->setResponseCallback([this](engine::HttpClient* client, engine::HttpResponse* response) {
        loginRequestCallback(client, response);
    });
    // The date goes out only when the copy exists too: a 304 has no body, so without a copy there
    // would be nothing to parse. The stored value keeps the space after the colon, so none is
    // added here.
    const std::string since = engine::SettingsStore::getInstance()->getStringForKey(KEY_LAST_MODIFIED);
    if (!since.empty() && engine::FileUtils::getInstance()->isFileExist(getCatalogPath()))
        request->setHeaders({"If-Modified-Since:" + since});
    engine::HttpClient::getInstance()->send(request.get());
    // The return for a missing address comes before this, leaving the mark down so that a later
    // login can ask again.
    requesting_ = true;
    return true;
}

// Compares only at the start of each line, so the name inside another header's value does not
// match; case counts. The name holds no line break, so a match lies within its line and the length
// below cannot go negative.
std::string CDNDataManager::findLastModified(const std::string& headerBlock, bool& found) {
    found = false;
    static const std::string kName = "Last-Modified:";
    size_t start = 0;
    while (start < headerBlock.size()) {
        size_t end = headerBlock.find('\n', start);
        // The last line may lack a line break; it then ends with the block.
        if (end == std::string::npos) end = headerBlock.size();
        if (headerBlock.compare(start, kName.size(), kName) == 0) {
            found = true;
            return headerBlock.substr(start + kName.size(), end - start - kName.size());
        }
        start = end + 1;
    }
    return {};
}

void CDNDataManager::loginRequestCallback(engine::HttpClient*, engine::HttpResponse* response) {
    requesting_ = false;
    if (!response || !response->isSucceed()) return;
    auto* stream = ResourceStreamManager::instance();
    const long code = response->getResponseCode();
    if (code == 304) {
        stream->parseCacheCatalog(getCatalogPath(), false);
    } else if (code == 200) {
        const auto& body = response->getResponseData();
        // A body that is no catalogue must not replace a good copy.
        if (!ParseDataManager::file2DictByContent(body.data(), body.size())) {
            engine::log("CDNDataManager: the catalogue answer is not a JSON object; kept the copy");
            return;
        }
        const auto& header = response->getResponseHeader();
        bool found = false;
        const std::string modified = findLastModified(std::string(header.begin(), header.end()), found);
        if (found) {
            engine::SettingsStore::getInstance()->setStringForKey(KEY_LAST_MODIFIED, modified);
            engine::SettingsStore::getInstance()->flush();
        }
        auto* files = engine::FileUtils::getInstance();
        files->createDirectory(files->getWritablePath());
        if (!files->writeStringToFile(std::string(body.begin(), body.end()), getCatalogPath())) {
            engine::log("CDNDataManager: the catalogue copy could not be written");
            return;
        }
        stream->parseCacheCatalog(getCatalogPath(), true);
    } else {
        // 404 and every other status: nothing changes and no streaming starts.
        return;
    }
    // Reached only after the catalogue has been handed to the streamer, from the old copy or the
    // new one.
    stream->startStreaming();
    downloadNeedResource();
}

// Rounds up: 10 worlds are 1000 levels and 1 pack, 11 worlds are 1100 levels and (1100 + 999) /
// 1000 = 2 packs.
int CDNDataManager::getLevelPackCount(int worldCount) {
    const int levels = worldCount * 100;
    return levels <= 0 ? 0 : (levels + 999) / 1000;
}

void CDNDataManager::downloadNeedResource() {
    auto* stream = ResourceStreamManager::instance();
    stream->registerDownloadTask(ConfigNormalManager::getCdnFileName(), 1,
                                 [](const std::string& name, const unsigned char* data, uint32_t length) {
                                     ConfigNormalManager::getInstance()->onCDNDownloadSuccess(name, data,
                                                                                              length);
                                 });
    stream->registerDownloadTask(LocaleManager::getInstance()->getCdnFileName(), 1,
                                 [](const std::string& name, const unsigned char* data, uint32_t length) {
                                     LocaleManager::getInstance()->onCDNDownloadSuccess(name, data, length);
                                 });
    stream->registerDownloadTask(ConfigActivityManager::getCdnFileName(), 1,
                                 [](const std::string& name, const unsigned char* data, uint32_t length) {
                                     ConfigActivityManager::getInstance()->onCDNDownloadSuccess(name, data,
                                                                                                length);
                                 });
    const int packs = getLevelPackCount(WorldManager::getInstance()->getWorldCount());
    // Packs are numbered from 1 and, unlike the three documents above, have no callback.
    for (int n = 1; n <= packs; ++n)
        stream->registerDownloadTask("level/level" + std::to_string(n) + ".json", 0);
}

// In this class only a later catalogue answer starts streaming again.
void CDNDataManager::stopWhenAppEnterBackground() { ResourceStreamManager::instance()->stopStreaming(); }
