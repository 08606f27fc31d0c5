/*
 * Follows a script from text to effect: parseScript() turns lines into commands or an error that
 * names the line, ScriptDriver runs the commands against a host, and ScriptClock ties the wall
 * clock to the frames. The parse tests need no engine, while the run test uses the headless one.
 * There FakeHost turns running time into Director time and refuses screenshots, which exercises
 * the driver's error reports. Touches and keys are observed by listeners on a probe node, and the
 * dump is read back from its file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptDriver.h"
#include "engine/app/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/util/WallClock.h"
#include "support/HeadlessApp.h"

namespace {

using desktop::ScriptCommand;

TEST(ScriptParse, ReadsEveryCommand) {
    std::vector<ScriptCommand> cmds;
    std::string error;
    ASSERT_TRUE(
        desktop::parseScript("# start\n\nwait 1.5\ntap 10 20\ndrag 1 2 3 4 0.5\nkey back\nkey 35\n"
                             "dump out/tree one.json\nshot a.png\n  quit  \nresize 540 1170\n",
                             cmds, error))
        << error;
    ASSERT_EQ(cmds.size(), 9u);
    EXPECT_EQ(cmds[0].kind, ScriptCommand::Kind::WAIT);
    EXPECT_FLOAT_EQ(cmds[0].seconds, 1.5f);
    EXPECT_EQ(cmds[0].line, 3);
    EXPECT_EQ(cmds[1].from, engine::Vec2(10, 20));
    EXPECT_EQ(cmds[2].to, engine::Vec2(3, 4));
    EXPECT_FLOAT_EQ(cmds[2].seconds, 0.5f);
    EXPECT_EQ(cmds[3].keyCode, 6);
    EXPECT_EQ(cmds[4].keyCode, 35);
    // The path runs to the end of the line, so a space inside it is kept.
    EXPECT_EQ(cmds[5].path, "out/tree one.json");
    EXPECT_EQ(cmds[6].kind, ScriptCommand::Kind::SHOT);
    // Blanks around a command are ignored, and parsing goes on after quit; stopping there is left
    // to the run.
    EXPECT_EQ(cmds[7].kind, ScriptCommand::Kind::QUIT);
    EXPECT_EQ(cmds[8].kind, ScriptCommand::Kind::RESIZE);
    EXPECT_EQ(cmds[8].width, 540);
    EXPECT_EQ(cmds[8].height, 1170);
}

TEST(ScriptParse, RejectsBadLinesNamingTheLine) {
    // A number has to fill its whole word, so "1x" fails, as does "640.5" where an integer is
    // needed. Values out of range, such as a width of 0 or a height of 99999, get the same message
    // as missing ones.
    const std::pair<const char*, const char*> cases[] = {
        {"wait", "line 1: wait needs seconds"},
        {"wait -1", "line 1: wait needs seconds"},
        {"wait nan", "line 1: wait needs seconds"},
        {"wait 1x", "line 1: wait needs seconds"},
        {"tap 1", "line 1: tap needs X Y"},
        {"tap 1 2 3", "line 1: unexpected \"3\""},
        {"drag 1 2 3 4", "line 1: drag needs"},
        {"key", "line 1: key needs"},
        {"key home", "line 1: key needs"},
        {"dump", "line 1: dump needs a file name"},
        {"wait 1\njump 3", "line 2: unknown command \"jump\""},
        {"resize 640", "line 1: resize needs W H"},
        {"resize 0 960", "line 1: resize needs W H"},
        {"resize 640.5 960", "line 1: resize needs W H"},
        {"resize 640 99999", "line 1: resize needs W H"},
        {"resize 640 960 2", "line 1: unexpected \"2\""},
    };
    for (const auto& [text, message] : cases) {
        std::vector<ScriptCommand> cmds;
        std::string error;
        EXPECT_FALSE(desktop::parseScript(text, cmds, error)) << text;
        // rfind() from position 0 can match at the very start alone, so this is a prefix test and
        // the table may hold just the beginning of a message.
        EXPECT_EQ(error.rfind(message, 0), 0u) << text << " -> " << error;
        // A failed parse yields no commands at all: in "wait 1\njump 3" the valid first line is
        // dropped too.
        EXPECT_TRUE(cmds.empty());
    }
}

/// Runs frames on the simulated clock; screenshots are refused as on the null renderer.
class FakeHost : public desktop::ScriptHost {
public:
    void runFrames(float seconds) override {
        seconds_ += seconds;
        engine::Director::getInstance()->advance(seconds);
    }
    bool takeScreenshot(const std::string&, std::string& error) override {
        error = "no GL";
        return false;
    }
    bool resize(int width, int height, std::string&) override {
        engine::Director::getInstance()->setFrameSize(
            engine::Size(static_cast<float>(width), static_cast<float>(height)));
        return true;
    }
    float seconds_ = 0;
};

class ScriptRunTest : public zvtest::HeadlessTest {};

TEST_F(ScriptRunTest, DrivesTouchesKeysTimeAndDumps) {
    auto* d = engine::Director::getInstance();
    std::vector<std::string> touches;
    auto node = engine::Node::create();
    node->setName("probe");
    scene()->addChild(node.get());
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch* t, engine::Event*) {
        touches.push_back("began " + std::to_string(int(t->getLocation().x)) + "," +
                          std::to_string(int(t->getLocation().y)));
        // Claims the touch; the moved and ended callbacks depend on it.
        return true;
    };
    listener->onTouchMoved = [&](engine::Touch*, engine::Event*) { touches.push_back("moved"); };
    listener->onTouchEnded = [&](engine::Touch* t, engine::Event*) {
        touches.push_back("ended " + std::to_string(int(t->getLocation().x)) + "," +
                          std::to_string(int(t->getLocation().y)));
    };
    d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener.get(), node.get());
    int backs = 0;
    // The key listener below raises this event when the back key is released, so the count covers
    // the way from the script through the key to a custom event.
    d->getEventDispatcher()->addCustomEventListener("probe_back", [&](engine::EventCustom*) { ++backs; });
    auto keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [&](engine::KeyCode k, engine::Event*) {
        if (k == engine::KeyCode::KEY_BACK) d->getEventDispatcher()->dispatchCustomEvent("probe_back");
    };
    d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys.get(), node.get());

    std::vector<ScriptCommand> cmds;
    std::string error;
    std::string dump = dataDir() + "tree.json";
    ASSERT_TRUE(desktop::parseScript(
        "wait 2\ntap 100 200\ndrag 10 10 70 10 0.1\nkey back\ndump " + dump + "\nshot x.png\nquit\nwait 5\n",
        cmds, error));
    FakeHost host;
    std::vector<std::string> reports;
    desktop::ScriptDriver driver(host, [&](const std::string& m) { reports.push_back(m); });
    double before = d->getTotalTime();
    // run() returns the number of failed commands. A failure does not end the script, as the quit
    // after it is still reached.
    EXPECT_EQ(driver.run(cmds), 1);  // the screenshot
    EXPECT_TRUE(driver.isQuitRequested());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "script line 6: no GL");
    // 2 s, then a frame after each touch phase; nothing after quit.
    EXPECT_NEAR(d->getTotalTime() - before, 2 + 2.0 / 60 + 7.0 / 60 + 1.0 / 60, 1e-3);

    // The number of moves is left open, so the end of the drag is looked up as the last entry and
    // not by index.
    ASSERT_GE(touches.size(), 5u);
    EXPECT_EQ(touches[0], "began 100,200");
    EXPECT_EQ(touches[1], "ended 100,200");
    EXPECT_EQ(touches[2], "began 10,10");
    EXPECT_EQ(touches[3], "moved");
    EXPECT_EQ(touches.back(), "ended 70,10");
    EXPECT_EQ(backs, 1);
    std::string json = engine::FileUtils::getInstance()->getStringFromFile(dump);
    EXPECT_NE(json.find("\"probe\""), std::string::npos) << json;
}

}  // namespace

namespace {

TEST(ScriptClockTest, WallClockFollowsTheFramesOfAScriptAndIsRealAgainAfterwards) {
    {
        desktop::ScriptClock clock(1'000'000);
        EXPECT_TRUE(engine::WallClock::isPinned());
        EXPECT_EQ(engine::WallClock::nowMilliseconds(), 1'000'000);
        clock.onFrame(1.0f / 60);
        // A frame lasts 16.67 ms, which shows as 17 whole milliseconds.
        EXPECT_EQ(engine::WallClock::nowMilliseconds(), 1'000'017);
        // An hour of frames of the Director's interval lands on the hour, without drifting.
        for (int i = 1; i < 60 * 3600; ++i) clock.onFrame(1.0f / 60);
        // The first frame ran above, so the loop from 1 completes 216,000 frames. Adding a rounded
        // 17 ms for each would give 3,672,000 ms, 72 s too many; the fractions therefore have to
        // be carried along.
        EXPECT_EQ(engine::WallClock::nowMilliseconds(), 1'000'000 + 3'600'000);
    }
    // The end of the block destroyed the clock, and that releases the pin.
    EXPECT_FALSE(engine::WallClock::isPinned());
}

}  // namespace
