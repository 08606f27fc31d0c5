/*
 * Checks the action that types a text into a label letter by letter while a voice sound plays. The
 * fixture swaps in the null audio backend, so sounds are only recorded, and the tests read that
 * record to see the voice start and stop. Labels go onto the running scene, because time reaches
 * an action only through `advance()`. The tests cover the timing, an early stop and the inputs
 * that `create()` refuses.
 */
#include <gtest/gtest.h>

#include "AudioCues.h"
#include "WordsPlayAction.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessApp.h"

using namespace engine;

namespace {

class WordsPlayActionTest : public zvtest::HeadlessTest {
protected:
    // The record is cleared last, so calls logged by an earlier test or by the base set-up do not
    // count here.
    void SetUp() override {
        HeadlessTest::SetUp();
        AudioEngine::useNullBackend();
        AudioEngine::clearRecordedCalls();
    }
    Label* addLabel() {
        auto l = Label::createWithTTF("", "res/font/tovik_QEL.ttf", 24);
        if (!l) l = Label::createWithTTF("", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 24);
        scene()->addChild(l.get());
        // The raw pointer outlives the local reference because the scene now holds the label as
        // its child.
        return l.get();
    }
    // Matches on the file alone, whatever the kind of call.
    int talkPlays() {
        int n = 0;
        for (auto& c : AudioEngine::getRecordedCalls())
            if (c.file == AudioCues::TOVIK_TALK) ++n;
        return n;
    }
};

TEST_F(WordsPlayActionTest, TwentyFiveLettersAtTenPerSecondRunTwoAndAHalfSeconds) {
    Label* label = addLabel();
    ASSERT_TRUE(label);
    std::string text = "Drag the king to a space.";  // 25 characters
    auto a = WordsPlayAction::create(text, 10, -1, -1);
    ASSERT_TRUE(a);
    EXPECT_FLOAT_EQ(a->getDuration(), 2.5f);
    // The voice is recorded by `create()` already, before the action runs on a label.
    EXPECT_EQ(talkPlays(), 1);
    label->runAction(a.get());
    // 1.05 s at ten letters a second is 10.5, halfway between two letters, so a small rounding
    // error in the frame times cannot change the count.
    advance(1.05f);
    EXPECT_EQ(label->getString(), text.substr(0, 11));  // n = 10 shows 11 letters
    advance(1.5f);
    EXPECT_EQ(label->getString(), text);
}

TEST_F(WordsPlayActionTest, StoppingEarlyShowsAllAndSilencesTheVoice) {
    Label* label = addLabel();
    ASSERT_TRUE(label);
    auto a = WordsPlayAction::create("Hello there, friend!", 5, 0, 5);
    ASSERT_TRUE(a);
    label->runAction(a.get());
    advance(0.5f);
    // 0.5 s at five a second is 2.5, so n = 2 and three letters show.
    EXPECT_EQ(label->getString().size(), 3u);
    label->stopAllActions();
    EXPECT_EQ(label->getString(), "Hello there, friend!");
    // The arguments 0 and 5 mark letters 0 to 4 red; letter 5 is the first outside the range.
    EXPECT_EQ(label->getLetter(0)->getColor(), Color3B::RED);
    EXPECT_EQ(label->getLetter(4)->getColor(), Color3B::RED);
    EXPECT_NE(label->getLetter(5)->getColor(), Color3B::RED);
    bool stopped = false;
    for (auto& c : AudioEngine::getRecordedCalls())
        if (c.kind == AudioCall::Kind::STOP) stopped = true;
    EXPECT_TRUE(stopped);
}

TEST_F(WordsPlayActionTest, InvalidTextOrNonLabelTarget) {
    // 0xC3 opens a two-byte UTF-8 sequence, but "(" is no continuation byte.
    EXPECT_FALSE(WordsPlayAction::create("bad \xC3(", 10, -1, -1));
    EXPECT_FALSE(WordsPlayAction::create("\xED\xA0\x80", 10, -1, -1));  // a lone surrogate
    EXPECT_FALSE(WordsPlayAction::create("ok", 0, -1, -1));
    auto n = Node::create();
    scene()->addChild(n.get());
    auto a = WordsPlayAction::create("résumé ✓", 10, -1, -1);
    ASSERT_TRUE(a);
    // The same text is 12 bytes in UTF-8, so counting bytes would give 1.2 s.
    EXPECT_FLOAT_EQ(a->getDuration(), 0.8f);  // eight UTF-16 characters
    n->runAction(a.get());
    advance(1.0f);  // nothing to show on a plain node, and nothing breaks
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

}  // namespace
