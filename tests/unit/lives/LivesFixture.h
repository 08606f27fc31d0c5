// Shared fixture of the lives tests: the headless app with a pinned wall clock, the recording audio
// backend, the packaged texts, stored lives set as raw text, and a record of the notifications posted.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "AudioCues.h"
#include "AudioManager.h"
#include "EnergySystemManager.h"
#include "LocaleManager.h"
#include "UserInfoManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/event/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "engine/util/WallClock.h"
#include "support/HeadlessApp.h"

namespace zvtest {

/// One posted notification: its name and the value it carried, if any.
struct Posted {
    std::string name;
    std::optional<int> number;
    std::optional<bool> flag;
};

class LivesTest : public HeadlessTest {
protected:
    /// 2024-03-01 12:00:00 UTC: an arbitrary pinned "now".
    static constexpr int64_t kStartSeconds = 1709294400;

    void SetUp() override {
        HeadlessTest::SetUp();
        engine::WallClock::setMilliseconds(kStartSeconds * 1000);
        engine::AudioEngine::useNullBackend();
        AudioManager::getInstance()->end();
        ASSERT_TRUE(AudioManager::getInstance()->initialize());
        LocaleManager::getInstance()->initialize();
        engine::AudioEngine::clearRecordedCalls();
        for (const char* name :
             {UserInfoManager::EVENT_GOLD_NUMBER_CHANGED, UserInfoManager::EVENT_ENERGY_COUNT_CHANGED,
              EnergySystemManager::EVENT_ENERGY_REST_TIME_UPDATED,
              EnergySystemManager::EVENT_MAPUIHUDUP_SHOWSEED,
              EnergySystemManager::EVENT_MAPUIHUDUP_SHOWSEEDANDGOLD}) {
            const std::string n = name;
            engine::NotificationCenter::getInstance()->addObserver(
                this,
                [this, n](engine::Ref* object) {
                    Posted p{n, std::nullopt, std::nullopt};
                    if (auto* i = dynamic_cast<NotificationInt*>(object)) p.number = i->getValue();
                    if (auto* b = dynamic_cast<NotificationBool*>(object)) p.flag = b->getValue();
                    posted_.push_back(p);
                },
                name);
        }
    }
    void TearDown() override {
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        AudioManager::getInstance()->end();
        HeadlessTest::TearDown();
    }

    static UserInfoManager* user() { return UserInfoManager::getInstance(); }
    static EnergySystemManager* lives() { return EnergySystemManager::getInstance(); }
    static int64_t now() { return engine::WallClock::nowSeconds(); }
    static void passSeconds(int64_t s) { engine::WallClock::advanceMilliseconds(s * 1000); }

    /// Stores a lives value (raw text) and its update time, without any announcement.
    static void storeLives(const std::string& value, int64_t secondsAgo) {
        user()->setItem(UserInfoManager::KEY_ENERGY, value);
        user()->setItem(UserInfoManager::KEY_ENERGY_TIME, std::to_string(now() - secondsAgo));
    }
    static void storeGold(const std::string& value) {
        user()->setItem(UserInfoManager::KEY_HARD_CURRENCY, value);
    }
    static std::string stored(const char* key) { return user()->getItem(key); }

    /// How many times the notification was posted.
    size_t postsOf(const std::string& name) const {
        return std::count_if(posted_.begin(), posted_.end(), [&](const Posted& p) { return p.name == name; });
    }
    /// The payloads of every post of a notification, in order.
    std::vector<Posted> postsNamed(const std::string& name) const {
        std::vector<Posted> out;
        for (const auto& p : posted_)
            if (p.name == name) out.push_back(p);
        return out;
    }
    static size_t coinSounds() {
        const auto& calls = engine::AudioEngine::getRecordedCalls();
        return std::count_if(calls.begin(), calls.end(), [](const engine::AudioCall& c) {
            return c.kind == engine::AudioCall::Kind::PLAY && c.file == AudioCues::CONSUME_GOLD_COIN;
        });
    }
    /// The running scene's children of one type.
    template <class T>
    std::vector<T*> childrenOf() const {
        std::vector<T*> out;
        for (const auto& child : scene()->getChildren())
            if (auto* t = dynamic_cast<T*>(child.get())) out.push_back(t);
        return out;
    }

    std::vector<Posted> posted_;
};

}  // namespace zvtest
