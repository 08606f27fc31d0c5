/// What an audio backend does for the AudioEngine: play files under integer ids and control them.
#pragma once

#include <string>

namespace engine {

/// Where one playback stands; NONE for ids that never existed, ended or were stopped.
enum class AudioState { NONE, PLAYING, PAUSED };

/// One way to make sound (the mixer, or the null recorder). Main thread only.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// Opens the device; true when the backend can play. Called again after end().
    virtual bool initialize() = 0;
    /// Plays a resolved file once or looping at volume 0..1; the new id, or -1 when it cannot.
    virtual int play(const std::string& file, bool loop, float volume) = 0;
    virtual void pause(int audioId) = 0;
    virtual void resume(int audioId) = 0;
    virtual void stop(int audioId) = 0;
    /// Pauses every playing sound and remembers which, so resumeAll wakes exactly those.
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    virtual void stopAll() = 0;
    virtual void setVolume(int audioId, float volume) = 0;
    /// Volume of a live playback; 0 for an unknown id.
    virtual float getVolume(int audioId) const = 0;
    virtual AudioState getState(int audioId) const = 0;
    /// Stops everything, frees decoded sounds and closes the device.
    virtual void end() = 0;
};

}  // namespace engine
