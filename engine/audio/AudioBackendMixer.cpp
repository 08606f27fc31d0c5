/*
 * Plays sounds through SDL_mixer, turning its reusable voices into integer ids that are not
 * reused. play() fetches a decoded chunk from the cache, starts it on a free voice and records the
 * voice with a sequence number; the other calls look the id up and act only while that playback
 * still owns its voice. The mixer thread shares nothing with this code but the finish counters.
 * initialize() must succeed before play() can return an id, and end() releases everything so the
 * device can be opened again.
 */
#include "engine/audio/AudioBackendMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {
namespace {

constexpr int MAX_VOICES = 256;

// Playbacks finished per voice. The mixer reports the end of a voice on its own thread through a
// plain function, so the count lives here; a playback is alive while its voice has finished fewer
// playbacks than the playback's sequence number on that voice.
std::array<std::atomic<uint64_t>, MAX_VOICES> finishedOnVoice;
// SDL_mixer has a single device per process, so a second backend is refused while one is open.
bool deviceTaken = false;

// Halting a voice reports here too, so stopped sounds count as finished just like those that ran
// out.
void onVoiceFinished(int voice) {
    if (voice >= 0 && voice < MAX_VOICES) finishedOnVoice[voice].fetch_add(1);
}

struct ChunkDeleter {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

// Maps 0..1 onto the mixer's 0..128, so 0.5 becomes 64; values outside the range are clamped
// first.
int toMixerVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)); }

class MixerAudioBackend : public AudioBackend {
public:
    explicit MixerAudioBackend(MixerAudioOptions options) : options_(std::move(options)) {}
    ~MixerAudioBackend() override { end(); }

    bool initialize() override {
        if (open_) return true;
        if (deviceTaken) {
            log("AudioEngine: the mixer device is already open elsewhere");
            return false;
        }
        bool ok = openDevice(options_.driver);
        if (!ok && options_.fallBackToDummy && options_.driver != "dummy") {
            log("AudioEngine: no audio device, playing silently");
            ok = openDevice("dummy");
        }
        if (!ok) return false;
        // A missing decoder is only logged, as files in other formats can still play.
        int mp3 = Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        if (!(mp3 & MIX_INIT_MP3)) log("AudioEngine: no MP3 decoder: %s", Mix_GetError());
        voices_ = std::clamp(options_.voices, 1, MAX_VOICES);
        voices_ = Mix_AllocateChannels(voices_);
        // Both counts restart together, before the callback is set: isLive() compares them, and a
        // leftover finish count would make new playbacks look ended.
        started_.assign(MAX_VOICES, 0);
        for (auto& f : finishedOnVoice) f.store(0);
        Mix_ChannelFinished(&onVoiceFinished);
        open_ = deviceTaken = true;
        return true;
    }

    int play(const std::string& file, bool loop, float volume) override {
        if (!open_) return -1;
        Mix_Chunk* chunk = load(file);
        if (!chunk) return -1;
        int voice = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        // With every voice busy the pool doubles, say from 32 to 64, up to MAX_VOICES, and the
        // sound is tried once more.
        if (voice < 0 && voices_ < MAX_VOICES) {
            voices_ = Mix_AllocateChannels(std::min(voices_ * 2, MAX_VOICES));
            voice = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        }
        if (voice < 0 || voice >= MAX_VOICES) {
            if (voice >= 0) Mix_HaltChannel(voice);
            log("AudioEngine: no free voice for %s", file.c_str());
            return -1;
        }
        // A voice keeps the volume of its previous sound, so it is set for each playback.
        Mix_Volume(voice, toMixerVolume(volume));
        prune();
        int id = nextId_++;
        // The sequence is this playback's ordinal on its voice. A sound so short that it has
        // already finished is still judged correctly, since its finish was counted on the same
        // voice.
        playbacks_[id] = Playback{voice, ++started_[voice], std::clamp(volume, 0.f, 1.f), false};
        return id;
    }

    void pause(int audioId) override {
        if (auto* p = live(audioId)) {
            Mix_Pause(p->voice);
            // An explicit pause takes the sound out of the pauseAll() set, so resumeAll() leaves
            // it paused.
            p->pausedByAll = false;
        }
    }
    void resume(int audioId) override {
        if (auto* p = live(audioId)) {
            Mix_Resume(p->voice);
            p->pausedByAll = false;
        }
    }
    void stop(int audioId) override {
        if (auto* p = live(audioId)) Mix_HaltChannel(p->voice);
        // The id is forgotten at once, so getState() then gives NONE and getVolume() 0.
        playbacks_.erase(audioId);
    }

    void pauseAll() override {
        for (auto& [id, p] : playbacks_) {
            // Sounds that were already paused are not marked, and so stay paused after
            // resumeAll().
            if (!isLive(p) || Mix_Paused(p.voice)) continue;
            Mix_Pause(p.voice);
            p.pausedByAll = true;
        }
    }
    void resumeAll() override {
        for (auto& [id, p] : playbacks_) {
            if (!p.pausedByAll) continue;
            p.pausedByAll = false;
            if (isLive(p)) Mix_Resume(p.voice);
        }
    }
    void stopAll() override {
        if (open_) Mix_HaltChannel(-1);
        playbacks_.clear();
    }

    void setVolume(int audioId, float volume) override {
        if (auto* p = live(audioId)) {
            p->volume = std::clamp(volume, 0.f, 1.f);
            Mix_Volume(p->voice, toMixerVolume(volume));
        }
    }
    float getVolume(int audioId) const override {
        const Playback* p = live(audioId);
        return p ? p->volume : 0.f;
    }
    AudioState getState(int audioId) const override {
        const Playback* p = live(audioId);
        if (!p) return AudioState::NONE;
        return Mix_Paused(p->voice) ? AudioState::PAUSED : AudioState::PLAYING;
    }

    void end() override {
        if (!open_) return;
        if (!SDL_WasInit(SDL_INIT_AUDIO)) {
            // The host already shut SDL down; only memory is left to free.
            playbacks_.clear();
            chunks_.clear();
            open_ = deviceTaken = false;
            return;
        }
        // Voices are halted before the chunks they read from are freed, and the device is closed
        // after both.
        Mix_HaltChannel(-1);
        Mix_ChannelFinished(nullptr);
        playbacks_.clear();
        chunks_.clear();  // no voice holds a chunk any more
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        open_ = deviceTaken = false;
    }

private:
    struct Playback {
        int voice = 0;
        uint64_t sequence = 0;
        float volume = 0;
        bool pausedByAll = false;
    };

    bool openDevice(const std::string& driver) {
        // The override priority beats a driver chosen through the environment. The hint is reset
        // below, so it applies to this opening only.
        if (!driver.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
        bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!ok)
            log("AudioEngine: SDL audio (%s): %s", driver.empty() ? "default" : driver.c_str(),
                SDL_GetError());
        if (ok && Mix_OpenAudio(options_.frequency, MIX_DEFAULT_FORMAT, options_.outputChannels, 1024) != 0) {
            log("AudioEngine: cannot open the audio device: %s", Mix_GetError());
            // Balances the SDL_InitSubSystem above, so a failed attempt leaves no reference behind
            // when the dummy driver is tried next.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            ok = false;
        }
        if (!driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        return ok;
    }

    // Chunks are cached under the name as passed in, not the resolved path, and stay until end(),
    // so a playing voice keeps its data. Failures are not cached: the next play() of that name
    // looks for the file again.
    Mix_Chunk* load(const std::string& file) {
        auto it = chunks_.find(file);
        if (it != chunks_.end()) return it->second.get();
        std::string path = FileUtils::getInstance()->fullPathForFilename(file);
        if (path.empty()) {
            log("AudioEngine: no sound file %s", file.c_str());
            return nullptr;
        }
        ChunkPtr chunk(Mix_LoadWAV(path.c_str()));
        if (!chunk) {
            log("AudioEngine: cannot decode %s: %s", file.c_str(), Mix_GetError());
            return nullptr;
        }
        return chunks_.emplace(file, std::move(chunk)).first->second.get();
    }

    // The first test rejects a playback whose voice has since been given to another, the second
    // one that has ended. With 3 started and 2 finished on a voice, sequence 3 is live and
    // sequence 2 is not.
    bool isLive(const Playback& p) const {
        return started_[p.voice] == p.sequence && finishedOnVoice[p.voice].load() < p.sequence;
    }
    Playback* live(int audioId) {
        auto it = playbacks_.find(audioId);
        return it != playbacks_.end() && isLive(it->second) ? &it->second : nullptr;
    }
    const Playback* live(int audioId) const { return const_cast<MixerAudioBackend*>(this)->live(audioId); }

    // Forgets ended playbacks once they outnumber the voices, so the table stays small.
    void prune() {
        // With 32 voices the sweep starts at 64 entries. Dropping an ended playback changes no
        // answer, as live() returns null for it either way.
        if (playbacks_.size() < static_cast<size_t>(voices_) * 2) return;
        std::erase_if(playbacks_, [this](const auto& e) { return !isLive(e.second); });
    }

    MixerAudioOptions options_;
    bool open_ = false;
    int voices_ = 0;
    // Not reset by end(), so an id from before a reopening cannot match a new playback.
    int nextId_ = 0;
    // Playbacks started per voice, sized for MAX_VOICES from the outset so that growing the pool
    // needs no resize.
    std::vector<uint64_t> started_;
    std::map<int, Playback> playbacks_;
    std::unordered_map<std::string, ChunkPtr> chunks_;
};

}  // namespace

// The backend comes back closed; the device is not touched until initialize().
std::unique_ptr<AudioBackend> createMixerAudioBackend(const MixerAudioOptions& options) {
    return std::make_unique<MixerAudioBackend>(options);
}

}  // namespace engine
