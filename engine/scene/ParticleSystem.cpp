/*
 * Turns particle settings, read from a property list or passed as a dictionary, into an emitter
 * that births, ages and draws textured quads. The settings become fields, and initParticle
 * combines base values, variances and random numbers into each newborn's start values and
 * per-second changes. Each update emits, steps the live particles and writes their quads; draw
 * then submits the system's own quads, while those of a batched system lie in the batch node's
 * atlas and are not drawn here. Live particles fill the front of particles_. Texture co-ordinates
 * are written separately from the per-frame colours and corners, so replaced quad storage needs
 * them again.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <pugixml.hpp>

#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleBatchNode.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {

namespace {
constexpr float kDegToRad = 0.017453292f;

// Declared ahead because readDict and readValue call each other, one round for each level of
// nesting.
Value readValue(const pugi::xml_node& node);

ValueMap readDict(const pugi::xml_node& dict) {
    ValueMap out;
    // A key's value is the node right after it, so the loop hops from key to key and takes the
    // neighbour. A key that occurs twice keeps its last value, and a null `dict` node gives an
    // empty map.
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        out[k.text().get()] = readValue(k.next_sibling());
    return out;
}

Value readValue(const pugi::xml_node& node) {
    const std::string kind = node.name();
    if (kind == "integer") return Value(static_cast<int64_t>(node.text().as_llong()));
    if (kind == "real") return Value(node.text().as_double());
    if (kind == "string") return Value(std::string(node.text().get()));
    if (kind == "true") return Value(true);
    if (kind == "false") return Value(false);
    if (kind == "dict") return Value(readDict(node));
    if (kind == "array") {
        ValueVector items;
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) items.push_back(readValue(c));
        return Value(std::move(items));
    }
    // An unknown tag, or a key with nothing after it, becomes a null value, which number() treats
    // as if the key were absent.
    return {};
}

// A null entry counts as missing. Since the fallback is itself a number, calls can be nested to
// accept a second spelling of a key, as is done for gravity and the radii.
float number(const ValueMap& d, const char* key, float fallback = 0) {
    auto it = d.find(key);
    return it == d.end() || it->second.isNull() ? fallback : it->second.asFloat();
}

std::string text(const ValueMap& d, const char* key) {
    auto it = d.find(key);
    return it == d.end() ? std::string() : it->second.asString();
}

// The prefix "startColor" reads "startColorRed", "startColorGreen" and so on. An absent channel is
// 0, so a colour missing from the definition is fully transparent black.
Color4F colour(const ValueMap& d, const std::string& prefix) {
    return Color4F(number(d, (prefix + "Red").c_str()), number(d, (prefix + "Green").c_str()),
                   number(d, (prefix + "Blue").c_str()), number(d, (prefix + "Alpha").c_str()));
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Clamps first because converting a float outside the byte's range is undefined. The fraction is
// cut off, not rounded: 0.5 gives 127.
uint8_t toByte(float v) { return static_cast<uint8_t>(clamp01(v) * 255); }

/// Indices of `quads` quads in the order top-left, bottom-left, top-right, bottom-right.
const uint16_t* quadIndices(int quads) {
    // One table serves all calls and only grows. A quad's six indices depend on its position
    // alone, so the entries already there stay valid and only the new tail is filled in.
    static std::vector<uint16_t> indices;
    const size_t need = static_cast<size_t>(quads) * 6;
    if (indices.size() < need) {
        size_t have = indices.size() / 6;
        indices.resize(need);
        for (size_t q = have; q < static_cast<size_t>(quads); ++q) {
            // Quad 2 starts at vertex 8 and gives 8, 9, 10 and 11, 10, 9: two triangles with the
            // same winding that share the bottom-left to top-right diagonal. With at most 16384
            // quads the highest index is 65535, which just fits 16 bits.
            const auto b = static_cast<uint16_t>(q * 4);
            const uint16_t six[6] = {b,
                                     static_cast<uint16_t>(b + 1),
                                     static_cast<uint16_t>(b + 2),
                                     static_cast<uint16_t>(b + 3),
                                     static_cast<uint16_t>(b + 2),
                                     static_cast<uint16_t>(b + 1)};
            std::memcpy(&indices[q * 6], six, sizeof six);
        }
    }
    return indices.data();
}
}  // namespace

namespace {
/// Most quads one draw call can address with 16-bit indices.
constexpr int kMaxQuadsPerDraw = 65536 / 4;
}  // namespace

void submitQuads(Renderer* renderer, float z, Texture2D* texture, const BlendFunc& blend,
                 const V3F_C4B_T2F_Quad* quads, int count, const Mat4& transform) {
    // Splits long runs: 20000 quads go out as 16384 and then 3616. The vertex pointer moves on
    // with each slice, so the indices can start from 0 again.
    for (int start = 0; start < count; start += kMaxQuadsPerDraw) {
        const int n = std::min(kMaxQuadsPerDraw, count - start);
        TrianglesInfo info;
        info.texture = texture;
        info.blend = blend;
        // Treats the quads as one flat run of vertices, which relies on each quad being four
        // adjacent vertices in the order the index table expects.
        info.vertices = &quads[start].tl;
        info.vertexCount = static_cast<uint32_t>(n * 4);
        info.indices = quadIndices(n);
        info.indexCount = static_cast<uint32_t>(n * 6);
        renderer->addTriangles(z, info, transform);
    }
}

ValueMap ParticleSystem::readDefinition(const std::string& file) {
    auto* fu = FileUtils::getInstance();
    const std::string full = fu->fullPathForFilename(file);
    const std::string data = full.empty() ? std::string() : fu->getStringFromFile(full);
    if (data.empty()) return {};
    pugi::xml_document doc;
    if (!doc.load_buffer(data.data(), data.size())) {
        log("ParticleSystem: %s is not a property list", file.c_str());
        return {};
    }
    // If either element is absent pugixml returns a null node, so a well-formed file of another
    // kind also ends as an empty map.
    return readDict(doc.child("plist").child("dict"));
}

RefPtr<ParticleSystem> ParticleSystem::create(const std::string& file) {
    ValueMap d = readDefinition(file);
    if (d.empty()) return nullptr;
    const std::string full = FileUtils::getInstance()->fullPathForFilename(file);
    RefPtr<ParticleSystem> p(new (std::nothrow) ParticleSystem());
    // The definition's folder is passed on, with its slash, so that a texture beside it can be
    // found: "a/b/fire.plist" gives "a/b/". Without a slash, npos + 1 wraps to 0 and the folder is
    // empty.
    if (!p || !p->initWithDictionary(d, full.substr(0, full.find_last_of('/') + 1))) return nullptr;
    return p;
}

RefPtr<ParticleSystem> ParticleSystem::create(const ValueMap& dictionary) {
    RefPtr<ParticleSystem> p(new (std::nothrow) ParticleSystem());
    if (!p || !p->initWithDictionary(dictionary)) return nullptr;
    return p;
}

RefPtr<ParticleSystem> ParticleSystem::createWithTotalParticles(int n) {
    RefPtr<ParticleSystem> p(new (std::nothrow) ParticleSystem());
    if (!p || !p->initWithTotalParticles(n)) return nullptr;
    return p;
}

ParticleSystem::~ParticleSystem() = default;

bool ParticleSystem::initWithTotalParticles(int n) {
    if (n <= 0) return false;
    try {
        particles_.assign(static_cast<size_t>(n), Particle{});
    } catch (const std::bad_alloc&) {
        return false;
    }
    // allocatedParticles_ is the number of slots that exist, totalParticles_ the number that may
    // be used. They part when setTotalParticles shrinks the system.
    allocatedParticles_ = totalParticles_ = n;
    particleCount_ = 0;
    isActive_ = true;
    if (!allocMemory()) return false;
    scheduleUpdate();
    return true;
}

bool ParticleSystem::allocMemory() {
    try {
        // The new quads are zeroed, texture co-ordinates included, so these must be written again
        // before the quads can show a picture.
        quads_.assign(static_cast<size_t>(totalParticles_), V3F_C4B_T2F_Quad{});
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool ParticleSystem::initWithDictionary(const ValueMap& d, const std::string& dirname) {
    const int n = static_cast<int>(number(d, "maxParticles"));
    // Must come first: it creates the quads into which applyDefinitionTexture writes texture
    // co-ordinates at the end. A missing or non-positive particle count fails here, before any
    // setting is applied.
    if (!initWithTotalParticles(n)) return false;
    angle_ = number(d, "angle");
    angleVar_ = number(d, "angleVariance");
    duration_ = number(d, "duration", DURATION_INFINITY);
    // Textures hold premultiplied colours: a straight-alpha source factor becomes ONE with the particle's
    // colour premultiplied, which blends the same.
    BlendFunc blend{static_cast<uint32_t>(number(d, "blendFuncSource", BLEND_SRC_ALPHA)),
                    static_cast<uint32_t>(number(d, "blendFuncDestination", BLEND_ONE_MINUS_SRC_ALPHA))};
    // With any other source factor the blend is kept as given and colours are written without
    // multiplying by alpha.
    opacityModifyRGB_ = blend.src == BLEND_SRC_ALPHA;
    if (opacityModifyRGB_) blend.src = BLEND_ONE;
    blend_ = blend;
    startColor_ = colour(d, "startColor");
    startColorVar_ = colour(d, "startColorVariance");
    endColor_ = colour(d, "finishColor");
    endColorVar_ = colour(d, "finishColorVariance");
    startSize_ = number(d, "startParticleSize");
    startSizeVar_ = number(d, "startParticleSizeVariance");
    endSize_ = number(d, "finishParticleSize", START_EQUAL_TO_END);
    endSizeVar_ = number(d, "finishParticleSizeVariance");
    sourcePosition_ = Vec2(number(d, "sourcePositionx"), number(d, "sourcePositiony"));
    posVar_ = Vec2(number(d, "sourcePositionVariancex"), number(d, "sourcePositionVariancey"));
    startSpin_ = number(d, "rotationStart");
    startSpinVar_ = number(d, "rotationStartVariance");
    endSpin_ = number(d, "rotationEnd");
    endSpinVar_ = number(d, "rotationEndVariance");
    const int type = static_cast<int>(number(d, "positionType"));
    positionType_ = type == 1   ? PositionType::RELATIVE
                    : type == 2 ? PositionType::GROUPED
                                : PositionType::FREE;
    mode_ = static_cast<int>(number(d, "emitterMode")) == 1 ? Mode::RADIUS : Mode::GRAVITY;
    gravity_ =
        Vec2(number(d, "gravityx", number(d, "gravityX")), number(d, "gravityy", number(d, "gravityY")));
    speed_ = number(d, "speed");
    speedVar_ = number(d, "speedVariance");
    radialAccel_ = number(d, "radialAcceleration");
    radialAccelVar_ = number(d, "radialAccelVariance");
    tangentialAccel_ = number(d, "tangentialAcceleration");
    tangentialAccelVar_ = number(d, "tangentialAccelVariance");
    rotationIsDir_ = number(d, "rotationIsDir") != 0;
    // The "max" and "min" radius keys take precedence over the "start" and "end" ones; particles
    // travel from the first radius to the second. With neither end key the radius stays constant.
    startRadius_ = number(d, "maxRadius", number(d, "startRadius"));
    startRadiusVar_ = number(d, "maxRadiusVariance", number(d, "startRadiusVariance"));
    endRadius_ = number(d, "minRadius", number(d, "endRadius", START_EQUAL_TO_END));
    endRadiusVar_ = number(d, "minRadiusVariance", number(d, "endRadiusVariance"));
    rotatePerSecond_ = number(d, "rotatePerSecond");
    rotatePerSecondVar_ = number(d, "rotatePerSecondVariance");
    life_ = number(d, "particleLifespan");
    lifeVar_ = number(d, "particleLifespanVariance");
    // Without an explicit rate, the rate is chosen so that births balance deaths at a full system:
    // 100 particles living 2 seconds need 50 births a second. A zero life gives rate 0, which
    // update treats as no emission.
    emissionRate_ = d.count("emissionRate") ? number(d, "emissionRate")
                                            : (life_ > 0 ? static_cast<float>(totalParticles_) / life_ : 0);
    // Reduces the setting to a pure sign; zero and a missing key both count as +1.
    yCoordFlipped_ = number(d, "yCoordFlipped", 1) < 0 ? -1.0f : 1.0f;
    applyDefinitionTexture(d, dirname);
    return true;
}

void ParticleSystem::applyDefinitionTexture(const ValueMap& d, const std::string& dirname) {
    const std::string sheet = text(d, "textureSheet"), frameName = text(d, "textureFrameName");
    // A sheet frame is preferred. If no frame of that name is found, control falls through to the
    // plain texture file.
    if (!frameName.empty()) {
        auto* cache = SpriteFrameCache::getInstance();
        if (!sheet.empty() && !cache->isSpriteFramesWithFileLoaded(sheet))
            cache->addSpriteFramesWithFile(sheet);
        if (SpriteFrame* frame = cache->getSpriteFrameByName(frameName)) {
            setTextureWithRect(frame->getTexture(), frame->getRect());
            return;
        }
    }
    const std::string file = text(d, "textureFileName");
    if (file.empty()) return;
    auto* textures = TextureCache::getInstance();
    // Tries the definition's own folder first, then the bare name. If both fail the texture stays
    // unset and draw submits nothing.
    Texture2D* t = textures->addImage(dirname + file);
    if (!t) t = textures->addImage(file);
    if (t) setTexture(t);
}

float ParticleSystem::random11() {
    if (random_) return random_();
    return std::uniform_real_distribution<float>(-1.0f, 1.0f)(engine_);
}

bool ParticleSystem::addParticle() {
    if (isFull()) return false;
    // Slots below particleCount_ are live, so the first free slot is the one at that index. The
    // slot's atlasIndex is left alone, because it already names a free quad of the batch.
    initParticle(particles_[static_cast<size_t>(particleCount_)]);
    ++particleCount_;
    return true;
}

void ParticleSystem::initParticle(Particle& p) {
    p.timeToLive = std::max(0.0f, life_ + lifeVar_ * random11());
    p.age = 0;
    p.pos.x = sourcePosition_.x + posVar_.x * random11();
    p.pos.y = sourcePosition_.y + posVar_.y * random11();
    auto vary = [this](const Color4F& base, const Color4F& var) {
        return Color4F(clamp01(base.r + var.r * random11()), clamp01(base.g + var.g * random11()),
                       clamp01(base.b + var.b * random11()), clamp01(base.a + var.a * random11()));
    };
    const Color4F start = vary(startColor_, startColorVar_);
    const Color4F end = vary(endColor_, endColorVar_);
    const float life = p.timeToLive > 0 ? p.timeToLive : 1;  // a particle born dead never steps
    p.color = start;
    // Changes are stored per second of life: red going from 1 to 0 over 2 seconds gives -0.5. Both
    // ends were clamped beforehand, so the path between them stays in range.
    p.deltaColor = Color4F((end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                           (end.a - start.a) / life);
    p.size = std::max(0.0f, startSize_ + startSizeVar_ * random11());
    // The sentinel also skips a random draw, so switching it on or off shifts every later number
    // taken from a fixed random source.
    if (endSize_ == START_EQUAL_TO_END) {
        p.deltaSize = 0;
    } else {
        const float endSize = std::max(0.0f, endSize_ + endSizeVar_ * random11());
        p.deltaSize = (endSize - p.size) / life;
    }
    p.rotation = startSpin_ + startSpinVar_ * random11();
    const float endSpin = endSpin_ + endSpinVar_ * random11();
    p.deltaRotation = (endSpin - p.rotation) / life;
    // Remembers where the emitter stood at birth, in world space or in the parent's space, so that
    // update can cancel the emitter's later movement. Grouped particles never read it.
    if (positionType_ == PositionType::FREE)
        p.startPos = convertToWorldSpace(Vec2::ZERO);
    else if (positionType_ == PositionType::RELATIVE)
        p.startPos = position_;
    const float a = (angle_ + angleVar_ * random11()) * kDegToRad;
    if (mode_ == Mode::RADIUS) {
        p.modeA.dir = Vec2::ZERO;
        p.modeA.radialAccel = p.modeA.tangentialAccel = 0;
        p.modeB.radius = startRadius_ + startRadiusVar_ * random11();
        if (endRadius_ == START_EQUAL_TO_END)
            p.modeB.deltaRadius = 0;
        else
            p.modeB.deltaRadius = (endRadius_ + endRadiusVar_ * random11() - p.modeB.radius) / life;
        p.modeB.angle = a;
        // The field holds radians per second in spite of its name, as stepParticle adds it
        // directly to an angle in radians.
        p.modeB.degreesPerSecond = (rotatePerSecond_ + rotatePerSecondVar_ * random11()) * kDegToRad;
    } else {
        const float s = speed_ + speedVar_ * random11();
        p.modeA.dir = Vec2(std::cos(a), std::sin(a)) * s;
        p.modeA.radialAccel = radialAccel_ + radialAccelVar_ * random11();
        p.modeA.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * random11();
        // Rotation is in degrees and positive clockwise, hence the minus: a particle flying
        // straight up has direction 90 and gets rotation -90. This replaces the start spin, but
        // the change per second worked out above still applies.
        if (rotationIsDir_) p.rotation = -std::atan2(p.modeA.dir.y, p.modeA.dir.x) / kDegToRad;
    }
}

void ParticleSystem::stepParticle(Particle& p, float dt) {
    p.age += dt;
    if (mode_ == Mode::GRAVITY) {
        Vec2 radial;
        const float length = std::hypot(p.pos.x, p.pos.y);
        // Radial means away from the node's origin, not from the source position. A particle
        // exactly on the origin has no such direction, and the test avoids dividing by zero.
        if (length > 0) radial = Vec2(p.pos.x / length, p.pos.y / length);
        // The radial direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
        const Vec2 tangential(-radial.y, radial.x);
        // Velocity changes before position, so this step already moves with the new velocity. From
        // rest, gravity -100 over 0.1 s gives speed -10 and a move of -1.
        p.modeA.dir = p.modeA.dir +
                      (radial * p.modeA.radialAccel + tangential * p.modeA.tangentialAccel + gravity_) * dt;
        p.pos = p.pos + p.modeA.dir * (dt * yCoordFlipped_);
    } else {
        p.modeB.angle += p.modeB.degreesPerSecond * dt;
        p.modeB.radius += p.modeB.deltaRadius * dt;
        // The particle sits opposite its angle: angle 0 and radius 10 put it at x = -10. The
        // position is computed afresh each step, so the source position given at birth has no
        // effect in radius mode.
        p.pos.x = -std::cos(p.modeB.angle) * p.modeB.radius;
        p.pos.y = -std::sin(p.modeB.angle) * p.modeB.radius * yCoordFlipped_;
    }
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

void ParticleSystem::update(float dt) {
    if (isActive_ && emissionRate_ != 0) {
        // This is the interval in seconds between births, not a rate. At 10 particles a second it
        // is 0.1, so a step of 0.25 from an empty counter births 2 and carries 0.05 over.
        const float rate = 1.0f / emissionRate_;
        // Time does not build up while the system is full; otherwise the first freed slots would
        // be filled by a sudden burst.
        if (particleCount_ < totalParticles_) emitCounter_ += dt;
        while (particleCount_ < totalParticles_ && emitCounter_ > rate) {
            addParticle();
            emitCounter_ -= rate;
        }
        elapsed_ += dt;
        if (duration_ != DURATION_INFINITY && duration_ < elapsed_) stopSystem();
    }
    // Restarts the write position for own quads. quadFor reads this counter, so it may only be
    // advanced after a particle's quad has been written.
    quadCount_ = 0;
    // Taken before the loop so that the step in which the last particle dies still asks for a
    // redraw and clears it from the screen.
    const bool changed = particleCount_ > 0;
    Vec2 current;
    Mat4 worldToNode;
    if (positionType_ == PositionType::FREE) {
        current = convertToWorldSpace(Vec2::ZERO);
        worldToNode = getWorldToNodeTransform();
    } else if (positionType_ == PositionType::RELATIVE) {
        current = position_;
    }
    int index = 0;
    while (index < particleCount_) {
        Particle& p = particles_[static_cast<size_t>(index)];
        p.timeToLive -= dt;
        if (p.timeToLive > 0) {
            stepParticle(p, dt);
            // Subtracts the emitter's movement since birth. If a free emitter went from x = 100 to
            // 130, a particle at local 5 is drawn at -25, which is still 105 in the world. Grouped
            // particles skip this and move with the node.
            Vec2 drawn = p.pos;
            if (positionType_ == PositionType::FREE)
                drawn =
                    p.pos - (worldToNode.transformPoint(current) - worldToNode.transformPoint(p.startPos));
            else if (positionType_ == PositionType::RELATIVE)
                drawn = p.pos - (current - p.startPos);
            // Batched quads are in the batch's space, so the node's own position has to be added
            // here.
            if (batchNode_) drawn = drawn + position_;
            updateQuadWithParticle(p, drawn);
            ++quadCount_;
            ++index;
            continue;
        }
        const unsigned deadAtlasIndex = p.atlasIndex;
        const auto last = static_cast<size_t>(particleCount_ - 1);
        // The last live particle fills the gap, which keeps the live ones contiguous without
        // shifting the rest. The index is not advanced, so the moved particle is processed next;
        // it has not been stepped yet.
        if (static_cast<size_t>(index) != last) particles_[static_cast<size_t>(index)] = particles_[last];
        if (batchNode_) {
            batchNode_->disableParticle(atlasIndex_ + static_cast<int>(deadAtlasIndex));
            // The copied particle brings its quad number along, so the vacated slot must take the
            // dead one's. With quads 0, 1, 2 and the first particle dead, the order becomes 2, 1
            // and the free slot holds 0; without this two particles would share quad 2.
            particles_[last].atlasIndex = deadAtlasIndex;
        }
        --particleCount_;
        if (particleCount_ == 0 && autoRemoveOnFinish_) {
            // Holds a reference so that leaving the parent cannot destroy the object while this
            // method is still running. Nothing may follow the removal, hence the immediate return.
            RefPtr<Node> self(this);
            unscheduleUpdate();
            raiseRedraw();
            removeFromParentAndCleanup(true);
            return;
        }
    }
    if (changed) raiseRedraw();
}

V3F_C4B_T2F_Quad* ParticleSystem::quadFor(const Particle& p) {
    if (batchNode_) {
        auto& atlas = batchNode_->getAtlas();
        // In a batch each particle keeps its own quad for life, found from the system's first slot
        // plus the particle's number. Own quads are instead packed in drawing order, whatever the
        // particle's number.
        const size_t i = static_cast<size_t>(atlasIndex_) + p.atlasIndex;
        return i < atlas.size() ? &atlas[i] : nullptr;
    }
    return static_cast<size_t>(quadCount_) < quads_.size() ? &quads_[static_cast<size_t>(quadCount_)]
                                                           : nullptr;
}

void ParticleSystem::updateQuadWithParticle(const Particle& p, const Vec2& position) {
    V3F_C4B_T2F_Quad* q = quadFor(p);
    if (!q) return;
    // Alpha is clamped before it multiplies the colour. Premultiplied, red 1 at alpha 0.5 is
    // written as 127 with alpha 127.
    const float a = clamp01(p.color.a);
    const Color4B c =
        opacityModifyRGB_
            ? Color4B(toByte(p.color.r * a), toByte(p.color.g * a), toByte(p.color.b * a), toByte(a))
            : Color4B(toByte(p.color.r), toByte(p.color.g), toByte(p.color.b), toByte(a));
    q->tl.colors = q->bl.colors = q->tr.colors = q->br.colors = c;
    const float h = p.size / 2;
    const float x = position.x, y = position.y;
    if (p.rotation != 0) {
        // Negated because rotation counts clockwise while the sine and cosine formula turns
        // counter-clockwise. Corners are turned about the particle's centre and only then moved to
        // its position.
        const float r = -p.rotation * kDegToRad;
        const float cr = std::cos(r), sr = std::sin(r);
        auto corner = [&](float cx, float cy) {
            return Vec3(cx * cr - cy * sr + x, cx * sr + cy * cr + y, 0);
        };
        q->bl.vertices = corner(-h, -h);
        q->br.vertices = corner(h, -h);
        q->tl.vertices = corner(-h, h);
        q->tr.vertices = corner(h, h);
    } else {
        q->bl.vertices = Vec3(x - h, y - h, 0);
        q->br.vertices = Vec3(x + h, y - h, 0);
        q->tl.vertices = Vec3(x - h, y + h, 0);
        q->tr.vertices = Vec3(x + h, y + h, 0);
    }
}

void ParticleSystem::draw(Renderer* renderer, const Mat4& transform, uint32_t /*flags*/) {
    if (!renderer || batchNode_ || quadCount_ == 0 || quads_.empty() || !texture_) return;
    submitQuads(renderer, globalZOrder_, texture_.get(), blend_, quads_.data(), quadCount_, transform);
}

void ParticleSystem::stopSystem() {
    isActive_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    isActive_ = true;
    elapsed_ = 0;
    // Nothing is removed here: the next update finds the lives used up and takes the particles out
    // by its normal path, which also blanks their batch quads. Until then getParticleCount still
    // includes them.
    for (int i = 0; i < particleCount_; ++i) particles_[static_cast<size_t>(i)].timeToLive = 0;
}

void ParticleSystem::setTotalParticles(int n) {
    if (n > allocatedParticles_) {
        std::vector<Particle> particles;
        std::vector<V3F_C4B_T2F_Quad> quads;
        // New storage is built in locals first, so running out of memory leaves the system exactly
        // as it was.
        try {
            particles.assign(static_cast<size_t>(n), Particle{});
            if (!batchNode_) quads.assign(static_cast<size_t>(n), V3F_C4B_T2F_Quad{});
        } catch (const std::bad_alloc&) {
            return;
        }
        const int old = totalParticles_;
        particles_ = std::move(particles);
        quads_ = std::move(quads);
        allocatedParticles_ = totalParticles_ = n;
        particleCount_ = 0;
        if (batchNode_) {
            // The fresh slots all carry number 0, so each is given its own quad within the batch
            // range.
            for (int i = 0; i < n; ++i)
                particles_[static_cast<size_t>(i)].atlasIndex = static_cast<unsigned>(i);
            batchNode_->resizeRange(this, old, n);
        }
        // Has to follow the range change, since the co-ordinates go into the new slots. The saved
        // rectangle is used so that a sheet frame survives the growth.
        if (texture_) initTexCoordsWithRect(texRect_);
    } else {
        // Slots beyond the limit stay allocated: after 500 and then 200, going to 400 needs no new
        // memory.
        totalParticles_ = n;
    }
    // The rate is always recomputed for the new size, so one set by hand must be set again
    // afterwards.
    emissionRate_ = life_ > 0 ? static_cast<float>(totalParticles_) / life_ : 0;
    resetSystem();
}

void ParticleSystem::setTexture(Texture2D* texture) {
    if (!texture) {
        texture_ = nullptr;
        return;
    }
    setTextureWithRect(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

void ParticleSystem::setTextureWithRect(Texture2D* texture, const Rect& rect) {
    // Compared as objects: the device name is 0 for every texture where nothing can draw.
    if (!texture_ || texture != texture_.get()) {
        texture_ = texture;
        raiseRedraw();
    }
    // Done even when the texture is unchanged, because the rectangle may be another part of it.
    initTexCoordsWithRect(rect);
}

void ParticleSystem::setDisplayFrame(SpriteFrame* frame) {
    if (frame && frame->getTexture() != texture_.get()) setTexture(frame->getTexture());
}

void ParticleSystem::setBlendFunc(const BlendFunc& b) {
    blend_ = b;
    raiseRedraw();
}

void ParticleSystem::initTexCoordsWithRect(const Rect& rect) {
    texRect_ = rect;
    // The rectangle is in design units while the texture is measured in pixels, so it is scaled
    // before dividing.
    const float scale = Director::getInstance()->getContentScaleFactor();
    const Rect px(rect.origin.x * scale, rect.origin.y * scale, rect.size.width * scale,
                  rect.size.height * scale);
    // Without a texture the rectangle's own size stands in for the texture's, which also keeps the
    // division defined.
    float wide = px.size.width, high = px.size.height;
    if (texture_) {
        wide = static_cast<float>(texture_->getPixelsWide());
        high = static_cast<float>(texture_->getPixelsHigh());
    }
    if (wide <= 0 || high <= 0) return;
    // A 100 by 50 pixel rectangle at (100, 0) in a 200 by 100 texture gives left 0.5, right 1, top
    // 1 and bottom 0.5.
    const float left = px.origin.x / wide, right = left + px.size.width / wide;
    // Picture rows run top down in the rectangle and bottom up in the texture.
    const float top = 1 - px.origin.y / high, bottom = top - px.size.height / high;
    V3F_C4B_T2F_Quad* quads = quads_.data();
    size_t count = quads_.size();
    if (batchNode_) {
        auto& atlas = batchNode_->getAtlas();
        // Only this system's range may be written, as the neighbouring slots belong to other
        // systems. Both start and count are limited to the atlas's present size.
        const size_t start = std::min(atlas.size(), static_cast<size_t>(atlasIndex_));
        quads = atlas.data() + start;
        count = std::min(atlas.size() - start, static_cast<size_t>(totalParticles_));
    }
    for (size_t i = 0; i < count; ++i) {
        quads[i].tl.texCoords = Vec2(left, top);
        quads[i].bl.texCoords = Vec2(left, bottom);
        quads[i].tr.texCoords = Vec2(right, top);
        quads[i].br.texCoords = Vec2(right, bottom);
    }
}

void ParticleSystem::updateTexCoords() {
    if (texture_) initTexCoordsWithRect(Rect(Vec2::ZERO, texture_->getContentSize()));
}

void ParticleSystem::setBatchNode(ParticleBatchNode* node) {
    if (node == batchNode_) return;
    ParticleBatchNode* old = batchNode_;
    batchNode_ = node;
    if (node) {
        for (int i = 0; i < totalParticles_; ++i)
            particles_[static_cast<size_t>(i)].atlasIndex = static_cast<unsigned>(i);
    }
    if (node && !old) {
        // The range starts at atlasIndex_, so that must be set before the system joins. Copying
        // the own quads carries their texture co-ordinates into the atlas.
        auto& atlas = node->getAtlas();
        const size_t start = static_cast<size_t>(atlasIndex_);
        for (size_t i = 0; i < quads_.size() && start + i < atlas.size(); ++i) atlas[start + i] = quads_[i];
        // Slots without a live particle keep their texture co-ordinates but draw nothing.
        for (int i = particleCount_; i < totalParticles_; ++i) node->disableParticle(atlasIndex_ + i);
        quads_.clear();
        quads_.shrink_to_fit();
    } else if (!node && old) {
        // The own quads were released on joining, so they are created again here, blank until the
        // texture call below fills in their co-ordinates.
        allocMemory();
        // The rectangle is kept: a burst of one frame of a sheet still shows that frame.
        const Rect rect = texRect_;
        // Cleared so that setTextureWithRect sees a change and requests a redraw, even if the
        // batch used this same texture.
        texture_ = nullptr;
        setTextureWithRect(old->getTexture(), rect);
    }
}

}  // namespace engine
