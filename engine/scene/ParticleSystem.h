/// ParticleSystem: an emitter node that births, moves and draws textured particle quads, from a particle
/// property list or set up by hand; it draws its own quads or, inside a ParticleBatchNode, the batch's.
#pragma once

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

class ParticleBatchNode;
class Renderer;

/// Queues particle quads (top-left, bottom-left, top-right, bottom-right each) as textured triangles, in
/// as few calls as 16-bit indices allow.
void submitQuads(Renderer* renderer, float z, Texture2D* texture, const BlendFunc& blend,
                 const V3F_C4B_T2F_Quad* quads, int count, const Mat4& transform);

/// One particle. Gravity mode uses `dir` (velocity) and the accelerations; radius mode the angle, its
/// speed and the radius with its change. Sizes and positions are design units, colours 0..1.
struct Particle {
    Vec2 pos, startPos;
    Color4F color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;
    float timeToLive = 0;
    /// Seconds since birth.
    float age = 0;
    unsigned atlasIndex = 0;
    struct {
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
    } modeA;
    struct {
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    } modeB;
};

/// Emits particles at a rate for a duration and draws one quad per live particle.
class ParticleSystem : public Node {
public:
    enum class Mode { GRAVITY = 0, RADIUS = 1 };
    /// Free: particles stay where they were born in the world; relative: they follow the node's parent;
    /// grouped: they move with the node.
    enum class PositionType { FREE = 0, RELATIVE = 1, GROUPED = 2 };
    /// Duration of an emitter that never stops.
    static constexpr float DURATION_INFINITY = -1;
    /// End size or radius meaning "as at the start".
    static constexpr float START_EQUAL_TO_END = -1;

    /// Reads a particle property list (a flat dictionary) into values; empty when missing or unreadable.
    static ValueMap readDefinition(const std::string& file);
    /// An emitter from a particle property list; null when it is missing or holds no particles.
    static RefPtr<ParticleSystem> create(const std::string& file);
    /// An emitter from parsed settings; null when they hold no particles.
    static RefPtr<ParticleSystem> create(const ValueMap& dictionary);
    /// An emitter of `n` slots with default settings, to be set up by hand.
    static RefPtr<ParticleSystem> createWithTotalParticles(int n);

    ~ParticleSystem() override;
    /// Sizes the system to the definition's maximum particles and applies all its settings.
    virtual bool initWithDictionary(const ValueMap& dictionary, const std::string& dirname = {});
    /// Allocates `n` zeroed particle and quad slots and schedules the update.
    virtual bool initWithTotalParticles(int n);

    /// Births one particle in the next free slot; false when the system is full.
    virtual bool addParticle();
    /// Sets up a newborn particle from the settings and the random source.
    virtual void initParticle(Particle& p);
    /// Emission and one step of every live particle.
    void update(float dt) override;
    /// Writes the quad of a particle drawn at `position` (node space, or batch space with a batch).
    virtual void updateQuadWithParticle(const Particle& p, const Vec2& position);
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    const char* getDescription() const override { return "ParticleSystem"; }

    /// Stops emitting; live particles finish their lives.
    void stopSystem();
    /// Kills every particle and starts emitting again from the beginning.
    void resetSystem();
    bool isActive() const { return isActive_; }
    bool isFull() const { return particleCount_ == totalParticles_; }

    int getTotalParticles() const { return totalParticles_; }
    /// Changes the number of slots (growing re-allocates; shrinking keeps the memory) and resets.
    virtual void setTotalParticles(int n);
    int getParticleCount() const { return particleCount_; }
    /// Quads handed to the renderer in the last update.
    int getQuadCount() const { return quadCount_; }

    // ---- texture and blending ----
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    /// Shows a rectangle (design units, origin top left) of a texture on every particle.
    void setTextureWithRect(Texture2D* texture, const Rect& rect);
    /// Shows a sprite frame on every particle.
    void setDisplayFrame(SpriteFrame* frame);
    void setBlendFunc(const BlendFunc& b);
    const BlendFunc& getBlendFunc() const { return blend_; }
    /// Colours are multiplied by alpha before they are written (premultiplied textures).
    void setOpacityModifyRGB(bool v) { opacityModifyRGB_ = v; }
    bool isOpacityModifyRGB() const { return opacityModifyRGB_; }

    // ---- batch ----
    /// Joins a batch node (its atlas holds the quads from then on) or, with null, leaves it.
    virtual void setBatchNode(ParticleBatchNode* node);
    ParticleBatchNode* getBatchNode() const { return batchNode_; }
    /// First slot of this system in its batch's atlas.
    int getAtlasIndex() const { return atlasIndex_; }
    void setAtlasIndex(int i) { atlasIndex_ = i; }
    /// The system's own quads (empty while it belongs to a batch node).
    const std::vector<V3F_C4B_T2F_Quad>& getQuads() const { return quads_; }
    const std::vector<Particle>& getParticles() const { return particles_; }

    // ---- random source (tests fix it) ----
    /// Replaces the source of random numbers in [-1, 1].
    void setRandomSource(std::function<float()> source) { random_ = std::move(source); }
    /// Seeds the default source.
    void setRandomSeed(uint32_t seed) { engine_.seed(seed); }

    // ---- settings ----
    Mode getEmitterMode() const { return mode_; }
    void setEmitterMode(Mode m) { mode_ = m; }
    PositionType getPositionType() const { return positionType_; }
    void setPositionType(PositionType t) { positionType_ = t; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    /// Removes the system from its parent once emission is over and the last particle died.
    void setAutoRemoveOnFinish(bool v) { autoRemoveOnFinish_ = v; }
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    float getEmissionRate() const { return emissionRate_; }
    void setEmissionRate(float r) { emissionRate_ = r; }
    float getLife() const { return life_; }
    void setLife(float l) { life_ = l; }
    float getLifeVar() const { return lifeVar_; }
    void setLifeVar(float l) { lifeVar_ = l; }
    float getAngle() const { return angle_; }
    void setAngle(float a) { angle_ = a; }
    float getAngleVar() const { return angleVar_; }
    void setAngleVar(float a) { angleVar_ = a; }
    const Vec2& getSourcePosition() const { return sourcePosition_; }
    void setSourcePosition(const Vec2& p) { sourcePosition_ = p; }
    const Vec2& getPosVar() const { return posVar_; }
    void setPosVar(const Vec2& p) { posVar_ = p; }
    float getStartSize() const { return startSize_; }
    void setStartSize(float s) { startSize_ = s; }
    float getStartSizeVar() const { return startSizeVar_; }
    void setStartSizeVar(float s) { startSizeVar_ = s; }
    float getEndSize() const { return endSize_; }
    void setEndSize(float s) { endSize_ = s; }
    float getEndSizeVar() const { return endSizeVar_; }
    void setEndSizeVar(float s) { endSizeVar_ = s; }
    float getStartSpin() const { return startSpin_; }
    void setStartSpin(float s) { startSpin_ = s; }
    float getStartSpinVar() const { return startSpinVar_; }
    void setStartSpinVar(float s) { startSpinVar_ = s; }
    float getEndSpin() const { return endSpin_; }
    void setEndSpin(float s) { endSpin_ = s; }
    float getEndSpinVar() const { return endSpinVar_; }
    void setEndSpinVar(float s) { endSpinVar_ = s; }
    const Color4F& getStartColor() const { return startColor_; }
    void setStartColor(const Color4F& c) { startColor_ = c; }
    const Color4F& getStartColorVar() const { return startColorVar_; }
    void setStartColorVar(const Color4F& c) { startColorVar_ = c; }
    const Color4F& getEndColor() const { return endColor_; }
    void setEndColor(const Color4F& c) { endColor_ = c; }
    const Color4F& getEndColorVar() const { return endColorVar_; }
    void setEndColorVar(const Color4F& c) { endColorVar_ = c; }
    // gravity mode
    const Vec2& getGravity() const { return gravity_; }
    void setGravity(const Vec2& g) { gravity_ = g; }
    float getSpeed() const { return speed_; }
    void setSpeed(float s) { speed_ = s; }
    float getSpeedVar() const { return speedVar_; }
    void setSpeedVar(float s) { speedVar_ = s; }
    float getRadialAccel() const { return radialAccel_; }
    void setRadialAccel(float a) { radialAccel_ = a; }
    float getRadialAccelVar() const { return radialAccelVar_; }
    void setRadialAccelVar(float a) { radialAccelVar_ = a; }
    float getTangentialAccel() const { return tangentialAccel_; }
    void setTangentialAccel(float a) { tangentialAccel_ = a; }
    float getTangentialAccelVar() const { return tangentialAccelVar_; }
    void setTangentialAccelVar(float a) { tangentialAccelVar_ = a; }
    bool getRotationIsDir() const { return rotationIsDir_; }
    void setRotationIsDir(bool v) { rotationIsDir_ = v; }
    // radius mode
    float getStartRadius() const { return startRadius_; }
    void setStartRadius(float r) { startRadius_ = r; }
    float getStartRadiusVar() const { return startRadiusVar_; }
    void setStartRadiusVar(float r) { startRadiusVar_ = r; }
    float getEndRadius() const { return endRadius_; }
    void setEndRadius(float r) { endRadius_ = r; }
    float getEndRadiusVar() const { return endRadiusVar_; }
    void setEndRadiusVar(float r) { endRadiusVar_ = r; }
    float getRotatePerSecond() const { return rotatePerSecond_; }
    void setRotatePerSecond(float d) { rotatePerSecond_ = d; }
    float getRotatePerSecondVar() const { return rotatePerSecondVar_; }
    void setRotatePerSecondVar(float d) { rotatePerSecondVar_ = d; }
    /// +1, or -1 to mirror movement vertically.
    float getYCoordFlipped() const { return yCoordFlipped_; }
    void setYCoordFlipped(float f) { yCoordFlipped_ = f; }

protected:
    /// A fresh uniform random number in [-1, 1].
    float random11();
    /// Moves a live particle by `dt` (its life already shortened) and updates its colour, size and spin.
    virtual void stepParticle(Particle& p, float dt);
    /// Allocates `totalParticles_` zeroed own quads; false when that fails.
    bool allocMemory();
    /// Writes the texture co-ordinates of a rectangle (design units) into every slot.
    void initTexCoordsWithRect(const Rect& rect);
    /// Repeats initTexCoordsWithRect for the whole current texture.
    void updateTexCoords();
    /// The quad a particle writes, in the batch atlas or the own quads.
    V3F_C4B_T2F_Quad* quadFor(const Particle& p);
    /// Applies the texture or sprite frame a definition names.
    void applyDefinitionTexture(const ValueMap& dictionary, const std::string& dirname);

    std::vector<Particle> particles_;
    std::vector<V3F_C4B_T2F_Quad> quads_;
    int allocatedParticles_ = 0;
    int totalParticles_ = 0;
    int particleCount_ = 0;
    int quadCount_ = 0;
    float emissionRate_ = 0, emitCounter_ = 0, elapsed_ = 0, duration_ = DURATION_INFINITY;
    bool isActive_ = true;
    bool autoRemoveOnFinish_ = false;
    Mode mode_ = Mode::GRAVITY;
    PositionType positionType_ = PositionType::FREE;
    float life_ = 0, lifeVar_ = 0, angle_ = 0, angleVar_ = 0;
    Vec2 sourcePosition_, posVar_;
    float startSize_ = 0, startSizeVar_ = 0, endSize_ = START_EQUAL_TO_END, endSizeVar_ = 0;
    float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;
    Color4F startColor_, startColorVar_{0, 0, 0, 0}, endColor_, endColorVar_{0, 0, 0, 0};
    Vec2 gravity_;
    float speed_ = 0, speedVar_ = 0, radialAccel_ = 0, radialAccelVar_ = 0;
    float tangentialAccel_ = 0, tangentialAccelVar_ = 0;
    bool rotationIsDir_ = false;
    float startRadius_ = 0, startRadiusVar_ = 0, endRadius_ = START_EQUAL_TO_END, endRadiusVar_ = 0;
    float rotatePerSecond_ = 0, rotatePerSecondVar_ = 0;
    float yCoordFlipped_ = 1;
    RefPtr<Texture2D> texture_;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
    bool opacityModifyRGB_ = true;
    ParticleBatchNode* batchNode_ = nullptr;
    int atlasIndex_ = 0;
    Rect texRect_;  ///< the texture rectangle the quads show (design units)
    std::function<float()> random_;
    std::minstd_rand engine_;
};

}  // namespace engine
