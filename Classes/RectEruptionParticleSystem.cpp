/*
 * Moves particles along a rectangle's edge in radius mode, leaves other modes to the base class,
 * and sets opacity from age and remaining life. In radius mode initParticle zeroes the field that
 * stepParticle then uses as a clock. The rectangle's size belongs to the emitter, so each
 * particle's step changes it for those stepped after it.
 */
#include "RectEruptionParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

engine::RefPtr<RectEruptionParticleSystem> RectEruptionParticleSystem::create(
    const engine::ValueMap& dictionary) {
    engine::RefPtr<RectEruptionParticleSystem> p(new (std::nothrow) RectEruptionParticleSystem());
    if (!p || !p->initWithDictionary(dictionary)) return nullptr;
    return p;
}

void RectEruptionParticleSystem::initParticle(engine::Particle& p) {
    ParticleSystem::initParticle(p);
    if (mode_ != Mode::RADIUS) return;
    // In radius mode the gravity fields are free: the first component of the direction is the age.
    p.modeA.dir = engine::Vec2::ZERO;
    p.modeA.radialAccel = p.modeA.tangentialAccel = 0;
}

void RectEruptionParticleSystem::stepParticle(engine::Particle& p, float dt) {
    float age = 0;
    if (mode_ == Mode::RADIUS) {
        p.modeA.dir.x += dt;
        age = p.modeA.dir.x;
        p.modeB.angle += p.modeB.degreesPerSecond * dt;
        // Every live particle widens the rectangle, so it opens faster while the burst is dense.
        rectSize_.width = std::max(0.0f, rectSize_.width + p.modeB.deltaRadius * dt);
        rectSize_.height = std::max(0.0f, rectSize_.height + p.modeB.deltaRadius * dt);
        const float w = rectSize_.width / 2, h = rectSize_.height / 2;
        // d is half the diagonal, so the point at any angle falls on or outside the sides and the
        // clamps pull it onto them. For 200 x 100, d is about 112; angle 0 gives x = -100, y = 0,
        // the middle of the left side.
        const float d = std::hypot(w, h);
        p.pos.x = std::clamp(d * -std::cos(p.modeB.angle), -w, w);
        p.pos.y = std::clamp(d * -std::sin(p.modeB.angle), -h, h) * yCoordFlipped_;
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
    } else {
        ParticleSystem::stepParticle(p, dt);
        age = p.age;
    }
    // Fade-in is tested first: age 0.05 gives 0.25, and a particle living shorter than kFadeTime
    // never fades out.
    if (age <= kFadeTime)
        p.color.a = age / kFadeTime;
    else if (p.timeToLive <= kFadeTime)
        p.color.a = p.timeToLive / kFadeTime;
    else
        p.color.a = 1.0f;
}

const char* RectEruptionParticleSystem::getDescription() const {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "<RectEruptionParticleSystem | Tag = %d, Total Particles = %d>",
                  getTag(), totalParticles_);
    // Kept in a member because the returned pointer must outlive the local buffer; the next call
    // overwrites the text.
    description_ = buffer;
    return description_.c_str();
}
