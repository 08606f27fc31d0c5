/// Where this build talks to: server and content endpoints, share and store hosts, the install tracker
/// and the local store's protection key. Build defaults, overridden on the desktop by
/// "<data-dir>/settings.json" and then by environment variables.
#pragma once

#include <functional>
#include <string>
#include <vector>

/// One resolved set of deployment settings.
struct DeploymentSettings {
    std::string gameServerUrl;
    std::string signOnServerUrl;
    std::string payServerUrl;
    std::string contentHost;
    std::string installUrl;
    std::string trackingKey;
    std::string sharePageHost;
    std::string sharePictureHost;
    std::string storePageHost;
    /// Protection key of the local store; never logged or shown.
    std::string storeKey;
    /// Key the desktop host's simulated store signs its receipts with (the payment service checks them
    /// with the same); never logged or shown.
    std::string storeReceiptKey;

    /// Where each value came from: "build", "settings.json" or the variable's name.
    struct Origin {
        std::string key;
        std::string source;
    };
    std::vector<Origin> origins;

    /// Reads the environment (tests pass their own); returns null for an unset variable.
    using EnvLookup = std::function<const char*(const char* name)>;

    /// The build's defaults.
    static DeploymentSettings createDefaults();
    /// Defaults, then the settings file of the data directory (when present), then the environment.
    /// Malformed values are ignored with a warning naming the key (never the store key's value).
    static DeploymentSettings load(const std::string& dataDir, const EnvLookup& env);
    /// The settings in force for this process (the build's defaults until the host installs others).
    static const DeploymentSettings& getCurrent();
    static void setCurrent(const DeploymentSettings& settings);

    /// Where the value of a settings key came from ("build" when it was never overridden).
    std::string getOrigin(const std::string& key) const;
    /// One line per setting for the start-up log; the store key appears only as its origin.
    std::vector<std::string> describe() const;
};
