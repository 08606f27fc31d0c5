// The audio manager against the recording null backend: switches, track bookkeeping, background and
// foreground.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "AudioCues.h"
#include "AudioManager.h"
#include "GameConfigManager.h"
#include "SecureMapStorageUtils.h"
#include "engine/audio/AudioBackendMixer.h"
#include "engine/audio/AudioEngine.h"
#include "support/HeadlessApp.h"

using engine::AudioCall;
using engine::AudioEngine;
using engine::AudioState;

namespace {

// The tests write these keys through GameConfigManager and the audio manager reads its switches
// back by the same text, so a changed key must change here too.
const char* const MUSIC_KEY = "game_config_toggle_background_music";
const char* const EFFECT_KEY = "game_config_toggle_audio_effect";
// A second path lets a test show that an action on one track leaves the other alone.
const std::string MAP = AudioCues::MAP_MUSIC;
const std::string OTHER = "res/audio/other_music.mp3";

// The manager is a singleton and the engine keeps its backend and call log in static state, so
// each test begins from a freshly initialised manager with an empty log and ends by shutting it
// down. Without that, a track registered in one test would still be known in the next.
class AudioManagerTest : public zvtest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The switches live in the protected store; reopen it in this test's fresh data directory.
        SecureMapStorageUtils::destroyInstance();
        // The backend is chosen before initialize() brings the engine up on it. The end() in
        // between clears whatever the singleton still holds, and the log is emptied last so that
        // checks such as calls().size() == 2 count only what the test itself does.
        AudioEngine::useNullBackend();
        audio()->end();
        ASSERT_TRUE(audio()->initialize());
        AudioEngine::clearRecordedCalls();
    }
    void TearDown() override {
        // The manager is ended while the store it reads its switches from is still open; the store
        // goes next, and the base fixture last.
        audio()->end();
        SecureMapStorageUtils::destroyInstance();
        HeadlessTest::TearDown();
    }
    static AudioManager* audio() { return AudioManager::getInstance(); }
    static GameConfigManager* config() { return GameConfigManager::getInstance(); }
    static const std::vector<AudioCall>& calls() { return AudioEngine::getRecordedCalls(); }
    // The count per kind and file is how tests tell a resume from a restart: one PLAY for a file
    // after a stop and a second play means that the old playback went on, two mean that it began
    // again.
    static size_t countCalls(AudioCall::Kind kind, const std::string& file) {
        return std::count_if(calls().begin(), calls().end(),
                             [&](const AudioCall& c) { return c.kind == kind && c.file == file; });
    }
    // A missing track yields an empty static record, so the test reports the failure and carries
    // on instead of dereferencing null. Tests fetch the track again after each action, because its
    // fields change as the manager works.
    static const AudioManager::MusicTrack& track(const std::string& file) {
        static const AudioManager::MusicTrack none{};
        const auto* t = audio()->getMusicTrack(file);
        EXPECT_NE(t, nullptr) << file;
        return t ? *t : none;
    }
};

TEST_F(AudioManagerTest, WithNothingStoredMusicAndEffectsBothPlay) {
    EXPECT_TRUE(audio()->isBackgroundMusicOn());
    EXPECT_TRUE(audio()->isAudioEffectOn());
    // The effect goes first, so entry 0 of the log is the one-shot and entry 1 the looping music.
    audio()->playAudioEffect(AudioCues::HINT, 1.0f);
    audio()->playBackgroundMusic(MAP, 1.0f);

    ASSERT_EQ(calls().size(), 2u);
    EXPECT_EQ(calls()[0].kind, AudioCall::Kind::PLAY);
    EXPECT_EQ(calls()[0].file, AudioCues::HINT);
    EXPECT_FALSE(calls()[0].loop);
    EXPECT_EQ(calls()[1].file, MAP);
    EXPECT_TRUE(calls()[1].loop);
    EXPECT_FLOAT_EQ(calls()[1].volume, 1.0f);
    EXPECT_TRUE(track(MAP).wanted);
    // The track holds the id the engine gave to this playback; later pauses and resumes are
    // checked against it.
    EXPECT_EQ(track(MAP).audioId, calls()[1].audioId);
}

// The stored text of each switch, whether it reads as on, and what a toggle stores.
struct SwitchCase {
    const char* key;
    const char* stored;
    bool on;
    const char* afterToggle;
};

// A missing entry and the exact "on" text read as on, and other text reads as off. The "on" text
// belongs to its own switch: "background_music_on" under the effect key counts as off. A toggle
// stores the opposite of what was read, so the unknown "loud" becomes "background_music_on".
TEST_F(AudioManagerTest, SwitchesReadAndFlipByTheirStoredText) {
    const SwitchCase cases[] = {
        {MUSIC_KEY, "", true, "background_music_off"},
        {MUSIC_KEY, "background_music_on", true, "background_music_off"},
        {MUSIC_KEY, "background_music_off", false, "background_music_on"},
        {MUSIC_KEY, "loud", false, "background_music_on"},
        {EFFECT_KEY, "", true, "audio_effect_off"},
        {EFFECT_KEY, "audio_effect_on", true, "audio_effect_off"},
        {EFFECT_KEY, "audio_effect_off", false, "audio_effect_on"},
        {EFFECT_KEY, "background_music_on", false, "audio_effect_on"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = '" + c.stored + "'");
        bool music = std::string(c.key) == MUSIC_KEY;
        // An empty column stands for no entry at all. The key is removed rather than set to "",
        // since setItem() reports an empty value as an assertion.
        if (*c.stored)
            config()->setItem(c.key, c.stored);
        else
            config()->removeItem(c.key);
        EXPECT_EQ(music ? audio()->isBackgroundMusicOn() : audio()->isAudioEffectOn(), c.on);
        if (music)
            audio()->toggleAllBackgroundMusic();
        else
            audio()->toggleAllAudioEffect();
        EXPECT_EQ(config()->getItem(c.key), c.afterToggle);
    }
}

TEST_F(AudioManagerTest, EffectsOffPlaysNothingAndTurningThemOnConcernsOnlyLaterCalls) {
    // Started on the engine directly, this sound gives an id to watch while the manager's switch
    // changes. The PLAY it records is cleared below so that the log can be checked for emptiness.
    int running = AudioEngine::play(AudioCues::DROP);
    config()->setItem(EFFECT_KEY, "audio_effect_off");
    AudioEngine::clearRecordedCalls();

    audio()->playAudioEffect(AudioCues::UNDO, 1.0f);
    EXPECT_TRUE(calls().empty());
    // Effects leave no record among the music tracks, so a skipped one cannot be caught up later.
    EXPECT_EQ(audio()->getMusicTrack(AudioCues::UNDO), nullptr);
    EXPECT_EQ(config()->getItem(EFFECT_KEY), "audio_effect_off");

    audio()->toggleAllAudioEffect();
    EXPECT_TRUE(calls().empty()) << "toggling effects touches nothing that plays";
    EXPECT_EQ(AudioEngine::getState(running), AudioState::PLAYING);
    audio()->playAudioEffect(AudioCues::WARNING_USELESS, AudioCues::WARNING_USELESS_VOLUME);
    ASSERT_EQ(countCalls(AudioCall::Kind::PLAY, AudioCues::WARNING_USELESS), 1u);
    // The caller's volume reaches the engine unchanged; WARNING_USELESS_VOLUME is 0.4.
    EXPECT_FLOAT_EQ(calls().back().volume, 0.4f);
}

TEST_F(AudioManagerTest, MusicOffRegistersTheTrackSilentlyAndTurningMusicOnStartsItLooping) {
    // Writing the setting directly turns music off without a toggle, so no engine call comes from
    // the change itself.
    config()->setItem(MUSIC_KEY, "background_music_off");
    audio()->playBackgroundMusic(MAP, 1.0f);
    EXPECT_TRUE(calls().empty());
    // The two fields answer different questions: wanted says that the game asked for the music,
    // audioId whether the engine has a playback for it. Wanted with an invalid id is the state
    // from which switching music on has to start the track.
    EXPECT_TRUE(track(MAP).wanted);
    EXPECT_EQ(track(MAP).audioId, AudioEngine::INVALID_AUDIO_ID);

    audio()->toggleAllBackgroundMusic();
    EXPECT_EQ(config()->getItem(MUSIC_KEY), "background_music_on");
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].kind, AudioCall::Kind::PLAY);
    EXPECT_EQ(calls()[0].file, MAP);
    EXPECT_TRUE(calls()[0].loop);
    EXPECT_FLOAT_EQ(calls()[0].volume, 1.0f);
    EXPECT_EQ(track(MAP).audioId, calls()[0].audioId);
}

TEST_F(AudioManagerTest, StopThenPlayResumesTheSamePlaybackInsteadOfRestarting) {
    audio()->playBackgroundMusic(MAP, 1.0f);
    int id = track(MAP).audioId;
    // Stopping one track only pauses its playback and clears wanted. The id is kept, and that is
    // what lets the next play call resume it.
    audio()->stopBackgroundMusic(MAP);
    EXPECT_FALSE(track(MAP).wanted);
    EXPECT_EQ(track(MAP).audioId, id);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PAUSED);

    audio()->playBackgroundMusic(MAP, 0.5f);
    // The count covers the whole test, so 1 means that the second call added no PLAY. Its volume
    // of 0.5 goes to the running playback, while the track record stays at 1.0.
    EXPECT_EQ(countCalls(AudioCall::Kind::PLAY, MAP), 1u);
    EXPECT_EQ(calls().back().kind, AudioCall::Kind::RESUME);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PLAYING);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.5f);
    EXPECT_FLOAT_EQ(track(MAP).volume, 1.0f) << "a known track keeps its first volume";
    EXPECT_TRUE(track(MAP).wanted);
}

TEST_F(AudioManagerTest, BackgroundKeepsTheWantedTrackAndDropsTheUnwantedOne) {
    // Three sounds cover the three outcomes of going to the background: a wanted track, a track
    // that was stopped but still holds a paused playback, and an effect that has no track.
    audio()->playBackgroundMusic(MAP, 1.0f);
    audio()->playBackgroundMusic(OTHER, 0.7f);
    audio()->stopBackgroundMusic(OTHER);
    int mapId = track(MAP).audioId;
    int otherId = track(OTHER).audioId;
    int effect = AudioEngine::play(AudioCues::SETTLEMENT);

    audio()->pauseAll();
    EXPECT_EQ(track(MAP).audioId, mapId);
    EXPECT_EQ(AudioEngine::getState(mapId), AudioState::PAUSED);
    // A paused playback that nobody wants is ended in the engine, and its id is reset so that the
    // track no longer points at it.
    EXPECT_EQ(track(OTHER).audioId, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::getState(otherId), AudioState::NONE);
    EXPECT_EQ(AudioEngine::getState(effect), AudioState::PAUSED);

    AudioEngine::clearRecordedCalls();
    // Both paused sounds continue under their old ids. No PLAY for MAP shows that it was not
    // restarted, and none for OTHER shows that the foreground does not bring back dropped music.
    audio()->resumeAll();
    EXPECT_EQ(AudioEngine::getState(mapId), AudioState::PLAYING);
    EXPECT_EQ(AudioEngine::getState(effect), AudioState::PLAYING);
    EXPECT_EQ(track(OTHER).audioId, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(countCalls(AudioCall::Kind::PLAY, OTHER), 0u);
    EXPECT_EQ(countCalls(AudioCall::Kind::PLAY, MAP), 0u);
}

TEST_F(AudioManagerTest, BackgroundWithMusicOffDropsEveryTrackAndMusicOnRestartsTheWantedOne) {
    audio()->playBackgroundMusic(MAP, 0.8f);
    audio()->toggleAllBackgroundMusic();
    int id = track(MAP).audioId;
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PAUSED);

    // With the music switch off, being wanted does not save a playback from pauseAll(). The track
    // itself stays registered, and resumeAll() starts nothing for it while music is off.
    audio()->pauseAll();
    audio()->resumeAll();
    EXPECT_EQ(track(MAP).audioId, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::NONE);

    AudioEngine::clearRecordedCalls();
    audio()->toggleAllBackgroundMusic();
    ASSERT_EQ(countCalls(AudioCall::Kind::PLAY, MAP), 1u);
    // The toggle takes no volume, so 0.8 can only come from the track record made by the first
    // play call.
    EXPECT_FLOAT_EQ(calls().back().volume, 0.8f);
    EXPECT_EQ(AudioEngine::getState(track(MAP).audioId), AudioState::PLAYING);
}

TEST_F(AudioManagerTest, MusicOffPausesThePlayingTrackAndMusicOnResumesIt) {
    audio()->playBackgroundMusic(MAP, 1.0f);
    int id = track(MAP).audioId;
    // Without a trip to the background between the two toggles the playback survives, so the
    // second toggle resumes the same id. The test above has that trip and therefore sees a new
    // PLAY.
    audio()->toggleAllBackgroundMusic();
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PAUSED);
    audio()->toggleAllBackgroundMusic();
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PLAYING);
    EXPECT_EQ(track(MAP).audioId, id);
    EXPECT_EQ(countCalls(AudioCall::Kind::PLAY, MAP), 1u);
}

TEST_F(AudioManagerTest, StoppingAFileNeverStartedDoesNothing) {
    audio()->stopBackgroundMusic(MAP);
    EXPECT_TRUE(calls().empty());
    // Stopping an unknown file must not register it as a side effect.
    EXPECT_EQ(audio()->getMusicTrack(MAP), nullptr);
}

TEST_F(AudioManagerTest, MusicStoppedByStopAllStartsAgainWhenWanted) {
    audio()->playBackgroundMusic(MAP, 1.0f);
    audio()->stopAll();
    EXPECT_NE(audio()->getMusicTrack(MAP), nullptr) << "stopAll keeps the tracks";
    audio()->playBackgroundMusic(MAP, 1.0f);
    // stopAll() ends the playback but not the track, so playing again needs a fresh PLAY: one from
    // before and one now make two.
    EXPECT_EQ(countCalls(AudioCall::Kind::PLAY, MAP), 2u);
    EXPECT_EQ(AudioEngine::getState(track(MAP).audioId), AudioState::PLAYING);
}

TEST_F(AudioManagerTest, UninitialisedOrEndedTheManagerPlaysAndTogglesNothing) {
    audio()->playBackgroundMusic(MAP, 1.0f);
    audio()->end();
    EXPECT_FALSE(audio()->isInitialized());
    EXPECT_EQ(audio()->getMusicTrack(MAP), nullptr);
    EXPECT_FALSE(AudioEngine::isInitialized());
    // Anything recorded while starting and ending is dropped here, so the empty log below speaks
    // only for the calls made after end().
    AudioEngine::clearRecordedCalls();

    audio()->playAudioEffect(AudioCues::HINT, 1.0f);
    audio()->playBackgroundMusic(MAP, 1.0f);
    audio()->toggleAllBackgroundMusic();
    audio()->toggleAllAudioEffect();
    audio()->resumeAll();
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(audio()->getMusicTrack(MAP), nullptr);
    // Both settings stay empty, so a toggle on an ended manager writes nothing to the store
    // either.
    EXPECT_EQ(config()->getItem(MUSIC_KEY), "");
    EXPECT_EQ(config()->getItem(EFFECT_KEY), "");
}

TEST_F(AudioManagerTest, InitialiseFailsWhenTheEngineCannotOpenAnyDevice) {
    // The fixture has already initialised the manager, so it is ended first to make initialize()
    // open a device again.
    audio()->end();
    engine::MixerAudioOptions options;
    options.driver = "no_such_driver";
    // With the fallback left on, a silent device could take the place of the unknown driver and
    // the failure under test would not show.
    options.fallBackToDummy = false;
    AudioEngine::useMixerBackend(options);
    EXPECT_FALSE(audio()->initialize());
    EXPECT_FALSE(audio()->isInitialized());
    // The backend choice is static, so the null one is put back before TearDown() ends the
    // manager.
    AudioEngine::useNullBackend();
}

}  // namespace

namespace {

// Combos are clamped to 1 through 7: 0 takes the first file and 8 the seventh.
TEST(AudioCuesTest, FoldCuesAreNumberedByComboWithinTheirRange) {
    const std::pair<int, const char*> cases[] = {
        {1, "res/audio/fold_1.mp3"}, {4, "res/audio/fold_4.mp3"}, {7, "res/audio/fold_7.mp3"},
        {0, "res/audio/fold_1.mp3"}, {8, "res/audio/fold_7.mp3"},
    };
    for (const auto& [combo, file] : cases) EXPECT_EQ(AudioCues::getFoldCue(combo), file) << combo;
    // Stages 0 and 1 share the growing cue; 2 switches to the grown one. The string comparison
    // looks at the text, not at the pointers.
    EXPECT_STREQ(AudioCues::getMagicTreeCue(0), AudioCues::MAGIC_TREE_GROWING);
    EXPECT_STREQ(AudioCues::getMagicTreeCue(1), AudioCues::MAGIC_TREE_GROWING);
    EXPECT_STREQ(AudioCues::getMagicTreeCue(2), AudioCues::MAGIC_TREE_GREW);
}

TEST(AudioCuesTest, EveryCueShipsOnceSoundsHaveShipped) {
    std::string dir = std::string(ZV_SOURCE_ROOT) + "/res/audio";
    // A tree without the sound folder skips the test. Once the folder exists, a single listed cue
    // without its file fails it, and the message names the path.
    if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no res/audio yet";
    for (const auto& file : AudioCues::getAllCueFiles())
        EXPECT_TRUE(std::filesystem::is_regular_file(std::string(ZV_SOURCE_ROOT) + "/" + file)) << file;
}

}  // namespace
