/// The foundation burst's emitter: in radius mode its particles ride the edge of a rectangle that grows
/// around the emitter, and every particle fades in and out over fixed times.
#pragma once

#include <string>

#include "engine/scene/ParticleSystem.h"

/// A particle system whose radius mode follows an expanding rectangle instead of a circle.
class RectEruptionParticleSystem : public engine::ParticleSystem {
public:
    /// Seconds a particle takes to fade in after birth and to fade out before death.
    static constexpr float kFadeTime = 0.2f;

    /// An emitter built from a parsed particle definition; null when it holds no particles.
    static engine::RefPtr<RectEruptionParticleSystem> create(const engine::ValueMap& dictionary);

    /// The emission rectangle (design units), centred on the emitter; it grows as particles live.
    void setRectSize(const engine::Size& size) { rectSize_ = size; }
    const engine::Size& getRectSize() const { return rectSize_; }
    void initParticle(engine::Particle& p) override;
    /// "<RectEruptionParticleSystem | Tag = 3, Total Particles = 16>".
    const char* getDescription() const override;

protected:
    void stepParticle(engine::Particle& p, float dt) override;

private:
    engine::Size rectSize_;
    mutable std::string description_;
};
