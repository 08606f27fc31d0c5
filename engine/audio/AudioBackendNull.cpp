/*
 * Keeps a table of playbacks keyed by id and appends an entry to the call log for each request,
 * whether or not the id is known. Calls that remove playbacks log first, because record() copies
 * the file, loop flag and volume out of the table. The getters read the table and leave no entry.
 */
#include "engine/audio/AudioBackendNull.h"

#include <algorithm>

namespace engine {

bool NullAudioBackend::initialize() {
    record(AudioCall::Kind::INITIALIZE, -1);
    return true;
}

int NullAudioBackend::play(const std::string& file, bool loop, float volume) {
    volume = std::clamp(volume, 0.f, 1.f);
    // An empty file yields -1 and uses up no id; otherwise ids run 0, 1, 2 and are not reused,
    // since stopAll() and end() leave the counter alone.
    int id = file.empty() ? -1 : nextId_++;
    if (id >= 0) playbacks_[id] = Playback{file, loop, volume, AudioState::PLAYING, false};
    // The record keeps what was asked even when nothing could play.
    calls_.push_back(AudioCall{AudioCall::Kind::PLAY, id, file, loop, volume});
    return id;
}

void NullAudioBackend::pause(int audioId) {
    auto it = playbacks_.find(audioId);
    if (it != playbacks_.end()) {
        it->second.state = AudioState::PAUSED;
        // An explicit pause clears pauseAll's mark, so a later resumeAll leaves this playback
        // paused.
        it->second.pausedByAll = false;
    }
    record(AudioCall::Kind::PAUSE, audioId);
}

void NullAudioBackend::resume(int audioId) {
    auto it = playbacks_.find(audioId);
    if (it != playbacks_.end()) {
        it->second.state = AudioState::PLAYING;
        it->second.pausedByAll = false;
    }
    record(AudioCall::Kind::RESUME, audioId);
}

void NullAudioBackend::stop(int audioId) {
    record(AudioCall::Kind::STOP, audioId);
    playbacks_.erase(audioId);
}

void NullAudioBackend::pauseAll() {
    for (auto& [id, p] : playbacks_) {
        // Skipping paused entries keeps their marks as they are, so a second pauseAll does not
        // lose what the first one marked.
        if (p.state != AudioState::PLAYING) continue;
        p.state = AudioState::PAUSED;
        p.pausedByAll = true;
    }
    record(AudioCall::Kind::PAUSE_ALL, -1);
}

void NullAudioBackend::resumeAll() {
    for (auto& [id, p] : playbacks_) {
        if (!p.pausedByAll) continue;
        p.state = AudioState::PLAYING;
        p.pausedByAll = false;
    }
    record(AudioCall::Kind::RESUME_ALL, -1);
}

void NullAudioBackend::stopAll() {
    record(AudioCall::Kind::STOP_ALL, -1);
    playbacks_.clear();
}

void NullAudioBackend::setVolume(int audioId, float volume) {
    volume = std::clamp(volume, 0.f, 1.f);
    auto it = playbacks_.find(audioId);
    if (it != playbacks_.end()) it->second.volume = volume;
    record(AudioCall::Kind::SET_VOLUME, audioId);
    // record() filled in the table's volume, which is 0 for an unknown id; the clamped request
    // replaces it.
    calls_.back().volume = volume;
}

float NullAudioBackend::getVolume(int audioId) const {
    auto it = playbacks_.find(audioId);
    return it == playbacks_.end() ? 0.f : it->second.volume;
}

AudioState NullAudioBackend::getState(int audioId) const {
    auto it = playbacks_.find(audioId);
    return it == playbacks_.end() ? AudioState::NONE : it->second.state;
}

void NullAudioBackend::end() {
    record(AudioCall::Kind::END, -1);
    playbacks_.clear();
}

void NullAudioBackend::record(AudioCall::Kind kind, int audioId) {
    AudioCall call{kind, audioId, {}, false, 0};
    // -1 and unknown ids match nothing, so their entry keeps an empty file and volume 0.
    auto it = playbacks_.find(audioId);
    if (it != playbacks_.end()) {
        call.file = it->second.file;
        call.loop = it->second.loop;
        call.volume = it->second.volume;
    }
    calls_.push_back(std::move(call));
}

}  // namespace engine
