/// The engine's audio: plays files under integer ids (effects and looping music alike) through the
/// selected backend; the null backend until a host selects the mixer one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioBackendNull.h"

namespace engine {

struct MixerAudioOptions;

/// Process-wide audio engine; main thread only. Ids stay valid until their playback ends or is stopped.
class AudioEngine {
public:
    /// The id of no playback; what play yields when a file cannot sound.
    static constexpr int INVALID_AUDIO_ID = -1;

    /// Opens the backend's device unless already open; true when sound can play. play() does it itself.
    static bool lazyInit();
    static bool isInitialized();
    /// Plays a resource file (resolved through the search paths) once or looping at volume 0..1.
    static int play(const std::string& file, bool loop = false, float volume = 1.0f);
    static void pause(int audioId);
    static void resume(int audioId);
    static void stop(int audioId);
    /// Pauses everything playing; resumeAll wakes exactly what pauseAll paused.
    static void pauseAll();
    static void resumeAll();
    static void stopAll();
    static void setVolume(int audioId, float volume);
    static float getVolume(int audioId);
    static AudioState getState(int audioId);
    /// Stops everything, frees what was decoded and closes the device; the next lazyInit opens it again.
    static void end();

    /// Replaces the backend (the current one is ended first); null selects the null backend.
    static void setBackend(std::unique_ptr<AudioBackend> backend);
    /// Silent backend that records every call (headless runs and tests).
    static void useNullBackend();
    /// The mixer backend on the default device, opened on the next lazyInit.
    static void useMixerBackend();
    /// The mixer backend opened as the options say (see AudioBackendMixer.h), on the next lazyInit.
    static void useMixerBackend(const MixerAudioOptions& options);
    /// The null backend's record of calls; empty when another backend is selected.
    static const std::vector<AudioCall>& getRecordedCalls();
    static void clearRecordedCalls();
};

}  // namespace engine
