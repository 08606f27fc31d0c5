/*
 * Flattens a document into a table of texts that getConfigValue looks up. initData fills the table
 * from the files and onCDNDownloadSuccess replaces it later, both through parse.
 */
#include "ConfigNormalManager.h"

#include "ParseDataManager.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"

bool ConfigNormalManager::initData() {
    auto dictionary = ParseDataManager::file2DictByFile(engine::FileUtils::getInstance()->getWritablePath() +
                                                        getCdnFileName());
    // A downloaded copy that is missing or does not parse falls through to the packaged one.
    if (!dictionary) dictionary = ParseDataManager::file2DictByFile(DEFAULT_FILE);
    return parse(dictionary ? &*dictionary : nullptr);
}

bool ConfigNormalManager::parse(const engine::ValueMap* dictionary) {
    if (!dictionary) return false;
    // Cleared after the null check, so a failed parse keeps the old settings, while a setting
    // absent from the new document disappears.
    values_.clear();
    for (const auto& [key, value] : *dictionary) values_[key] = value.asString();
    return true;
}

void ConfigNormalManager::onCDNDownloadSuccess(const std::string&, const unsigned char* data,
                                               uint32_t length) {
    auto dictionary = ParseDataManager::file2DictByContent(data, length);
    if (!parse(dictionary ? &*dictionary : nullptr))
        engine::log("ConfigNormalManager: the downloaded configuration does not parse; kept the one in use");
}

std::string ConfigNormalManager::getConfigValue(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}
