// Fixture of the purchase and share scenes: a headless scene, the message queue signed on at the shared
// devserver, and the desktop host's simulated store and share service, answering by themselves (or
// asking in their dialog) as each test sets them.
#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <vector>

#include "../../net/NetTestSupport.h"
#include "AudioManager.h"
#include "DBUtils.h"
#include "DesktopHost.h"
#include "EnergySystemManager.h"
#include "FacebookSDK.h"
#include "FacebookShareManager.h"
#include "InAppPurchaseManager.h"
#include "InAppPurchaseWindow.h"
#include "LocaleManager.h"
#include "MaskLayer.h"
#include "NetworkManager.h"
#include "SecureMapStorageUtils.h"
#include "UserInfoManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/event/NotificationCenter.h"
#include "engine/scene/Armature.h"
#include "support/HeadlessApp.h"

namespace purchasetest {

using RidazoredIvu::SERVICE;

class PurchaseTest : public zvtest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::AudioEngine::useNullBackend();
        AudioManager::getInstance()->end();
        ASSERT_TRUE(AudioManager::getInstance()->initialize());
        LocaleManager::getInstance()->initialize();
        server().reset();
        token_ = nettest::signOnDirectly(server(), "purchase-test-device");
        ASSERT_FALSE(token_.empty());
        startClient();
        setGold(5);
        for (const char* name : {EnergySystemManager::EVENT_MAPUIHUDUP_SHOWSEED,
                                 EnergySystemManager::EVENT_PURCHASE_GOLD_FINISH}) {
            const std::string n = name;
            engine::NotificationCenter::getInstance()->addObserver(
                this,
                [this, n](engine::Ref* o) {
                    posted_.push_back(n + "=" + (NotificationBool::getValueOf(o, false) ? "true" : "false"));
                },
                name);
        }
    }
    void TearDown() override {
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        server().clearFaults();
        settle();
        stopClient();
        AudioManager::getInstance()->end();
        HeadlessTest::TearDown();
    }

    static nettest::DevServer& server() { return nettest::sharedServer(); }
    static NetworkManager* nm() { return NetworkManager::getInstance(); }
    static InAppPurchaseManager* shop() { return InAppPurchaseManager::getInstance(); }
    static int gold() { return UserInfoManager::getInstance()->getUserGold(); }
    static void setGold(int n) {
        SecureMapStorageUtils::getInstance()->setItem(UserInfoManager::KEY_HARD_CURRENCY, std::to_string(n));
    }

    /// The game side as at a start: queue signed on and initialised, the host installed and answered.
    void startClient() {
        nm()->reset();
        nm()->setServiceBaseUrl(SERVICE::GAME, server().gameUrl());
        nm()->setServiceBaseUrl(SERVICE::SIGN_ON, server().signOnUrl());
        nm()->setServiceBaseUrl(SERVICE::PAYMENT, server().payUrl());
        SecureMapStorageUtils::getInstance()->setItem("key_user_bearer_token", token_);
        ASSERT_TRUE(nm()->initialize());
        hostOptions_.dataDir = dataDir() + "/";
        host_ = std::make_unique<desktop::DesktopHost>(hostOptions_);
        HostInterface::install(host_.get());
        shop()->initialize();
        FacebookSDK::getInstance()->initialize();
    }
    /// The process ends: nothing in flight or in memory survives, only the stores on disk.
    void stopClient() {
        nm()->reset();
        host_.reset();
        HostInterface::setPurchaseHandler(nullptr);
        HostInterface::setShareHandler(nullptr);
        HostInterface::setPurchaseStepHandler(nullptr);
        FacebookSDK::getInstance()->reset();
        FacebookShareManager::getInstance()->reset();
        SecureMapStorageUtils::destroyInstance();
        DBUtils::destroyInstance();
    }
    /// A restart: the scene's windows go with the process.
    void restart() {
        ASSERT_TRUE(settle());
        stopClient();
        scene()->removeAllChildren();
        startClient();
    }

    /// Frames of game time while the HTTP client's completions are delivered, until pred holds.
    bool runUntil(const std::function<bool()>& pred, double seconds = 10) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine::Director::getInstance()->drainMainThreadQueue();
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    /// Every request answered and handled.
    static bool settle() {
        return nettest::pumpUntil([] {
            auto* http = engine::HttpClient::getInstance();
            return nm()->getInFlightCount() == 0 && http->getInFlightCount() == 0 &&
                   http->getPendingCount() == 0;
        });
    }

    /// The shop as the map bar opens it, ready for taps.
    InAppPurchaseWindow* openShop() {
        shop()->openPurchaseWindow(true);
        advance(kWindowReadySeconds);
        return findOpenWindow<InAppPurchaseWindow>();
    }
    /// Taps the price button of a pack's row in the open shop.
    bool tapPack(PRODUCT_ITEM_TYPE type) {
        auto* window = findOpenWindow<InAppPurchaseWindow>();
        if (!window) return false;
        for (const auto& item : window->getItems())
            if (item->getProductType() == type) {
                tapCentre(item->getPriceButton());
                return true;
            }
        return false;
    }
    /// Buys a pack from the shop and waits until the flow has shown its result window.
    template <class W>
    W* buy(PRODUCT_ITEM_TYPE type) {
        if (!openShop() || !tapPack(type)) return nullptr;
        runUntil([this] { return findOpenWindow<W>() != nullptr; });
        settle();
        return findOpenWindow<W>();
    }

    /// The logged messages of a name: their fields, in arrival order.
    static std::vector<std::string> logged(const std::string& name, const char* field) {
        std::vector<std::string> out;
        auto doc = server().messages(name);
        if (!doc.HasMember("messages")) return out;
        for (const auto& m : doc["messages"].GetArray()) {
            const auto& f = m["fields"];
            if (!f.HasMember(field))
                out.push_back("?");
            else if (f[field].IsString())
                out.push_back(f[field].GetString());
            else if (f[field].IsUint64())
                out.push_back(std::to_string(f[field].GetUint64()));
            else if (f[field].IsInt64())
                out.push_back(std::to_string(f[field].GetInt64()));
            else
                out.push_back("?");
        }
        return out;
    }
    /// Sequence numbers of a name's messages as the server received them.
    static std::vector<int64_t> arrivals(const std::string& name) {
        std::vector<int64_t> out;
        auto doc = server().messages(name);
        if (doc.HasMember("messages"))
            for (const auto& m : doc["messages"].GetArray()) out.push_back(m["seq"].GetInt64());
        return out;
    }
    static bool masked() {
        return engine::Director::getInstance()->getRunningScene()->getChildByName(MaskLayer::NAME) != nullptr;
    }
    template <class W>
    size_t countWindows() const {
        size_t n = 0;
        for (const auto& child : scene()->getChildren())
            if (dynamic_cast<W*>(child.get())) ++n;
        return n;
    }

    desktop::DesktopHostOptions hostOptions_ = [] {
        desktop::DesktopHostOptions o;
        o.openExternally = false;
        o.storeAnswer = HostInterface::Outcome::SUCCEEDED;
        o.shareAnswer = HostInterface::Outcome::SUCCEEDED;
        return o;
    }();
    std::unique_ptr<desktop::DesktopHost> host_;
    std::string token_;
    std::vector<std::string> posted_;
};

}  // namespace purchasetest
