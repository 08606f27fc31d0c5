/// The one way the game sounds: effects and looping background music, under the player's music and
/// effects switches, paused and resumed with the application.
#pragma once

#include <map>
#include <string>

#include "engine/core/Ref.h"

/// Process-wide manager (created by getInstance, never released). Main thread only.
class AudioManager : public engine::Ref {
public:
    /// One background-music file the game has started at some point.
    struct MusicTrack {
        /// The game wants this track to sound.
        bool wanted = false;
        /// The engine's id of its current playback, or -1 when none exists.
        int audioId = -1;
        /// Volume of the first playBackgroundMusic of this track.
        float volume = 1.0f;
    };

    /// The single instance, uninitialised and with no tracks at first.
    static AudioManager* getInstance();

    /// Opens the engine's audio; false (and still uninitialised) when it cannot.
    bool initialize();
    bool isInitialized() const { return initialized_; }
    /// Plays a sound once when effects are on; it cannot be stopped on its own.
    void playAudioEffect(const std::string& file, float volume);
    /// Marks the track as wanted and makes it sound, looping, when music is on.
    void playBackgroundMusic(const std::string& file, float volume);
    /// Marks the track as unwanted and pauses its playback (kept, so it can resume).
    void stopBackgroundMusic(const std::string& file);
    /// Flips the stored music switch and pauses or resumes the tracks accordingly.
    void toggleAllBackgroundMusic();
    /// Flips the stored effects switch; only later effects are concerned.
    void toggleAllAudioEffect();
    /// The application goes to the background: unwanted tracks (all when music is off) are dropped,
    /// everything else pauses.
    void pauseAll();
    /// The application is back: the engine resumes, then every track follows the switches.
    void resumeAll();
    /// Stops every sound; the tracks stay known.
    void stopAll();
    /// Forgets every track and shuts the engine's audio down.
    void end();

    /// Music switch: on when nothing or "background_music_on" is stored.
    bool isBackgroundMusicOn() const;
    /// Effects switch: on when nothing or "audio_effect_on" is stored.
    bool isAudioEffectOn() const;
    /// The track of that file, or null when it was never started.
    const MusicTrack* getMusicTrack(const std::string& file) const;

private:
    AudioManager() = default;
    ~AudioManager() override = default;
    void startOrResume(MusicTrack& track, const std::string& file);
    static bool hasPlayback(MusicTrack& track);

    bool initialized_ = false;
    std::map<std::string, MusicTrack> tracks_;
};
