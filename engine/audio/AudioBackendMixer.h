/// The SDL2_mixer backend: decodes MP3/OGG/WAV files once into memory and mixes them on voices.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

/// How the mixer opens its device.
struct MixerAudioOptions {
    /// SDL audio driver to use; empty lets SDL choose (the default device), "dummy" plays silently.
    std::string driver;
    /// When no device opens, use SDL's dummy driver so the game still runs on a machine without sound.
    bool fallBackToDummy = true;
    int frequency = 44100;
    /// Output channels (2 = stereo).
    int outputChannels = 2;
    /// Voices allocated at start; more are added when all are busy.
    int voices = 32;
};

/// A mixer backend (only one can have the device open at a time: SDL2_mixer is process-wide).
std::unique_ptr<AudioBackend> createMixerAudioBackend(const MixerAudioOptions& options = {});

}  // namespace engine
