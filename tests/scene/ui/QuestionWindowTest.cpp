// The question-window base on its own: what each kind of answer does to the window, the back key with
// and without a back answer, and buttons that stand under a text of any height.
#include <gtest/gtest.h>

#include "QuestionWindow.h"
#include "UITestFixture.h"
#include "engine/core/Log.h"

using engine::Vec2;

namespace {

constexpr float kReady = 0.8f;  // stage delay and pop-in
constexpr float kGone = 0.3f;   // exit animation

class QuestionWindowTest : public zvtest::UITest {
protected:
    /// Two answers: "stay" (the action keeps the window) and "go" (the window closes).
    QuestionWindowOptions twoAnswers(std::optional<size_t> backButton) {
        QuestionWindowOptions options;
        options.panelHeight = 300;
        options.textKey = "instruction_exit";
        options.textClearance = 150;
        options.buttons = {
            {.textKey = "button_resume",
             .position = {200, 90},
             .action = [this] { ++stays_; },
             .closesWindow = false},
            {.textKey = "button_quit", .position = {500, 90}, .action = [this] { ++goes_; }},
        };
        // The value is an index into the buttons above: 1 lets the back key give the "go" answer,
        // and nullopt leaves the window without a back answer.
        options.backButton = backButton;
        return options;
    }
    // The local reference ends with this function, so the returned raw pointer stays good while
    // the scene holds the window as its child. A test that calls the window after its exit has to
    // keep a reference of its own.
    QuestionWindow* open(const QuestionWindowOptions& options) {
        auto window = QuestionWindow::create(options);
        EXPECT_TRUE(window);
        if (!window) return nullptr;
        scene()->addChild(window.get());
        advance(kReady);
        return window.get();
    }
    // Compares addresses and does not touch the node behind the pointer, so it can be asked about
    // a window that the scene has already let go.
    bool inScene(const engine::Node* node) const {
        for (const auto& child : scene()->getChildren())
            if (child.get() == node) return true;
        return false;
    }
    int stays_ = 0, goes_ = 0;
};

TEST_F(QuestionWindowTest, AnAnswerRunsOnceAndClosesOnlyWhenItSaysSo) {
    QuestionWindow* window = open(twoAnswers(std::nullopt));
    ASSERT_TRUE(window);
    ASSERT_EQ(window->getButtonCount(), 2u);
    tapCentre(window->getButton(0));
    advance(kGone);
    EXPECT_EQ(stays_, 1);
    EXPECT_TRUE(inScene(window)) << "an answer that keeps the window";
    EXPECT_FALSE(window->isClosing());

    // Holds the window beyond its removal from the scene, so the calls during the exit and the
    // last address comparison work on a live object.
    engine::RefPtr<QuestionWindow> keep(window);
    tapCentre(window->getButton(1));
    EXPECT_TRUE(window->isClosing());
    window->answer(1);  // a second tap during the exit
    window->answer(0);
    advance(kGone);
    EXPECT_EQ(goes_, 1);
    EXPECT_EQ(stays_, 1) << "a closing window answers nothing";
    EXPECT_FALSE(inScene(window));
}

TEST_F(QuestionWindowTest, BackKeyGivesTheBackAnswerOrPassesToTheWindowBelow) {
    // The counters belong to the fixture, so both windows raise the same two. One "go" in the end
    // therefore means that exactly one of them answered.
    QuestionWindow* below = open(twoAnswers(size_t{1}));
    QuestionWindow* above = open(twoAnswers(std::nullopt));
    ASSERT_TRUE(below && above);
    back();
    advance(kGone);
    EXPECT_TRUE(inScene(above)) << "without a back answer the window stays";
    EXPECT_FALSE(inScene(below)) << "the back key went on to the window below";
    EXPECT_EQ(goes_, 1);
    EXPECT_EQ(stays_, 0);
}

TEST_F(QuestionWindowTest, UnknownAnswerIsRecordedAndDoesNothing) {
    QuestionWindow* window = open(twoAnswers(std::nullopt));
    ASSERT_TRUE(window);
    engine::AssertionCapture capture;
    // The two buttons have the indices 0 and 1, so 2 is the first index past the end.
    window->answer(2);
    EXPECT_TRUE(capture.has("QuestionWindow::answer"));
    EXPECT_FALSE(window->isClosing());
    EXPECT_EQ(stays_ + goes_, 0);
    EXPECT_EQ(window->getButton(2), nullptr);

    QuestionWindowOptions broken = twoAnswers(size_t{5});
    EXPECT_FALSE(QuestionWindow::create(broken)) << "a back answer that names no button";
}

// Buttons placed under the text follow it down as it grows; the text hangs from its top margin.
TEST_F(QuestionWindowTest, ButtonsBelowTheTextFollowItsHeight) {
    for (const char* key : {"button_yes", "instruction_autocomplete"}) {
        SCOPED_TRACE(key);
        QuestionWindowOptions options;
        options.panelHeight = 270;
        options.textKey = key;
        options.textClearance = 110;
        options.buttons = {{.textKey = "button_yes", .position = {182, 0}, .belowText = 50}};
        auto window = QuestionWindow::create(options);
        ASSERT_TRUE(window);
        engine::Label* text = window->getTextLabel();
        ASSERT_TRUE(text);
        // The expected places are worked out from the measured height, so the test holds for
        // whatever size the font gives the text.
        const float textHeight = text->getBoundingBox().size.height;
        EXPECT_GT(textHeight, 0);
        EXPECT_FLOAT_EQ(text->getBoundingBox().getMaxY(), 270 - 50);
        // The 100 is the 50 of the top margin plus the 50 of belowText. A text 60 high in the 270
        // panel ends at 160, and the button stands at 110.
        EXPECT_FLOAT_EQ(window->getButton(0)->getPositionY(), 270 - 100 - textHeight);
        EXPECT_FLOAT_EQ(window->getButton(0)->getPositionX(), 182);
    }
}

}  // namespace
