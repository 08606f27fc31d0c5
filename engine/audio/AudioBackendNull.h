/// The silent backend: keeps playback states like a real one and records every call, so tests can
/// assert what sounded.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

/// One call made to the audio engine, with the file, loop flag and volume of the playback it concerns.
struct AudioCall {
    enum class Kind {
        INITIALIZE,
        PLAY,
        PAUSE,
        RESUME,
        STOP,
        SET_VOLUME,
        PAUSE_ALL,
        RESUME_ALL,
        STOP_ALL,
        END
    };
    Kind kind = Kind::PLAY;
    /// The playback's id (the new one for PLAY, -1 for calls about all playbacks).
    int audioId = -1;
    std::string file;
    bool loop = false;
    float volume = 0;
};

/// Null backend; every non-empty file "plays" (nothing is decoded) and lasts until stopped.
class NullAudioBackend : public AudioBackend {
public:
    bool initialize() override;
    int play(const std::string& file, bool loop, float volume) override;
    void pause(int audioId) override;
    void resume(int audioId) override;
    void stop(int audioId) override;
    void pauseAll() override;
    void resumeAll() override;
    void stopAll() override;
    void setVolume(int audioId, float volume) override;
    float getVolume(int audioId) const override;
    AudioState getState(int audioId) const override;
    void end() override;

    /// Every call so far, oldest first (kept across end()).
    const std::vector<AudioCall>& getRecordedCalls() const { return calls_; }
    void clearRecordedCalls() { calls_.clear(); }

private:
    struct Playback {
        std::string file;
        bool loop = false;
        float volume = 0;
        AudioState state = AudioState::PLAYING;
        bool pausedByAll = false;
    };
    void record(AudioCall::Kind kind, int audioId);

    std::map<int, Playback> playbacks_;
    std::vector<AudioCall> calls_;
    int nextId_ = 0;
};

}  // namespace engine
