/// Reads the foundation bursts' particle definitions once at start-up and hands out a fresh emitter for
/// each burst.
#pragma once

#include <string>
#include <unordered_map>

#include "RectEruptionParticleSystem.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"

/// Process-wide, made on first use and never released.
class ParticleManager : public engine::Ref {
public:
    static ParticleManager* getInstance();
    ~ParticleManager() override = default;

    /// The four burst definitions, in the order they are read.
    static constexpr const char* kFiles[] = {
        "res/vfx/VFX_AddCard_Club.plist", "res/vfx/VFX_AddCard_Diamond.plist",
        "res/vfx/VFX_AddCard_Heart.plist", "res/vfx/VFX_AddCard_Spade.plist"};

    /// Reads every definition that exists and holds something; a missing or empty one is skipped, so
    /// this always succeeds.
    bool initialize();
    bool isInitialized() const { return initialized_; }
    /// A new emitter from the stored definition of `file` (one of kFiles); null before initialize, for
    /// any other name, or when that definition could not be read.
    engine::RefPtr<RectEruptionParticleSystem> createParticle(const std::string& file) const;

private:
    ParticleManager() = default;
    bool initialized_ = false;
    std::unordered_map<std::string, engine::ValueMap> definitions_;
};
