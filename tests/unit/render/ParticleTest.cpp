// Particle systems: birth and step rules of the burst emitter, the end of a burst, and the batch atlas.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "ParticleManager.h"
#include "RectEruptionParticleSystem.h"
#include "RenderFixture.h"
#include "engine/app/RedrawFlag.h"
#include "engine/scene/ParticleBatchNode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;

namespace zvtest {
namespace {

// Pi / 180. Definitions give angles in degrees, while the particles hold both their angle and
// their turning speed in radians.
constexpr float kDegToRad = 0.017453292f;

/// A radius-mode burst with round numbers; tests change single settings.
ValueMap burstDefinition() {
    // The numbers fit together: 40 particles a second for 0.1 s give exactly the 4 of
    // maxParticles. The map is returned by value, so a test's edits reach no other test.
    return ValueMap{{"emitterMode", 1},
                    {"maxParticles", 4},
                    {"duration", 0.1},
                    {"emissionRate", 40.0},
                    {"particleLifespan", 1.0},
                    {"particleLifespanVariance", 0.2},
                    {"angle", 90.0},
                    {"angleVariance", 180.0},
                    {"startRadius", 0.0},
                    {"endRadius", 12.0},
                    {"endRadiusVariance", 4.0},
                    {"rotatePerSecond", 40.0},
                    {"rotatePerSecondVariance", 20.0},
                    {"startParticleSize", 34.0},
                    {"startParticleSizeVariance", 8.0},
                    {"finishParticleSize", 14.0},
                    {"finishParticleSizeVariance", 4.0},
                    {"rotationStart", 0.0},
                    {"rotationStartVariance", 30.0},
                    {"rotationEnd", 0.0},
                    {"rotationEndVariance", 150.0},
                    {"startColorRed", 0.9},
                    {"startColorVarianceRed", 0.4},
                    {"startColorGreen", 0.5},
                    {"startColorBlue", 0.2},
                    {"startColorAlpha", 1.0},
                    {"finishColorRed", 0.1},
                    {"finishColorGreen", 0.5},
                    {"finishColorBlue", 0.2},
                    {"finishColorAlpha", 0.0},
                    {"blendFuncSource", 770},
                    {"blendFuncDestination", 771}};
}

// The texture is made while the fixture is constructed, before SetUp runs, so it must not depend
// on anything SetUp prepares. Tests build an emitter with makeBurst, add particles by hand and
// call update with chosen time steps, which makes every expected value computable.
class ParticleTest : public RenderTest {
protected:
    void TearDown() override {
        // The burst definitions name the card sheet; other tests expect an empty frame cache.
        SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("res/card/cards.plist");
        RenderTest::TearDown();
    }
    /// A burst in the scene at (200, 300) whose random source always answers `r`, emitting nothing by
    /// itself (tests add particles by hand).
    RefPtr<RectEruptionParticleSystem> makeBurst(ValueMap d, float r) {
        // The map is taken by value, so a caller may go on changing its own copy and build a
        // second, different emitter from it.
        auto burst = RectEruptionParticleSystem::create(d);
        EXPECT_TRUE(burst);
        // ASSERT macros return without a value and so cannot be used in a function that returns a
        // pointer. The null goes back to the caller, which has to check it.
        if (!burst) return nullptr;
        // A variance is added as variance times r: 0 switches all of them off, and 0.5 adds half
        // of each. It has to be set before the first particle is born.
        burst->setRandomSource([r] { return r; });
        burst->setTexture(texture_.get());
        burst->setPosition(200, 300);
        scene()->addChild(burst.get());
        // Stops the emission only: addParticle still works and update still moves, ages and
        // removes what was added.
        burst->stopSystem();
        return burst;
    }
    RefPtr<Texture2D> texture_ = solidTexture(64, 64, Color4B::WHITE);
};

// Values at birth are base plus variance times 0.5, and each rate is the end value minus the start
// value, divided by the particle's own varied life of 1.1 s. The size, for example, starts at 38
// and ends at 16, so it changes by -20 a second.
TEST_F(ParticleTest, BirthAppliesEveryVarianceAndKeepsTheAgeInTheDirection) {
    auto burst = makeBurst(burstDefinition(), 0.5f);
    ASSERT_TRUE(burst);
    ASSERT_TRUE(burst->addParticle());
    const Particle& p = burst->getParticles()[0];
    const float life = 1.0f + 0.2f * 0.5f;
    EXPECT_FLOAT_EQ(p.timeToLive, life);
    EXPECT_FLOAT_EQ(p.size, 34 + 8 * 0.5f);
    EXPECT_FLOAT_EQ(p.deltaSize, (14 + 4 * 0.5f - 38) / life);
    EXPECT_FLOAT_EQ(p.rotation, 15);
    // Both ends vary: the rotation runs from 15 to 75 degrees, and the difference of 60 is spread
    // over 1.1 s.
    EXPECT_FLOAT_EQ(p.deltaRotation, (150 * 0.5f - 15) / life);
    EXPECT_FLOAT_EQ(p.modeB.angle, (90 + 180 * 0.5f) * kDegToRad);
    // Despite its name the field holds radians per second: 50 degrees become about 0.873.
    EXPECT_FLOAT_EQ(p.modeB.degreesPerSecond, (40 + 20 * 0.5f) * kDegToRad);
    EXPECT_FLOAT_EQ(p.modeB.deltaRadius, (12 + 4 * 0.5f) / life);
    EXPECT_FLOAT_EQ(p.color.r, 1.0f) << "0.9 + 0.4 * 0.5 is clamped to 1";
    // The rate starts from the clamped red of 1, not from the 1.1 before clamping; otherwise the
    // colour would miss its end value of 0.1.
    EXPECT_FLOAT_EQ(p.deltaColor.r, (0.1f - 1.0f) / life);
    EXPECT_FLOAT_EQ(p.deltaColor.a, -1.0f / life);
    // The radius mode keeps the age in modeA.dir.x while its motion lives in modeB. Both are in
    // use at once, so the two members must not share storage.
    EXPECT_EQ(p.modeA.dir, Vec2::ZERO) << "the age starts at 0";
    EXPECT_EQ(p.modeA.radialAccel, 0);
    EXPECT_EQ(p.startPos, Vec2(200, 300)) << "free particles remember the emitter's world origin";
    EXPECT_EQ(burst->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED) << "textures hold premultiplied colour";
}

TEST_F(ParticleTest, ParticlesRideTheEdgeOfTheGrowingRectangle) {
    ValueMap d = burstDefinition();
    d["angleVariance"] = 0.0;
    d["rotatePerSecond"] = 0.0;
    d["rotatePerSecondVariance"] = 0.0;
    // One particle and a step of 0.1 s add 6 * 0.1 = 0.6 to the width and to the height.
    d["endRadius"] = 6.0;  // the rectangle grows by 6 a second per live particle
    d["rotationStartVariance"] = 0.0;
    d["rotationEndVariance"] = 0.0;
    // The expected places are those of a circle through the corners, with half the diagonal as
    // radius (about 58.7), clamped to the half sizes 50.3 and 30.3. The direction is negated, so
    // angle 0 is the left edge and 90 the bottom. At 45 degrees both parts are -41.5: x stays, and
    // y is clamped to -30.3.
    const float w = 100 + 0.6f, h = 60 + 0.6f, diag = std::hypot(w / 2, h / 2);
    struct Case {
        float angle;
        Vec2 expected;
    } cases[] = {{0, {-w / 2, 0}},
                 {90, {0, -h / 2}},
                 {180, {w / 2, 0}},
                 {45, {-diag * std::cos(45 * kDegToRad), -h / 2}},
                 {-100, {-diag * std::cos(-100 * kDegToRad), h / 2}}};
    for (const Case& c : cases) {
        d["angle"] = c.angle;
        auto burst = makeBurst(d, 0);
        ASSERT_TRUE(burst);
        burst->setRectSize(Size(100, 60));
        burst->addParticle();
        // The rectangle grows before the particle is placed on it, so the expected positions
        // already use the grown size.
        burst->update(0.1f);
        const Particle& p = burst->getParticles()[0];
        EXPECT_NEAR(burst->getRectSize().width, w, 1e-4) << c.angle;
        EXPECT_NEAR(p.pos.x, c.expected.x, 1e-3) << c.angle;
        EXPECT_NEAR(p.pos.y, c.expected.y, 1e-3) << c.angle;
        EXPECT_NEAR(p.modeA.dir.x, 0.1f, 1e-6) << "age";
        // The quad is centred on the particle, its side the particle's size.
        const V3F_C4B_T2F_Quad& q = burst->getQuads()[0];
        // The size shrinks by 20 over a life of 1 s, so after 0.1 s it is 32 and its half is 16.
        // The corners can be checked by plain addition because the rotation is 0 throughout.
        const float half = (34 + (14 - 34) * 0.1f) / 2;
        EXPECT_NEAR(q.bl.vertices.x, c.expected.x - half, 1e-3) << c.angle;
        EXPECT_NEAR(q.tr.vertices.y, c.expected.y + half, 1e-3) << c.angle;
        EXPECT_EQ(burst->getQuadCount(), 1);
        // Leaves the scene with one burst at a time, as every case builds its own.
        burst->removeFromParent();
    }
}

TEST_F(ParticleTest, EveryLiveParticleWidensTheRectangleAndEndRadiusMinusOneKeepsIt) {
    ValueMap d = burstDefinition();
    d["angleVariance"] = 0.0;
    d["endRadius"] = 6.0;
    auto growing = makeBurst(d, 0);
    // The first emitter was built from a copy, so this change affects only the second. Here -1 is
    // a marker for a fixed size, not a rate of shrinking.
    d["endRadius"] = -1.0;
    auto fixed = makeBurst(d, 0);
    ASSERT_TRUE(growing && fixed);
    for (auto* b : {growing.get(), fixed.get()}) {
        b->setRectSize(Size::ZERO);
        b->addParticle();
        b->addParticle();
        b->update(0.5f);
    }
    // Each of the two particles adds 6 a second for 0.5 s, so both sides grow from 0 to 6.
    EXPECT_NEAR(growing->getRectSize().width, 2 * 6 * 0.5f, 1e-4);
    EXPECT_NEAR(growing->getRectSize().height, 2 * 6 * 0.5f, 1e-4);
    EXPECT_EQ(fixed->getRectSize(), Size::ZERO);
    EXPECT_EQ(fixed->getParticles()[0].pos, Vec2::ZERO) << "a point rectangle keeps the particles on it";
}

TEST_F(ParticleTest, ColourSizeAndTheFixedFadesFollowTheAge) {
    ValueMap d = burstDefinition();
    d["particleLifespan"] = 0.35;
    d["startColorVarianceRed"] = 0.0;
    auto burst = makeBurst(d, 0);
    ASSERT_TRUE(burst);
    burst->addParticle();
    struct Step {
        // The definition's alpha of 1 to 0 is not followed. Alpha rises as age / 0.2 until it
        // reaches 1, then is remaining life / 0.2: at age 0.3 of 0.35 there is 0.05 left, giving
        // 0.25. At age 0.2 the rise still decides, so 1 is expected and not 0.15 / 0.2 = 0.75.
        float dt, alpha;
    } steps[] = {{0.1f, 0.5f}, {0.1f, 1.0f}, {0.1f, 0.25f}, {0.03f, 0.1f}};  // up to 1, then remaining life
    float age = 0;
    for (const Step& s : steps) {
        burst->update(s.dt);
        age += s.dt;
        const Particle& p = burst->getParticles()[0];
        EXPECT_NEAR(p.color.a, s.alpha, 1e-3) << age;
        // Red and size run in a straight line over the whole life of 0.35 s, unlike alpha. At age
        // 0.1 red is 0.9 - 0.8 * 0.1 / 0.35, about 0.67.
        EXPECT_NEAR(p.color.r, 0.9f + (0.1f - 0.9f) * age / 0.35f, 1e-4) << age;
        EXPECT_NEAR(p.size, 34 + (14 - 34) * age / 0.35f, 1e-3) << age;
        const Color4B c = burst->getQuads()[0].tl.colors;
        // The conversion to bytes cuts off the fraction instead of rounding, and the expectation
        // has to do the same to match exactly.
        EXPECT_EQ(c.a, static_cast<uint8_t>(p.color.a * 255)) << age;
        EXPECT_EQ(c.r, static_cast<uint8_t>(p.color.r * p.color.a * 255)) << "premultiplied, " << age;
    }
    // The age would become 0.38, past the life of 0.35, so this update removes the particle.
    burst->update(0.05f);
    EXPECT_EQ(burst->getParticleCount(), 0);
}

TEST_F(ParticleTest, GravityModeMovesByVelocityAndGravity) {
    ValueMap d = burstDefinition();
    d["emitterMode"] = 0;
    d["angle"] = 0.0;
    d["angleVariance"] = 0.0;
    d["speed"] = 10.0;
    d["gravityY"] = -10.0;
    auto system = ParticleSystem::create(d);
    ASSERT_TRUE(system);
    system->setRandomSource([] { return 0.0f; });
    scene()->addChild(system.get());
    system->stopSystem();
    system->addParticle();
    system->update(0.5f);
    const Particle& p = system->getParticles()[0];
    EXPECT_NEAR(p.pos.x, 5, 1e-4);
    // The velocity is updated before the position: gravity makes it (10, -5) after 0.5 s, and that
    // new velocity moves the particle by (5, -2.5). With the old velocity y would still be 0.
    EXPECT_NEAR(p.pos.y, -2.5, 1e-4);
}

TEST_F(ParticleTest, ABurstEmitsForItsDurationThenRemovesItselfAndStopsTheFrames) {
    ParticleManager::getInstance()->initialize();
    auto burst = ParticleManager::getInstance()->createParticle("res/vfx/VFX_AddCard_Heart.plist");
    ASSERT_TRUE(burst);
    burst->setTexture(texture_.get());
    burst->setAutoRemoveOnFinish(true);
    burst->setPosition(360, 640);
    // A holder of its own makes the removal visible from both sides: the burst loses its parent
    // and the holder its only child.
    auto holder = Node::create();
    scene()->addChild(holder.get());
    holder->addChild(burst.get());
    // Longer than the 0.1 s of emission but too short for the first particles to die, so the count
    // shows the full burst.
    advance(0.15f);
    EXPECT_EQ(burst->getParticleCount(), 16) << "the whole burst is born within its 0.1 s";
    EXPECT_FALSE(burst->isActive());
    const uint64_t drawn = Director::getInstance()->getDrawnFrames();
    advance(0.3f);
    // At 60 frames a second 0.3 s is 18 frames; the bound of 17 leaves one for rounding.
    EXPECT_GE(Director::getInstance()->getDrawnFrames() - drawn, 17u)
        << "every frame of a live burst is drawn";
    advance(1.5f);
    // The burst has removed itself from the tree by now, but the local pointer still owns it and
    // may ask for its parent.
    EXPECT_EQ(burst->getParent(), nullptr);
    EXPECT_TRUE(holder->getChildren().empty());
    const uint64_t after = Director::getInstance()->getDrawnFrames();
    advance(1);
    EXPECT_EQ(Director::getInstance()->getDrawnFrames(), after) << "nothing is drawn once it is gone";
}

TEST_F(ParticleTest, FourEmittersInABatchDrawInOneCall) {
    ParticleManager::getInstance()->initialize();
    auto batch = ParticleBatchNode::createWithTexture(texture_.get(), 500);
    ASSERT_TRUE(batch);
    scene()->addChild(batch.get());
    for (const char* file : ParticleManager::kFiles) {
        auto burst = ParticleManager::getInstance()->createParticle(file);
        ASSERT_TRUE(burst) << file;
        // The emitters use the same texture as the batch, which one shared draw call requires.
        burst->setTextureWithRect(texture_.get(), Rect(0, 0, 8, 8));
        burst->setRectSize(Size(98, 136));
        burst->setPosition(100, 1000);
        batch->addChild(burst.get());
    }
    // Counted before any particle is born: joining reserves a range for the emitter's total, here
    // 16 for each of the four.
    EXPECT_EQ(batch->getUsedQuads(), 64);
    advance(0.2f);
    const auto& draws = frame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture, texture_.get());
    // Each quad has four corners, so the single draw covers 64 * 4 = 256 vertices.
    EXPECT_EQ(draws[0].vertexCount, 64u * 4);
}

TEST_F(ParticleTest, AMissingOrEmptyDefinitionGivesNoEmitter) {
    const std::string empty = (std::filesystem::temp_directory_path() / "zv_empty_particles.plist").string();
    // The unnamed stream is destroyed at the end of the statement, which closes the file and
    // writes it out before create reads it.
    std::ofstream(empty) << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict></dict></plist>";
    const std::string broken =
        (std::filesystem::temp_directory_path() / "zv_broken_particles.plist").string();
    // The text breaks off inside a key, so this is malformed XML, whereas the other file is well
    // formed but holds no settings.
    std::ofstream(broken) << "<plist><dict><key>maxParticles";
    EXPECT_FALSE(ParticleSystem::create("res/vfx/VFX_AddCard_None.plist"));
    EXPECT_FALSE(ParticleSystem::create(empty));
    EXPECT_FALSE(ParticleSystem::create(broken));
    EXPECT_FALSE(RectEruptionParticleSystem::create(ValueMap{}));
    // The total must be positive: zero and negative counts are refused like a missing one.
    EXPECT_FALSE(RectEruptionParticleSystem::create(ValueMap{{"maxParticles", 0}}));
    EXPECT_FALSE(RectEruptionParticleSystem::create(ValueMap{{"maxParticles", -3}}));
    ParticleManager::getInstance()->initialize();
    EXPECT_FALSE(ParticleManager::getInstance()->createParticle("res/vfx/VFX_AddCard_None.plist"));
    // The lookup takes the full path as its key; a bare file name does not match even though that
    // definition exists.
    EXPECT_FALSE(ParticleManager::getInstance()->createParticle("VFX_AddCard_Heart.plist"))
        << "names as given";
    auto a = ParticleManager::getInstance()->createParticle("res/vfx/VFX_AddCard_Spade.plist");
    auto b = ParticleManager::getInstance()->createParticle("res/vfx/VFX_AddCard_Spade.plist");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get()) << "every burst is a new emitter";
    // The tag is -1 because none was set, and the total comes from the definition, not from the
    // number of live particles, which is 0 here.
    EXPECT_STREQ(a->getDescription(), "<RectEruptionParticleSystem | Tag = -1, Total Particles = 16>");
    std::filesystem::remove(empty);
    std::filesystem::remove(broken);
}

TEST_F(ParticleTest, JoiningAndLeavingABatchKeepsTheSameQuads) {
    ValueMap d = burstDefinition();
    d["positionType"] = 2;  // grouped: the quads are in the emitter's own space, with or without a batch
    auto burst = makeBurst(d, 0.25f);
    ASSERT_TRUE(burst);
    burst->setPosition(0, 0);
    // The rectangle is in units of two pixels: 4 becomes pixel 8, and 4 + 16 becomes pixel 40.
    // Divided by the texture's 64 pixels this gives 0.125 and 0.625.
    burst->setTextureWithRect(texture_.get(), Rect(4, 8, 16, 16));
    burst->setRectSize(Size(98, 136));
    burst->addParticle();
    burst->addParticle();
    burst->update(0.05f);
    burst->update(0);  // a still frame: every particle sees the rectangle grown by all of them
    // A copy is needed because joining a batch empties the emitter's own array. Only the first two
    // of the four slots hold live particles.
    const std::vector<V3F_C4B_T2F_Quad> before(burst->getQuads().begin(), burst->getQuads().begin() + 2);
    // 64 pixels square: the rectangle is pixels 8..40 across and 16..48 down from the top.
    EXPECT_FLOAT_EQ(before[0].tl.texCoords.x, 0.125f);
    EXPECT_FLOAT_EQ(before[0].br.texCoords.x, 0.625f);
    // The vertical coordinate runs upwards: 16 pixels below the top is 1 - 16 / 64 = 0.75, and 48
    // below is 0.25.
    EXPECT_FLOAT_EQ(before[0].tl.texCoords.y, 0.75f);
    EXPECT_FLOAT_EQ(before[0].br.texCoords.y, 0.25f);
    auto same = [](const V3F_C4B_T2F_Quad& a, const V3F_C4B_T2F_Quad& b) {
        // Walks from the first corner through all four, so tl must be the first member of the quad
        // and the corners must follow each other directly. The comparison is exact, without a
        // tolerance.
        const V3F_C4B_T2F* x = &a.tl;
        const V3F_C4B_T2F* y = &b.tl;
        for (int i = 0; i < 4; ++i)
            if (!(x[i].vertices == y[i].vertices) || !(x[i].colors == y[i].colors) ||
                !(x[i].texCoords == y[i].texCoords))
                return false;
        return true;
    };

    // Room for 8 quads is exactly two emitters of 4.
    auto batch = ParticleBatchNode::createWithTexture(texture_.get(), 8);
    ASSERT_TRUE(batch);
    scene()->addChild(batch.get());
    auto other = makeBurst(d, 0);
    ASSERT_TRUE(other);
    // makeBurst has put it into the scene, and a node can have only one parent, so it has to leave
    // before it joins the batch.
    other->removeFromParent();
    batch->addChild(other.get());  // takes the first range
    burst->removeFromParentAndCleanup(false);
    batch->addChild(burst.get());
    ASSERT_EQ(burst->getBatchNode(), batch.get());
    EXPECT_TRUE(burst->getQuads().empty()) << "the atlas holds the quads now";
    // The first emitter reserves slots 0 to 3, so this one starts at 4 although the other has no
    // live particle.
    EXPECT_EQ(burst->getAtlasIndex(), 4);
    // A step of 0 writes the quads to their new home without ageing or moving anything, which is
    // what allows an exact comparison with the copy.
    burst->update(0);
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(same(batch->getAtlas()[4 + i], before[i])) << i;
    // Slot 6 is the third of this emitter's range and has no particle; its zeroed corner is what
    // keeps an unused slot from showing.
    EXPECT_EQ(batch->getAtlas()[6].tl.vertices, Vec3()) << "a slot without a particle draws nothing";

    batch->removeChild(other.get());
    EXPECT_EQ(burst->getAtlasIndex(), 0) << "the ranges close up";
    // On leaving, the emitter must get an array of its own again, with one slot for each of its 4
    // possible particles. The next update fills it, and the result must equal the copy made before
    // joining.
    batch->removeChild(burst.get(), false);
    EXPECT_EQ(burst->getBatchNode(), nullptr);
    EXPECT_EQ(batch->getUsedQuads(), 0);
    burst->update(0);
    ASSERT_EQ(burst->getQuads().size(), 4u);
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(same(burst->getQuads()[i], before[i])) << i;
    burst->setBatchNode(nullptr);  // the current node: nothing happens
    EXPECT_EQ(burst->getQuads().size(), 4u);
}

}  // namespace
}  // namespace zvtest

namespace zvtest {
namespace {

TEST_F(ParticleTest, ChangingTheTotalReallocatesOnlyToGrowAndResetsTheRate) {
    auto burst = makeBurst(burstDefinition(), 0);
    ASSERT_TRUE(burst);
    burst->setTextureWithRect(texture_.get(), Rect(4, 8, 16, 16));
    burst->addParticle();
    struct Case {
        int total;
        // The order matters: 3 comes after 10, so the array must keep 10 slots while the total
        // drops, and only 12 makes it grow again.
        size_t quads;
    } cases[] = {{10, 10}, {3, 10}, {12, 12}};
    for (const Case& c : cases) {
        burst->setTotalParticles(c.total);
        EXPECT_EQ(burst->getTotalParticles(), c.total);
        EXPECT_EQ(burst->getQuads().size(), c.quads) << "shrinking keeps the slots";
        // The rate becomes total / lifespan, here divided by 1 s, and replaces the 40 of the
        // definition, so a total of 3 gives 3 particles a second.
        EXPECT_FLOAT_EQ(burst->getEmissionRate(), static_cast<float>(c.total) / 1.0f);
        // makeBurst had stopped the emitter, so changing the total must itself have restarted it.
        EXPECT_TRUE(burst->isActive()) << "the system starts again";
        // The last slot exists only because the array grew, so it shows whether the texture
        // rectangle set earlier is also written to new slots: 4 units are pixel 8, and 8 / 64 is
        // 0.125.
        EXPECT_FLOAT_EQ(burst->getQuads().back().tl.texCoords.x, 0.125f)
            << "new slots show the same rectangle";
    }
}

}  // namespace
}  // namespace zvtest
