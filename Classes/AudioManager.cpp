/*
 * Plays one-shot effects and looping music through AudioEngine, gated by two switches stored as
 * text in GameConfigManager. Music state lives in tracks_, one entry per file, which keeps the
 * wish to hear a track apart from the engine's playback id, so a track asked for while music is
 * off can start once the switch flips. The play, stop and toggle calls do nothing until initialize
 * has succeeded, and again after end. pauseAll and resumeAll form a pair around a stay in the
 * background.
 */
#include "AudioManager.h"

#include <new>

#include "GameConfigManager.h"
#include "engine/audio/AudioEngine.h"

using engine::AudioEngine;

namespace {

const char* const MUSIC_KEY = "game_config_toggle_background_music";
const char* const MUSIC_ON = "background_music_on";
const char* const MUSIC_OFF = "background_music_off";
const char* const EFFECT_KEY = "game_config_toggle_audio_effect";
const char* const EFFECT_ON = "audio_effect_on";
const char* const EFFECT_OFF = "audio_effect_off";

bool isSwitchOn(const char* key, const char* on) {
    std::string value = GameConfigManager::getInstance()->getItem(key);
    // An item that was never stored counts as on, so both music and effects start out enabled.
    return value.empty() || value == on;
}

// Any stored text other than "on" counts as off, so only an off switch turns on.
void flipSwitch(const char* key, const char* on, const char* off) {
    auto* config = GameConfigManager::getInstance();
    std::string value = config->getItem(key);
    // With nothing stored, wasOff is false and the first flip writes the off text; the next flip
    // finds that text, so wasOff is true and the on text is written.
    bool wasOff = !value.empty() && value != on;
    config->setItem(key, wasOff ? on : off);
}

}  // namespace

AudioManager* AudioManager::getInstance() {
    static AudioManager* instance = nullptr;
    if (!instance) instance = new (std::nothrow) AudioManager();
    return instance;
}

bool AudioManager::initialize() {
    if (!AudioEngine::lazyInit()) return false;
    initialized_ = true;
    return true;
}

void AudioManager::playAudioEffect(const std::string& file, float volume) {
    if (!initialized_ || !isAudioEffectOn()) return;
    AudioEngine::play(file, false, volume);
}

void AudioManager::playBackgroundMusic(const std::string& file, float volume) {
    if (!initialized_) return;
    bool musicOn = isBackgroundMusicOn();
    auto it = tracks_.find(file);
    if (it == tracks_.end()) {
        // The track is recorded even when music is off, without a playback id;
        // toggleAllBackgroundMusic or resumeAll later finds it wanted and starts it.
        MusicTrack track{true, AudioEngine::INVALID_AUDIO_ID, volume};
        if (musicOn) track.audioId = AudioEngine::play(file, true, volume);
        tracks_.emplace(file, track);
        return;
    }
    // A known track keeps the volume it was first started with; this call's volume applies to the
    // running playback only.
    MusicTrack& track = it->second;
    track.wanted = true;
    if (!hasPlayback(track)) {
        if (musicOn) track.audioId = AudioEngine::play(file, true, volume);
        return;
    }
    AudioEngine::setVolume(track.audioId, volume);
    if (musicOn)
        AudioEngine::resume(track.audioId);
    else
        AudioEngine::pause(track.audioId);
}

void AudioManager::stopBackgroundMusic(const std::string& file) {
    if (!initialized_) return;
    auto it = tracks_.find(file);
    if (it == tracks_.end()) return;
    // Clearing the flag keeps later toggles and resumeAll from bringing the track back, while the
    // paused playback lets playBackgroundMusic continue it.
    it->second.wanted = false;
    if (it->second.audioId != AudioEngine::INVALID_AUDIO_ID) AudioEngine::pause(it->second.audioId);
}

void AudioManager::toggleAllBackgroundMusic() {
    if (!initialized_) return;
    flipSwitch(MUSIC_KEY, MUSIC_ON, MUSIC_OFF);
    bool musicOn = isBackgroundMusicOn();
    for (auto& [file, track] : tracks_) {
        if (musicOn && track.wanted)
            startOrResume(track, file);
        else if (track.audioId != AudioEngine::INVALID_AUDIO_ID)
            AudioEngine::pause(track.audioId);
    }
}

void AudioManager::toggleAllAudioEffect() {
    if (!initialized_) return;
    flipSwitch(EFFECT_KEY, EFFECT_ON, EFFECT_OFF);
}

void AudioManager::pauseAll() {
    bool musicOn = isBackgroundMusicOn();
    for (auto& [file, track] : tracks_) {
        // Playbacks that must stay silent are stopped rather than paused, so the engine-wide
        // resume cannot wake them; if wanted again, they start from the beginning.
        if ((!track.wanted || !musicOn) && track.audioId != AudioEngine::INVALID_AUDIO_ID) {
            AudioEngine::stop(track.audioId);
            track.audioId = AudioEngine::INVALID_AUDIO_ID;
        }
    }
    AudioEngine::pauseAll();
}

void AudioManager::resumeAll() {
    AudioEngine::resumeAll();
    if (!initialized_) return;
    // The engine has just resumed whatever it still holds, so the switch and the wanted flags are
    // applied again on top of that.
    bool musicOn = isBackgroundMusicOn();
    for (auto& [file, track] : tracks_) {
        if (musicOn && track.wanted)
            startOrResume(track, file);
        else if (track.audioId != AudioEngine::INVALID_AUDIO_ID)
            AudioEngine::pause(track.audioId);
    }
}

void AudioManager::stopAll() { AudioEngine::stopAll(); }

void AudioManager::end() {
    // Playback ids mean nothing once the engine's audio has ended, so the tracks are forgotten
    // with it.
    tracks_.clear();
    AudioEngine::end();
    initialized_ = false;
}

bool AudioManager::isBackgroundMusicOn() const { return isSwitchOn(MUSIC_KEY, MUSIC_ON); }

bool AudioManager::isAudioEffectOn() const { return isSwitchOn(EFFECT_KEY, EFFECT_ON); }

const AudioManager::MusicTrack* AudioManager::getMusicTrack(const std::string& file) const {
    auto it = tracks_.find(file);
    // The pointer leads into tracks_ and stays valid until end clears the map, because std::map
    // does not move its entries.
    return it == tracks_.end() ? nullptr : &it->second;
}

void AudioManager::startOrResume(MusicTrack& track, const std::string& file) {
    if (hasPlayback(track))
        AudioEngine::resume(track.audioId);
    else
        track.audioId = AudioEngine::play(file, true, track.volume);
}

// A playback the engine has ended (stopAll) cannot be resumed; such a track starts again instead of
// staying silent for good.
bool AudioManager::hasPlayback(MusicTrack& track) {
    if (track.audioId == AudioEngine::INVALID_AUDIO_ID) return false;
    if (AudioEngine::getState(track.audioId) != engine::AudioState::NONE) return true;
    track.audioId = AudioEngine::INVALID_AUDIO_ID;
    return false;
}
