// Fixture of the sign-on tests: the start-up chain run against the shared devserver (or against no
// network at all) with a stub host, and a way to start over on a fresh data directory, as a new
// installation on the same device does.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../NetTestSupport.h"
#include "DeploymentSettings.h"
#include "GlobalManager.h"
#include "LevelManager.h"
#include "NetworkManager.h"
#include "SecureMapStorageUtils.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"
#include "support/HeadlessApp.h"
#include "support/StubHost.h"

namespace signontest {

using RidazoredIvu::SERVICE;

class SignOnTest : public zvtest::HeadlessTest {
public:
    void SetUp() override {
        zvtest::HeadlessTest::SetUp();
        server().reset();
        restart();
        host_ = std::make_unique<zvtest::StubHost>();
        host_->texts[HostInterface::DeviceText::VENDOR_ID] = "signon-device";
        DeploymentSettings settings = DeploymentSettings::createDefaults();
        settings.installUrl = server().contentUrl();
        settings.trackingKey = "ZVTESTTRACKINGKEY001";
        DeploymentSettings::setCurrent(settings);
        online();
    }

    void TearDown() override {
        server().clearFaults();
        settle();
        restart();
        host_.reset();
        DeploymentSettings::setCurrent(DeploymentSettings::createDefaults());
        zvtest::HeadlessTest::TearDown();
    }

    static NetworkManager* nm() { return NetworkManager::getInstance(); }
    static GlobalManager* gm() { return GlobalManager::getInstance(); }
    static nettest::DevServer& server() { return nettest::sharedServer(); }

    /// Every service on the devserver.
    static void online() {
        nm()->setServiceBaseUrl(SERVICE::GAME, server().gameUrl());
        nm()->setServiceBaseUrl(SERVICE::SIGN_ON, server().signOnUrl());
        nm()->setServiceBaseUrl(SERVICE::PAYMENT, server().payUrl());
    }
    /// Every service on a port nobody listens on: requests fail at once, as without network.
    static void offline() {
        for (SERVICE s : {SERVICE::GAME, SERVICE::SIGN_ON, SERVICE::PAYMENT})
            nm()->setServiceBaseUrl(s, "http://127.0.0.1:1");
    }

    /// Managers forget what a process keeps in memory (the stored values stay).
    static void restart() {
        nm()->reset();
        gm()->reset();
        LevelManager::getInstance()->reset();
    }

    /// Starts over on an empty data directory (a new installation on the same device).
    void reinstall() {
        settle();
        restart();
        SecureMapStorageUtils::destroyInstance();
        dirs_.push_back(std::make_unique<zvtest::TempDir>());
        engine::FileUtils::getInstance()->setWritablePath(dirs_.back()->path());
        engine::SettingsStore::reload();
    }

    static bool settle(double seconds = 15) {
        return nettest::pumpUntil(
            [] {
                auto* http = engine::HttpClient::getInstance();
                return nm()->getInFlightCount() == 0 && http->getInFlightCount() == 0 &&
                       http->getPendingCount() == 0;
            },
            seconds);
    }

    static std::string item(const std::string& key) {
        return SecureMapStorageUtils::getInstance()->getItem(key);
    }

    /// The devserver's account of this test's device, as its admin view shows it.
    static rapidjson::Document accounts() { return server().getJson("/__accounts"); }

    std::unique_ptr<zvtest::StubHost> host_;
    std::vector<std::unique_ptr<zvtest::TempDir>> dirs_;
};

}  // namespace signontest
