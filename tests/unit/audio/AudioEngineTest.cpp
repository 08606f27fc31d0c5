// The audio engine over its two backends: the recording null backend and SDL2_mixer on SDL's
// silent dummy driver. fixtures/tone.mp3 is a 0.4 s sine made with
//   sox -n -r 22050 -c 1 -b 16 tone.wav synth 0.4 sine 660 fade 0.02 0.4 0.05 && lame -b 32 tone.wav tone.mp3
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/AudioBackendMixer.h"
#include "engine/audio/AudioEngine.h"
#include "support/HeadlessApp.h"

using engine::AudioCall;
using engine::AudioEngine;
using engine::AudioState;

namespace {

const char* const TONE = "tests/unit/audio/fixtures/tone.mp3";

// Gives each test the recording backend, with no sound device involved. TearDown closes the engine
// before the base fixture is taken down, so no playback carries over to the next test.
class AudioEngineNullTest : public zvtest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        AudioEngine::useNullBackend();
    }
    void TearDown() override {
        AudioEngine::end();
        HeadlessTest::TearDown();
    }
};

// Five calls give six records, because opening the engine is recorded ahead of the first play. The
// exact count also requires the log to be empty when the test starts.
TEST_F(AudioEngineNullTest, RecordsEveryCallWithFileLoopAndVolume) {
    int music = AudioEngine::play("res/audio/map.mp3", true, 0.5f);
    int effect = AudioEngine::play("res/audio/hint.mp3");
    AudioEngine::setVolume(music, 0.25f);
    AudioEngine::pause(music);
    AudioEngine::stop(effect);

    const auto& calls = AudioEngine::getRecordedCalls();
    // Must be an ASSERT: the lines below index the list up to 5 and may not run on a shorter one.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].kind, AudioCall::Kind::INITIALIZE);
    EXPECT_EQ(calls[1].kind, AudioCall::Kind::PLAY);
    EXPECT_EQ(calls[1].audioId, music);
    EXPECT_EQ(calls[1].file, "res/audio/map.mp3");
    EXPECT_TRUE(calls[1].loop);
    EXPECT_FLOAT_EQ(calls[1].volume, 0.5f);
    EXPECT_EQ(calls[2].file, "res/audio/hint.mp3");
    EXPECT_FALSE(calls[2].loop);
    EXPECT_FLOAT_EQ(calls[2].volume, 1.f);
    EXPECT_EQ(calls[3].kind, AudioCall::Kind::SET_VOLUME);
    EXPECT_FLOAT_EQ(calls[3].volume, 0.25f);
    EXPECT_EQ(calls[4].kind, AudioCall::Kind::PAUSE);
    // pause and stop receive only an id, so the engine has to look up the file name for the record
    // itself.
    EXPECT_EQ(calls[4].file, "res/audio/map.mp3");
    EXPECT_EQ(calls[5].kind, AudioCall::Kind::STOP);
    EXPECT_EQ(calls[5].file, "res/audio/hint.mp3");
    EXPECT_NE(music, effect);
    EXPECT_EQ(AudioEngine::getState(music), AudioState::PAUSED);
    // A stopped playback gives up its id and reports NONE, while a paused one keeps it.
    EXPECT_EQ(AudioEngine::getState(effect), AudioState::NONE);
}

TEST_F(AudioEngineNullTest, ResumeAllWakesOnlyWhatPauseAllPaused) {
    int playing = AudioEngine::play("a.mp3", true);
    int pausedBefore = AudioEngine::play("b.mp3", true);
    // Paused on its own before pauseAll, so resumeAll must leave it alone. An engine that simply
    // resumed everything paused would fail on the last line.
    AudioEngine::pause(pausedBefore);
    AudioEngine::pauseAll();
    EXPECT_EQ(AudioEngine::getState(playing), AudioState::PAUSED);
    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::getState(playing), AudioState::PLAYING);
    EXPECT_EQ(AudioEngine::getState(pausedBefore), AudioState::PAUSED);
}

TEST_F(AudioEngineNullTest, EndForgetsPlaybacksAndTheNextPlayOpensAgain) {
    int id = AudioEngine::play("a.mp3", true);
    AudioEngine::end();
    EXPECT_FALSE(AudioEngine::isInitialized());
    // Controls on a closed engine do nothing and are not recorded.
    size_t before = AudioEngine::getRecordedCalls().size();
    // The id was valid until end(), so this checks a stale id and not one that never existed.
    AudioEngine::pause(id);
    AudioEngine::pauseAll();
    EXPECT_EQ(AudioEngine::getRecordedCalls().size(), before);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::NONE);

    EXPECT_NE(AudioEngine::play("a.mp3"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_TRUE(AudioEngine::isInitialized());
    // The count was taken after end(), so this index is the first record made by the reopening
    // play.
    EXPECT_EQ(AudioEngine::getRecordedCalls()[before].kind, AudioCall::Kind::INITIALIZE);
}

TEST_F(AudioEngineNullTest, EmptyFileNameYieldsTheInvalidId) {
    EXPECT_EQ(AudioEngine::play(""), AudioEngine::INVALID_AUDIO_ID);
}

// Runs the real mixer on SDL's dummy driver. With the fallback off, a driver that does not open
// fails the test in SetUp, and the test body is then skipped.
class AudioEngineMixerTest : public zvtest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::MixerAudioOptions options;
        options.driver = "dummy";
        options.fallBackToDummy = false;
        AudioEngine::useMixerBackend(options);
        ASSERT_TRUE(AudioEngine::lazyInit());
    }
    void TearDown() override {
        // Replaces the mixer even when SetUp failed, since googletest still calls TearDown then.
        // Later tests do not inherit the mixer backend.
        AudioEngine::useNullBackend();
        HeadlessTest::TearDown();
    }
    // Waits (real time: the dummy driver consumes sound at its natural speed) for a playback to end.
    static bool waitForEnd(int id, double seconds) {
        // The steady clock keeps the limit right if the system time is changed. The state is
        // polled every 10 ms, and NONE is the sign that the sound has ended.
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            if (AudioEngine::getState(id) == AudioState::NONE) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
};

TEST_F(AudioEngineMixerTest, DecodesAndPlaysTheFixtureAndEveryShippedMp3) {
    std::vector<std::string> files{TONE};
    std::error_code ec;
    // The error_code overload gives an empty range when the folder cannot be opened, so the test
    // then runs on the fixture alone and does not throw.
    for (const auto& e : std::filesystem::directory_iterator(std::string(ZV_SOURCE_ROOT) + "/res/audio", ec))
        if (e.path().extension() == ".mp3") files.push_back("res/audio/" + e.path().filename().string());
    for (const auto& file : files) {
        SCOPED_TRACE(file);
        // Looping keeps even a very short sound from ending before its state is read.
        int id = AudioEngine::play(file, true, 0.5f);
        ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
        EXPECT_EQ(AudioEngine::getState(id), AudioState::PLAYING);
        EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.5f);
        // Stopping each sound before the next keeps playbacks from piling up over the whole
        // folder.
        AudioEngine::stop(id);
        EXPECT_EQ(AudioEngine::getState(id), AudioState::NONE);
    }
}

TEST_F(AudioEngineMixerTest, PauseResumeAndPauseAllFollowEachPlayback) {
    // Both playbacks loop, so neither can end by itself and blur the state checks. One is paused
    // alone and the other by pauseAll, which shows that resumeAll tells them apart.
    int a = AudioEngine::play(TONE, true);
    int b = AudioEngine::play(TONE, true);
    AudioEngine::pause(a);
    EXPECT_EQ(AudioEngine::getState(a), AudioState::PAUSED);
    AudioEngine::pauseAll();
    EXPECT_EQ(AudioEngine::getState(b), AudioState::PAUSED);
    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::getState(b), AudioState::PLAYING);
    EXPECT_EQ(AudioEngine::getState(a), AudioState::PAUSED);
    AudioEngine::resume(a);
    EXPECT_EQ(AudioEngine::getState(a), AudioState::PLAYING);
    AudioEngine::stopAll();
    EXPECT_EQ(AudioEngine::getState(a), AudioState::NONE);
    EXPECT_EQ(AudioEngine::getState(b), AudioState::NONE);
}

TEST_F(AudioEngineMixerTest, AnEndedEffectLosesItsIdAndDoesNotControlTheNextSoundOnItsVoice) {
    int once = AudioEngine::play(TONE);
    ASSERT_NE(once, AudioEngine::INVALID_AUDIO_ID);
    // The fixture lasts about 0.4 s, so 5 s leaves ample room on a slow machine. The next sound
    // must start only after this end, when the voice is free for reuse.
    ASSERT_TRUE(waitForEnd(once, 5.0));
    int next = AudioEngine::play(TONE, true);
    // Both calls use the id of the finished sound. If ids were tied to the voice, they would pause
    // or stop the new playback.
    AudioEngine::pause(once);
    AudioEngine::stop(once);
    EXPECT_EQ(AudioEngine::getState(next), AudioState::PLAYING);
}

TEST_F(AudioEngineMixerTest, MissingOrUndecodableFilesYieldTheInvalidId) {
    std::string junk = dataDir() + "junk.mp3";
    // The temporary stream closes at the end of the statement, so the text is on disk before play
    // opens the file.
    std::ofstream(junk) << "this is not a sound";
    EXPECT_EQ(AudioEngine::play("res/audio/no_such_sound.mp3"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::play(junk), AudioEngine::INVALID_AUDIO_ID);
    // A valid file must still play after the two failures, so a failed load may not leave the
    // engine unusable.
    EXPECT_NE(AudioEngine::play(TONE), AudioEngine::INVALID_AUDIO_ID);
}

// Uses no fixture because it picks its own driver options. The same unknown driver is tried twice:
// without the fallback the engine stays closed and play returns the invalid id, with it lazyInit
// succeeds.
TEST(AudioEngineMixerDevice, WithoutADeviceTheDummyDriverTakesOver) {
    engine::MixerAudioOptions options;
    options.driver = "no_such_driver";
    options.fallBackToDummy = false;
    AudioEngine::useMixerBackend(options);
    EXPECT_FALSE(AudioEngine::lazyInit());
    EXPECT_EQ(AudioEngine::play(TONE), AudioEngine::INVALID_AUDIO_ID);

    options.fallBackToDummy = true;
    // The backend is set again because the changed options have to be handed over before the
    // second lazyInit.
    AudioEngine::useMixerBackend(options);
    EXPECT_TRUE(AudioEngine::lazyInit());
    // Leaves the null backend in place for the tests that follow, as no TearDown does it here.
    AudioEngine::useNullBackend();
}

}  // namespace
