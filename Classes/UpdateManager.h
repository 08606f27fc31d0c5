/// The update invitation: when the normal configuration names a newer application version than this
/// build, the player is invited once to update, and the map's bottom bar offers an update button
/// afterwards.
#pragma once

#include <string>

/// Static decisions of the update check; main thread only.
class UpdateManager {
public:
    /// The store page path and query after the store host.
    static constexpr const char* STORE_PAGE_PATH = "/store/apps/details?id=com.qel.solitaire";

    /// The configured "app_version" is newer than this build's version.
    static bool newVersionAvailable();
    /// A newer version exists and the invitation was not shown for this build.
    static bool needPopUpdateWindow();
    /// A newer version exists and the invitation was shown for this build.
    static bool needShowUpdateButton();
    /// Adds the invitation to the running scene.
    static void showUpdateWindow();
    /// Shows the invitation when it is due (the play scene's entry and the map's opening call it).
    static void showUpdateWindowIfDue();
    /// Opens the store page through the host.
    static void goUpdateNewVersion();

    /// Compares two version texts by their numbers, component by component ("V1.0.10" after
    /// "V1.0.7"; missing components count as 0): negative, zero or positive. A text without any digit
    /// sorts before every version.
    static int compareVersions(const std::string& a, const std::string& b);
    /// The store page's address.
    static std::string getStorePageUrl();
    /// Sets the shown mark of this build (the invitation sets it).
    static void setShownMark(bool shown);
    static bool getShownMark();
};
