/*
 * Keeps one parsed configuration in memory, taken from a downloaded copy in the writable path, the
 * bundled default, or bytes just downloaded. A source that fails to parse never replaces data
 * already held.
 */
#include "ConfigActivityManager.h"

#include "ParseDataManager.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"

namespace {
std::string downloadedPath() {
    return engine::FileUtils::getInstance()->getWritablePath() + ConfigActivityManager::getCdnFileName();
}
}  // namespace

void ConfigActivityManager::loadConfigDataByFile(const std::string& path) {
    auto dictionary = ParseDataManager::file2DictByFile(path);
    // A failed parse leaves data_ as it was, which lets callers try several files in turn.
    if (dictionary) data_ = std::move(dictionary);
}

bool ConfigActivityManager::initData() {
    data_.reset();
    loadConfigDataByFile(downloadedPath());
    if (!data_) loadConfigDataByFile(DEFAULT_FILE);
    return data_.has_value();
}

void ConfigActivityManager::onCDNDownloadSuccess(const std::string&, const unsigned char* data,
                                                 uint32_t length) {
    auto dictionary = ParseDataManager::file2DictByContent(data, length);
    if (!dictionary) {
        engine::log(
            "ConfigActivityManager: the downloaded configuration does not parse; kept the one in use");
        return;
    }
    data_ = std::move(dictionary);
}

// Loads lazily when initData has not run or found nothing; null means neither file parsed.
const engine::ValueMap* ConfigActivityManager::getConfigData() {
    if (!data_) {
        loadConfigDataByFile(DEFAULT_FILE);
        // The downloaded copy, when it reads, wins over the default.
        if (engine::FileUtils::getInstance()->isFileExist(downloadedPath()))
            loadConfigDataByFile(downloadedPath());
    }
    // Points into data_ itself, so a later initData or successful download changes or empties what
    // the caller holds.
    return data_ ? &*data_ : nullptr;
}
