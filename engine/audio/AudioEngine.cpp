/*
 * Forwards static audio calls to one process-wide backend and opens it only when sound is first
 * asked for. play() goes through lazyInit(), whereas control calls and queries go through open()
 * and so never open a device themselves. end() closes the backend but keeps it selected;
 * setBackend() leaves the new one closed until the next lazyInit().
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/AudioBackendMixer.h"

namespace engine {
namespace {

struct AudioEngineState {
    std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
    bool initialized = false;
};

AudioEngineState& state() {
    // Built on first use, so calls made from other static initializers find a ready state.
    static AudioEngineState s;
    return s;
}

// The backend when the device is open, else null (every control call is then a no-op).
AudioBackend* open() {
    auto& s = state();
    return s.initialized ? s.backend.get() : nullptr;
}

}  // namespace

bool AudioEngine::lazyInit() {
    auto& s = state();
    // A failed initialize() leaves the flag false, so the next play() tries again.
    if (!s.initialized) s.initialized = s.backend->initialize();
    return s.initialized;
}

bool AudioEngine::isInitialized() { return state().initialized; }

int AudioEngine::play(const std::string& file, bool loop, float volume) {
    if (!lazyInit()) return INVALID_AUDIO_ID;
    return state().backend->play(file, loop, volume);
}

void AudioEngine::pause(int audioId) {
    if (auto* b = open()) b->pause(audioId);
}

void AudioEngine::resume(int audioId) {
    if (auto* b = open()) b->resume(audioId);
}

void AudioEngine::stop(int audioId) {
    if (auto* b = open()) b->stop(audioId);
}

void AudioEngine::pauseAll() {
    if (auto* b = open()) b->pauseAll();
}

void AudioEngine::resumeAll() {
    if (auto* b = open()) b->resumeAll();
}

void AudioEngine::stopAll() {
    if (auto* b = open()) b->stopAll();
}

void AudioEngine::setVolume(int audioId, float volume) {
    if (auto* b = open()) b->setVolume(audioId, volume);
}

float AudioEngine::getVolume(int audioId) {
    auto* b = open();
    return b ? b->getVolume(audioId) : 0.f;
}

AudioState AudioEngine::getState(int audioId) {
    auto* b = open();
    return b ? b->getState(audioId) : AudioState::NONE;
}

void AudioEngine::end() {
    auto& s = state();
    // Without this check, an unopened null backend would log an END for a session that never
    // began.
    if (!s.initialized) return;
    s.backend->end();
    s.initialized = false;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // Has to run while the old backend is still held; the assignment below destroys it together
    // with any calls it recorded.
    end();
    state().backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

void AudioEngine::useNullBackend() { setBackend(std::make_unique<NullAudioBackend>()); }

void AudioEngine::useMixerBackend() { useMixerBackend(MixerAudioOptions{}); }

void AudioEngine::useMixerBackend(const MixerAudioOptions& options) {
    setBackend(createMixerAudioBackend(options));
}

const std::vector<AudioCall>& AudioEngine::getRecordedCalls() {
    // Static so that the returned reference outlives the call; with the null backend, the
    // reference lasts until the backend is replaced.
    static const std::vector<AudioCall> none;
    auto* null = dynamic_cast<NullAudioBackend*>(state().backend.get());
    return null ? null->getRecordedCalls() : none;
}

void AudioEngine::clearRecordedCalls() {
    if (auto* null = dynamic_cast<NullAudioBackend*>(state().backend.get())) null->clearRecordedCalls();
}

}  // namespace engine
