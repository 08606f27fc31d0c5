/*
 * Decides how a newer application version is offered to the player. The configured version is
 * compared with this build's, and a saved mark then picks one of two outcomes: without it the
 * window is due, with it the map's button is. Showing the window does not set the mark here;
 * UpdateWindow does that once it is built.
 */
#include "UpdateManager.h"

#include <cctype>
#include <vector>

#include "ConfigNormalManager.h"
#include "DeploymentSettings.h"
#include "GameConfigManager.h"
#include "MobileDevice.h"
#include "WindowOpener.h"
#include "engine/io/SettingsStore.h"

namespace {

/// The runs of digits in a version text, as numbers ("V1.0.10" gives 1, 0, 10).
std::vector<unsigned long long> versionNumbers(const std::string& text) {
    std::vector<unsigned long long> numbers;
    size_t i = 0;
    while (i < text.size()) {
        // The cast keeps bytes above 127 from reaching isdigit as negative values, which would be
        // undefined behaviour.
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        unsigned long long n = 0;
        // Very long runs saturate rather than wrap.
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
            n = n > 1'000'000'000'000ULL ? n : n * 10 + static_cast<unsigned>(text[i] - '0');
        numbers.push_back(n);
    }
    return numbers;
}

}  // namespace

int UpdateManager::compareVersions(const std::string& a, const std::string& b) {
    const auto x = versionNumbers(a), y = versionNumbers(b);
    if (x.empty() || y.empty()) return x.empty() == y.empty() ? 0 : (x.empty() ? -1 : 1);
    for (size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
        // "V1.2" against "V1.2.1" compares 1 with 1, 2 with 2, then 0 with 1, and gives -1.
        const unsigned long long p = i < x.size() ? x[i] : 0, q = i < y.size() ? y[i] : 0;
        if (p != q) return p < q ? -1 : 1;
    }
    return 0;
}

bool UpdateManager::newVersionAvailable() {
    const std::string newest = ConfigNormalManager::getInstance()->getConfigValue("app_version");
    return !newest.empty() && compareVersions(newest, __getCurrentVersion()) > 0;
}

bool UpdateManager::getShownMark() {
    // The version text itself is the key, so a build with another version starts without a mark.
    return engine::SettingsStore::getInstance()->getBoolForKey(__getCurrentVersion(), false);
}

void UpdateManager::setShownMark(bool shown) {
    auto* settings = engine::SettingsStore::getInstance();
    settings->setBoolForKey(__getCurrentVersion(), shown);
    settings->flush();
}

bool UpdateManager::needPopUpdateWindow() { return newVersionAvailable() && !getShownMark(); }

bool UpdateManager::needShowUpdateButton() { return newVersionAvailable() && getShownMark(); }

void UpdateManager::showUpdateWindow() {
    if (WindowOpener* opener = WindowOpener::getInstance("showUpdateWindow")) opener->openUpdateWindow();
}

void UpdateManager::showUpdateWindowIfDue() {
    if (needPopUpdateWindow()) showUpdateWindow();
}

std::string UpdateManager::getStorePageUrl() {
    // STORE_PAGE_PATH begins with a slash, so those ending the host are dropped to leave a single
    // one between the two.
    std::string host = DeploymentSettings::getCurrent().storePageHost;
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host + STORE_PAGE_PATH;
}

void UpdateManager::goUpdateNewVersion() { MobileDevice::openUrl(getStorePageUrl()); }
