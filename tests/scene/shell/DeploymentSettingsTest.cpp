#include <gtest/gtest.h>

#include <map>
#include <string>

#include "BuildSettings.h"
#include "DeploymentSettings.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "support/HeadlessApp.h"

namespace {

class DeploymentSettingsTest : public zvtest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::setLogSink([this](const std::string& line) { logLines_.push_back(line); });
    }
    void TearDown() override {
        engine::setLogSink({});
        HeadlessTest::TearDown();
    }
    void writeSettings(const std::string& json) {
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(json, dataDir() + "settings.json"));
    }
    DeploymentSettings load() {
        return DeploymentSettings::load(dataDir(), [this](const char* name) -> const char* {
            auto it = env_.find(name);
            return it == env_.end() ? nullptr : it->second.c_str();
        });
    }
    std::string allLog() const {
        std::string s;
        for (const auto& l : logLines_) s += l + "\n";
        return s;
    }
    std::map<std::string, std::string> env_;
    std::vector<std::string> logLines_;
};

TEST_F(DeploymentSettingsTest, BuildDefaultsWithoutFileOrEnvironment) {
    DeploymentSettings s = load();
    EXPECT_EQ(s.gameServerUrl, build_settings::kGameServerUrl);
    EXPECT_EQ(s.signOnServerUrl, build_settings::kSignOnServerUrl);
    EXPECT_EQ(s.payServerUrl, build_settings::kPayServerUrl);
    EXPECT_EQ(s.contentHost, build_settings::kContentHost);
    EXPECT_EQ(s.storeKey, build_settings::kStoreKey);
    EXPECT_EQ(s.trackingKey.size(), 20u);
    for (const std::string& url : {s.installUrl, s.sharePageHost, s.sharePictureHost, s.storePageHost})
        EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
    EXPECT_EQ(s.getOrigin("game_server_url"), "build");
}

TEST_F(DeploymentSettingsTest, FileOverridesBuildAndEnvironmentOverridesFile) {
    writeSettings(R"({"game_server_url": "http://127.0.0.1:8001/", "content_host": "http://127.0.0.1:8004",
                      "pay_server_url": "http://127.0.0.1:8003"})");
    env_["ZOVAVEZAD_GAME_URL"] = "http://127.0.0.1:9001";
    DeploymentSettings s = load();
    EXPECT_EQ(s.gameServerUrl, "http://127.0.0.1:9001");
    EXPECT_EQ(s.getOrigin("game_server_url"), "ZOVAVEZAD_GAME_URL");
    EXPECT_EQ(s.contentHost, "http://127.0.0.1:8004");
    EXPECT_EQ(s.getOrigin("content_host"), "settings.json");
    EXPECT_EQ(s.payServerUrl, "http://127.0.0.1:8003");
    EXPECT_EQ(s.signOnServerUrl, build_settings::kSignOnServerUrl);
}

TEST_F(DeploymentSettingsTest, MalformedValuesAreIgnoredOneByOne) {
    struct Case {
        const char* env;
        const char* value;
        std::string DeploymentSettings::*member;
    };
    const Case cases[] = {
        {"ZOVAVEZAD_SIGNON_URL", "ftp://example.org", &DeploymentSettings::signOnServerUrl},
        {"ZOVAVEZAD_PAY_URL", "https://", &DeploymentSettings::payServerUrl},
        {"ZOVAVEZAD_CONTENT_HOST", "https://cdn.example/x?y=1", &DeploymentSettings::contentHost},
        {"ZOVAVEZAD_GAME_URL", "https://a b.example", &DeploymentSettings::gameServerUrl},
        {"ZOVAVEZAD_GAME_URL", "https://user:secret@game.example", &DeploymentSettings::gameServerUrl},
        {"ZOVAVEZAD_TRACKING_KEY", "abc&uid=7", &DeploymentSettings::trackingKey},
        {"ZOVAVEZAD_STORE_KEY", "1234", &DeploymentSettings::storeKey},
        {"ZOVAVEZAD_STORE_KEY", "ZZ0F3C9E1B7D24A68E13F0B9C7D2A415", &DeploymentSettings::storeKey},
    };
    const DeploymentSettings defaults = DeploymentSettings::createDefaults();
    for (const auto& c : cases) {
        env_.clear();
        env_[c.env] = c.value;
        DeploymentSettings s = load();
        EXPECT_EQ(s.*c.member, defaults.*c.member) << c.env << "=" << c.value;
        EXPECT_EQ(allLog().find(c.value), std::string::npos) << "rejected values are not echoed: " << c.value;
    }
}

TEST_F(DeploymentSettingsTest, BrokenFileKeepsDefaultsAndSaysSo) {
    writeSettings("{ not json");
    DeploymentSettings s = load();
    EXPECT_EQ(s.gameServerUrl, build_settings::kGameServerUrl);
    EXPECT_NE(allLog().find("settings.json is refused (not JSON"), std::string::npos) << allLog();

    writeSettings(R"({"game_server_url": 42, "unknown": "x", "signon_server_url": "http://127.0.0.1:7"})");
    s = load();
    EXPECT_EQ(s.gameServerUrl, build_settings::kGameServerUrl);
    EXPECT_EQ(s.signOnServerUrl, "http://127.0.0.1:7");
}

TEST_F(DeploymentSettingsTest, AFileWithAControlCharacterInANameOrDeepNestingIsRefusedWhole) {
    const std::string key = "00112233445566778899AABBCCDDEEFF";
    for (const std::string& text :
         {R"({"game_server_url":"http://127.0.0.1:7","store_key\u0000":")" + key + R"("})",
          R"({"game_server_url":"http://127.0.0.1:7","x":)" + std::string(10000, '[') + "}"}) {
        writeSettings(text);
        DeploymentSettings s = load();
        EXPECT_EQ(s.storeKey, build_settings::kStoreKey);
        EXPECT_EQ(s.gameServerUrl, build_settings::kGameServerUrl);
        EXPECT_NE(allLog().find("settings.json is refused ("), std::string::npos) << allLog();
        EXPECT_EQ(allLog().find(key), std::string::npos);
    }
}

TEST_F(DeploymentSettingsTest, StoreKeyNeverReachesTheLog) {
    const std::string key = "00112233445566778899AABBCCDDEEFF";
    const std::string badKey = "SECRETSECRETSECRET";
    writeSettings(R"({"store_key": ")" + key + R"("})");
    env_["ZOVAVEZAD_STORE_KEY"] = badKey;
    DeploymentSettings s = load();
    EXPECT_EQ(s.storeKey, key);
    EXPECT_EQ(s.getOrigin("store_key"), "settings.json");
    std::string described;
    for (const auto& line : s.describe()) described += line + "\n";
    EXPECT_NE(described.find("store_key: (hidden"), std::string::npos) << described;
    EXPECT_EQ(described.find(key), std::string::npos);
    EXPECT_EQ(allLog().find(badKey), std::string::npos) << allLog();
    EXPECT_NE(allLog().find("store_key"), std::string::npos) << "the rejected key is still named";
}

}  // namespace
