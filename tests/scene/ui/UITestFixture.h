// Shared fixture of the UI scene tests: the headless app with the recording audio backend, the
// packaged texts, a back-key monitor like the play scene's, and helpers to count tap sounds.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "AudioCues.h"
#include "AudioManager.h"
#include "LocaleManager.h"
#include "SecureMapStorageUtils.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessApp.h"

namespace zvtest {

/// The game's font when it is packaged, else DejaVu Sans (label widths need a readable font).
inline engine::TTFConfig uiTestFont(float size = 40) {
    engine::TTFConfig config;
    config.fontSize = size;
    for (const char* p :
         {ZV_SOURCE_ROOT "/res/font/tovik_QEL.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
        if (std::filesystem::exists(p)) {
            config.fontFilePath = p;
            break;
        }
    return config;
}

class UITest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        SecureMapStorageUtils::destroyInstance();
        engine::AudioEngine::useNullBackend();
        AudioManager::getInstance()->end();
        ASSERT_TRUE(AudioManager::getInstance()->initialize());
        LocaleManager::getInstance()->initialize();
        // The play scene's back-key monitor turns the released back key into "event_go2parent".
        backKey_ = engine::EventListenerKeyboard::create();
        backKey_->onKeyReleased = [](engine::KeyCode code, engine::Event*) {
            if (code == engine::KeyCode::KEY_BACK)
                engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("event_go2parent");
        };
        dispatcher()->addEventListenerWithFixedPriority(backKey_.get(), 1);
        engine::AudioEngine::clearRecordedCalls();
    }
    void TearDown() override {
        AudioManager::getInstance()->end();
        HeadlessTest::TearDown();
    }
    static engine::EventDispatcher* dispatcher() {
        return engine::Director::getInstance()->getEventDispatcher();
    }
    /// How many times a sound file was started.
    static size_t playsOf(const std::string& file) {
        const auto& calls = engine::AudioEngine::getRecordedCalls();
        return std::count_if(calls.begin(), calls.end(), [&](const engine::AudioCall& c) {
            return c.kind == engine::AudioCall::Kind::PLAY && c.file == file;
        });
    }
    static size_t taps() { return playsOf(AudioCues::OPEN_CLOSE_TAP); }
    /// World position of a point of a node given in its own coordinates.
    static engine::Vec2 worldOf(const engine::Node* node, const engine::Vec2& local) {
        return node->convertToWorldSpace(local);
    }
    /// World position of a node's centre.
    static engine::Vec2 centreOf(const engine::Node* node) {
        const auto& s = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    }
    void back() { key(6); }

    engine::RefPtr<engine::EventListenerKeyboard> backKey_;
};

}  // namespace zvtest
