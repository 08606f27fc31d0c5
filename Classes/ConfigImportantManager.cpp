/*
 * Keeps one document in memory and its text in the protected store between runs. initialize puts
 * the stored text in force at once, then sends an HTTP GET; requestCallback takes the answer
 * later, so readers see the stored document until then. Both paths end in data_, and the
 * Last-Modified value saved from an accepted answer makes a later request conditional.
 */
#include "ConfigImportantManager.h"

#include "CDNDataManager.h"
#include "GameConfigManager.h"
#include "ParseDataManager.h"
#include "SecureMapStorageUtils.h"
#include "engine/core/Log.h"
#include "engine/io/SettingsStore.h"
#include "engine/net/HttpClient.h"

std::string ConfigImportantManager::getUrl() {
    const std::string& host = GameConfigManager::getContentHost();
    return host.empty() ? std::string() : host + "/tovik/clientcfg.json";
}

void ConfigImportantManager::loadConfigDataByContent(const std::string& text) {
    data_ = ParseDataManager::file2DictByContent(text);
}

bool ConfigImportantManager::initialize() {
    data_.reset();
    if (auto* store = SecureMapStorageUtils::getInstance()) {
        const std::string stored = store->getItem(KEY_STORED);
        if (!stored.empty()) loadConfigDataByContent(stored);
    }
    const std::string url = getUrl();
    if (url.empty()) return true;
    auto request = engine::HttpRequest::create();
    request->setRequestType(engine::HttpRequest::Type::GET);
    request->setUrl(url);
    request->setMaxResponseSize(BODY_CAP);
    request->setResponseCallback([this](engine::HttpClient* client, engine::HttpResponse* response) {
        requestCallback(client, response);
    });
    const std::string since = engine::SettingsStore::getInstance()->getStringForKey(KEY_LAST_MODIFIED);
    // The condition goes out only while a document is held: a 304 answer has no body, so with
    // nothing in memory it would leave the manager empty.
    if (data_ && !since.empty()) request->setHeaders({"If-Modified-Since:" + since});
    engine::HttpClient::getInstance()->send(request.get());
    return true;
}

void ConfigImportantManager::requestCallback(engine::HttpClient*, engine::HttpResponse* response) {
    // A 304 ends here just as a failure does, and the held document stays in force.
    if (!response || !response->isSucceed() || response->getResponseCode() != 200) return;
    const auto& body = response->getResponseData();
    const std::string text(body.begin(), body.end());
    // Parsed into a local first, so a broken body reaches neither data_, the store nor the saved
    // date.
    auto dictionary = ParseDataManager::file2DictByContent(text);
    if (!dictionary) {
        engine::log(
            "ConfigImportantManager: the important configuration does not parse; kept the one in use");
        return;
    }
    const auto& header = response->getResponseHeader();
    bool found = false;
    const std::string modified =
        CDNDataManager::findLastModified(std::string(header.begin(), header.end()), found);
    if (found) {
        engine::SettingsStore::getInstance()->setStringForKey(KEY_LAST_MODIFIED, modified);
        engine::SettingsStore::getInstance()->flush();
    }
    if (auto* store = SecureMapStorageUtils::getInstance()) store->setItem(KEY_STORED, text);
    data_ = std::move(dictionary);
}
