// Frame-animation descriptions: loading the packaged wait animation, refusing malformed files, and
// playing an animation on the armature's sprite.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/scene/Armature.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/HeadlessApp.h"

using engine::Armature;
using engine::ArmatureDataManager;

namespace {

// Takes animation descriptions from file to screen: the shared manager loads a file and keeps it
// under the name written inside it, an armature is created by that name, and playback moves on as
// the test advances the scene's time. The packaged file supplies a looping animation along with
// its sprite frames; other descriptions are written into the test's own directory. Refused files
// must leave nothing registered.
const char* const TOVIK = "res/ui/masklayer/tovik.ExportJson";

class ArmatureTest : public zvtest::HeadlessTest {
protected:
    static ArmatureDataManager* manager() { return ArmatureDataManager::getInstance(); }
    // The temporary stream closes within its statement, so the file is complete when the path is
    // returned. Writing the same name again replaces the old contents, which the loop over
    // malformed texts relies on.
    std::string write(const std::string& name, const std::string& text) {
        std::string path = dataDir() + name;
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(ArmatureTest, LoadsThePackagedWaitAnimationWithItsSheet) {
    ASSERT_TRUE(manager()->addArmatureFile(TOVIK));
    const auto* data = manager()->getArmatureData("tovik");
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->animations.size(), 1u);
    const auto& wait = data->animations[0];
    EXPECT_EQ(wait.name, "wait");
    EXPECT_EQ(wait.frames.size(), 8u);
    EXPECT_FLOAT_EQ(wait.frameDuration, 0.1f);
    EXPECT_TRUE(wait.loop);
    // Loading the description must also load its sheet, since playback finds frames by name in
    // this shared cache.
    for (const auto& f : wait.frames)
        EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(f), nullptr) << f;
}

TEST_F(ArmatureTest, PlaysFramesInTurnAndLoops) {
    ASSERT_TRUE(manager()->addArmatureFile(TOVIK));
    auto tovik = Armature::create("tovik");
    ASSERT_TRUE(tovik);
    scene()->addChild(tovik.get());
    // Indexes start at 0, so 1 is already past the single animation.
    EXPECT_FALSE(tovik->playWithIndex(1));
    ASSERT_TRUE(tovik->playWithIndex(0));
    auto* cache = engine::SpriteFrameCache::getInstance();
    auto frameAt = [&](int i) {
        return cache->getSpriteFrameByName("tovik_wait_0" + std::to_string(i) + ".png");
    };
    // At 0.1 s a frame, 0.35 s falls in the middle of frame 3, away from rounding at the edges.
    // Eight frames last 0.8 s, so the next step adds exactly one loop and shows frame 3 again.
    advance(0.35f);
    EXPECT_EQ(tovik->getDisplay()->getSpriteFrame(), frameAt(3));
    advance(0.8f);  // 1.15 s: into the second loop
    EXPECT_EQ(tovik->getDisplay()->getSpriteFrame(), frameAt(3));
    EXPECT_TRUE(tovik->isPlaying());
    tovik->stop();
    EXPECT_FALSE(tovik->isPlaying());
}

TEST_F(ArmatureTest, OneShotAnimationEnds) {
    // The description below lists no sheets and borrows its two frames from this file, so this one
    // has to be loaded first.
    ASSERT_TRUE(manager()->addArmatureFile(TOVIK));
    std::string path =
        write("once.ExportJson", R"({"format":"zovavezad-frame-animation","version":1,"name":"once",
        "sheets":[], "animations":[{"name":"blink","frames":["tovik_wait_00.png","tovik_wait_01.png"],
        "frameDuration":0.05,"loop":false}]})");
    ASSERT_TRUE(manager()->addArmatureFile(path));
    auto once = Armature::create("once");
    ASSERT_TRUE(once);
    scene()->addChild(once.get());
    ASSERT_TRUE(once->play("blink"));
    // Two frames of 0.05 s end at 0.1 s, so this step goes well past the end.
    advance(0.2f);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_FALSE(once->play("missing"));
}

TEST_F(ArmatureTest, RefusesMalformedDescriptions) {
    const char* cases[] = {
        "not json",
        "[]",
        R"({"format":"other","version":1,"name":"x","sheets":[],"animations":[]})",
        R"({"format":"zovavezad-frame-animation","version":2,"name":"x","sheets":[],"animations":[]})",
        R"({"format":"zovavezad-frame-animation","version":1,"name":"","sheets":[],"animations":[]})",
        R"({"format":"zovavezad-frame-animation","version":1,"name":"x","sheets":[3],"animations":[]})",
        R"({"format":"zovavezad-frame-animation","version":1,"name":"x","sheets":["absent.plist"],"animations":[]})",
        R"({"format":"zovavezad-frame-animation","version":1,"name":"x","sheets":[],"animations":[{"name":"a"}]})",
        R"({"format":"zovavezad-frame-animation","version":1,"name":"x","sheets":[],
            "animations":[{"name":"a","frames":["f"],"frameDuration":0}]})",
    };
    for (const char* text : cases) {
        std::string path = write("bad.ExportJson", text);
        EXPECT_FALSE(manager()->addArmatureFile(path)) << text;
        // A file may be refused for its last part, after the name was read, so this makes sure
        // that no half-loaded entry stays behind.
        EXPECT_EQ(manager()->getArmatureData("x"), nullptr) << text;
    }
    EXPECT_FALSE(manager()->addArmatureFile("res/ui/masklayer/none.ExportJson"));
    // Creating from an unknown name gives an empty pointer, which callers must test before use.
    EXPECT_FALSE(Armature::create("never-loaded"));
}

}  // namespace
