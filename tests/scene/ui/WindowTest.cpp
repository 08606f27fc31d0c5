// Windows in a scene: entrance and exit, touch swallowing, stacking, the back key, and the shared
// popups (prompt, no-connection window).
#include <gtest/gtest.h>

#include "GameAuxiliary.h"
#include "NoConnectionWindow.h"
#include "PromptPopupWindow.h"
#include "UIBaseWindow.h"
#include "UIComponentButton.h"
#include "UIGo2ParentBase.h"
#include "UITestFixture.h"
#include "engine/core/Log.h"
#include "engine/event/NotificationCenter.h"

using engine::Color3B;
using engine::Color4F;
using engine::Vec2;

namespace {

// A window with the back-key protocol and one button at a given place of its 600 x 400 panel.
class TestWindow : public UIBaseWindow, public UIGo2ParentBase {
public:
    static engine::RefPtr<TestWindow> create(const Vec2& buttonAt, ENTER_TYPE enter = ENTER_TYPE_TOP,
                                             FINAL_POS finalPos = FINAL_POS_CENTER) {
        return engine::createRef<TestWindow>(buttonAt, enter, finalPos);
    }
    // The base class has to be set up first, because the panel that is sized and filled here comes
    // from it. Button places are given in the 600 x 400 panel, so (300, 200) is its middle.
    bool init(const Vec2& buttonAt, ENTER_TYPE enter, FINAL_POS finalPos) {
        if (!UIBaseWindow::init(enter, finalPos)) return false;
        content_->setContentSize(engine::Size(600, 400));
        button_ =
            UIComponentButton::create(zvtest::uiTestFont(56), "Go", Color4F(Color3B(87, 145, 36)), 200, 80);
        button_->setPosition(buttonAt);
        button_->setTouchEvent([this] { ++presses; });
        content_->addChild(button_.get());
        enableResponseGo2Parent(this);
        return true;
    }
    // Counts the key before closing, so a test can tell which of several stacked windows received
    // it.
    bool go2Parent() override {
        ++backs;
        onCloseWindow();
        return true;
    }
    // Counts the call and hands it on, so the base class still does its own work for the stage.
    void onEnterStage() override {
        ++stages;
        UIBaseWindow::onEnterStage();
    }
    UIComponentButton* button() const { return button_.get(); }
    int presses = 0, backs = 0, stages = 0;

private:
    engine::RefPtr<UIComponentButton> button_;
};

class WindowTest : public zvtest::UITest {
protected:
    // Returns a counted reference, so a test can still read the counters and the parent after the
    // window has left the scene.
    engine::RefPtr<TestWindow> open(const Vec2& buttonAt = Vec2(300, 200)) {
        auto w = TestWindow::create(buttonAt);
        EXPECT_TRUE(w);
        scene()->addChild(w.get());
        return w;
    }
    // Where a panel button comes to rest: panel centred on the screen.
    static Vec2 restOf(const Vec2& inPanel) { return Vec2(360 - 300, 640 - 200) + inPanel; }
};

TEST_F(WindowTest, PanelStartsOffTheEdgeOfItsEnterTypeAndRestsAtItsFinalPosition) {
    // The start points lie one screen away from the centre (360, 640) of a 720 x 1280 screen: 360
    // - 720 = -360 on the left and 640 + 1280 = 1920 at the top. The bottom rest height of 200 is
    // half the panel's 400, so the panel stands on the lower edge. The cast 7 matches none of the
    // four sides: its panel starts at the origin and still reaches the centre.
    struct Case {
        UIBaseWindow::ENTER_TYPE enter;
        UIBaseWindow::FINAL_POS finalPos;
        Vec2 start, rest;
    } cases[] = {
        {UIBaseWindow::ENTER_TYPE_LEFT, UIBaseWindow::FINAL_POS_CENTER, {-360, 640}, {360, 640}},
        {UIBaseWindow::ENTER_TYPE_RIGHT, UIBaseWindow::FINAL_POS_CENTER, {1080, 640}, {360, 640}},
        {UIBaseWindow::ENTER_TYPE_BOTTOM, UIBaseWindow::FINAL_POS_BOTTOM, {360, -640}, {360, 200}},
        {UIBaseWindow::ENTER_TYPE_TOP, UIBaseWindow::FINAL_POS_BOTTOM, {360, 1920}, {360, 200}},
        {static_cast<UIBaseWindow::ENTER_TYPE>(7), UIBaseWindow::FINAL_POS_CENTER, {0, 0}, {360, 640}},
    };
    for (const auto& c : cases) {
        auto w = TestWindow::create(Vec2(300, 200), c.enter, c.finalPos);
        ASSERT_TRUE(w);
        // Checked before the window joins the scene, so the start place has to be set by the
        // creation itself.
        EXPECT_EQ(w->getContent()->getPosition(), c.start) << "enter type " << c.enter;
        scene()->addChild(w.get());
        advance(0.6f);
        EXPECT_NEAR(w->getContent()->getPositionX(), c.rest.x, 1e-3f) << "enter type " << c.enter;
        EXPECT_NEAR(w->getContent()->getPositionY(), c.rest.y, 1e-3f) << "enter type " << c.enter;
        EXPECT_EQ(w->getMask()->getOpacity(), 128);
        EXPECT_EQ(w->stages, 1);
        // Takes the window out before the next case, as a window left in the scene would be
        // stacked under the following one.
        w->removeFromParent();
    }
}

TEST_F(WindowTest, EnterStageComesAfterTwoTenthsOfASecond) {
    auto w = open();
    // The two checks lie on either side of the 0.2 seconds: 0.15 is before the stage and 0.15 +
    // 0.1 = 0.25 is after it.
    advance(0.15f);
    EXPECT_EQ(w->stages, 0);
    advance(0.1f);
    EXPECT_EQ(w->stages, 1);
    EXPECT_FALSE(w->button()->getTouchListener()->isEnabled()) << "the button's pop-in is under way";
    advance(0.5f);
    EXPECT_TRUE(w->button()->getTouchListener()->isEnabled());
    EXPECT_FLOAT_EQ(w->button()->getBody()->getScale(), 1.0f);
}

TEST_F(WindowTest, ButtonPressesOnlyAfterTheWindowsPopIn) {
    auto w = open();
    UIComponentButton* b = w->button();
    // Each press aims at wherever the button is at that moment; the panel still moves between frames.
    auto pressNow = [&] {
        // The state is read between touch down and touch up, since the release ends the press. The
        // release is sent even when the press was refused, so every attempt is a complete touch.
        touchDown(centreOf(b));
        bool pressed = b->getState() == BUTTON_STATE_PRESSED;
        touchUp(centreOf(b));
        return pressed;
    };
    advance(0.1f);  // the panel is nearly in place but has not arrived
    EXPECT_FALSE(pressNow());
    advance(0.15f);  // on stage, popping in
    EXPECT_FALSE(pressNow());
    advance(0.3f);
    EXPECT_FALSE(pressNow());
    EXPECT_EQ(w->presses, 0);
    // A refused touch must stay silent as well as without effect.
    EXPECT_EQ(taps(), 0u);
    // This brings the total to 0.1 + 0.15 + 0.3 + 0.2 = 0.75 seconds, when the pop-in is over and
    // the button answers.
    advance(0.2f);
    EXPECT_TRUE(pressNow());
    EXPECT_EQ(w->presses, 1);
}

TEST_F(WindowTest, WindowSwallowsEveryTouchToWhatLiesBelow) {
    int below = 0;
    auto under = engine::EventListenerTouchOneByOne::create();
    // The comma expression counts the touch and then returns true to claim it, so the counter
    // shows exactly what got past the window.
    under->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++below, true; };
    dispatcher()->addEventListenerWithFixedPriority(under.get(), 10);
    auto w = open();
    advance(1.0f);
    // Both points lie near opposite corners of the screen, well outside the centred panel, so it
    // is the window as a whole that has to stop them and not its button.
    tap(Vec2(10, 10));
    tap(Vec2(700, 1270));
    EXPECT_EQ(below, 0);
    w->onCloseWindow();
    advance(0.1f);
    tap(Vec2(10, 10));
    EXPECT_EQ(below, 0) << "still swallowing during the exit";
    advance(0.2f);
    EXPECT_EQ(w->getParent(), nullptr);
    tap(Vec2(10, 10));
    // The count goes from 0 to 1 with this last tap, which also proves that the listener below was
    // working all along.
    EXPECT_EQ(below, 1);
}

TEST_F(WindowTest, SecondWindowTakesTouchesAndBackKeyAndClosingItLeavesTheFirstResponsive) {
    auto first = open(Vec2(300, 200));
    advance(1.0f);
    auto second = open(Vec2(300, 60));
    advance(1.0f);
    // The places work out to (360, 640) and (360, 500). They differ, so a tap meant for the
    // covered first button does not land on the second window's button.
    const Vec2 firstButton = restOf(Vec2(300, 200)), secondButton = restOf(Vec2(300, 60));

    tap(firstButton);
    EXPECT_EQ(first->presses, 0);
    tap(secondButton);
    EXPECT_EQ(second->presses, 1);

    back();
    EXPECT_EQ(second->backs, 1);
    EXPECT_EQ(first->backs, 0);
    advance(0.1f);
    tap(firstButton);
    EXPECT_EQ(first->presses, 0) << "the closing window still covers the first";
    // Together with the 0.1 above this makes the 0.3 seconds of the exit, after which the first
    // window gets touches and the back key again.
    advance(0.2f);
    EXPECT_EQ(second->getParent(), nullptr);

    tap(firstButton);
    EXPECT_EQ(first->presses, 1);
    back();
    EXPECT_EQ(first->backs, 1);
}

TEST_F(WindowTest, PanelButtonsStopAnsweringOnceTheWindowCloses) {
    auto w = open();
    advance(1.0f);
    const Vec2 at = restOf(Vec2(300, 200));
    // Replaces the counting handler from init with one that also closes the window from inside its
    // own button's press.
    w->button()->setTouchEvent([&] {
        ++w->presses;
        w->onCloseWindow();
    });
    tap(at);
    // No time passes between the two taps, so the button has to be deaf from the moment of the
    // close and not just from the end of the exit.
    tap(at);
    EXPECT_EQ(w->presses, 1);
    w->onCloseWindow();  // a second close changes nothing
    advance(0.3f);
    EXPECT_EQ(w->getParent(), nullptr);
}

TEST_F(WindowTest, HiddenWindowSlidesOutAndStays) {
    auto w = open();
    advance(1.0f);
    w->onHideWindow();
    EXPECT_TRUE(w->isHidden());
    advance(0.5f);
    EXPECT_EQ(w->getParent(), scene());
    EXPECT_EQ(w->getMask()->getOpacity(), 0);
    // The panel has gone one screen height below its rest: 640 - 1280 = -640. The window is still
    // a child of the scene, unlike after a close.
    EXPECT_EQ(w->getContent()->getPosition(), Vec2(360, -640));
    // A hidden window can still be closed, and that is what takes it out of the scene.
    w->onCloseWindow();
    advance(0.3f);
    EXPECT_EQ(w->getParent(), nullptr);
}

TEST_F(WindowTest, DisabledBackKeyListenerLetsTheKeyPass) {
    auto first = open();
    auto second = open();
    advance(1.0f);
    // The second window was added last and would get the key first. With its listener off, the key
    // reaches the first window, whose own answer is to close.
    second->disableResponseGo2Parent();
    back();
    EXPECT_EQ(second->backs, 0);
    EXPECT_EQ(first->backs, 1);
    second->enableResponseGo2Parent(second.get());
    back();
    EXPECT_EQ(second->backs, 1);
}

TEST_F(WindowTest, BackKeyPassesThroughPromptAndNoConnectionWindows) {
    auto below = open();
    advance(1.0f);
    auto prompt = PromptPopupWindow::create("Locked", Vec2(0.5f, 0.25f));
    ASSERT_TRUE(prompt);
    scene()->addChild(prompt.get());
    advance(1.0f);
    back();
    EXPECT_EQ(below->backs, 1);
    EXPECT_EQ(prompt->getParent(), scene());

    // The first window closed itself on the back key, so a fresh one is needed to receive the key
    // in the second half.
    auto again = open();
    advance(1.0f);
    GameAuxiliary::openNoConnectionWindow();
    advance(1.0f);
    back();
    EXPECT_EQ(again->backs, 1);
}

TEST_F(WindowTest, PromptRestsAtItsFractionsAndOkClosesIt) {
    auto prompt = PromptPopupWindow::create("Win more trees", Vec2(0.5f, 0.25f));
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->getTextLabel()->getString(), "Win more trees");
    EXPECT_EQ(prompt->getOkButton()->getTextLabel()->getString(), "OK");
    scene()->addChild(prompt.get());
    advance(1.0f);
    // The height fraction 0.25 of the 1280 high screen gives 320.
    EXPECT_NEAR(prompt->getContent()->getPositionY(), 320, 1e-3f);
    Vec2 ok = prompt->getOkButton()->convertToWorldSpace(Vec2(168, 40));
    tap(ok);
    EXPECT_EQ(taps(), 1u);
    advance(0.3f);
    EXPECT_EQ(prompt->getParent(), nullptr);
}

TEST_F(WindowTest, NoConnectionBackButtonPostsNoNetworkAndCloses) {
    int posted = 0;
    // The observer is registered under the fixture's address and writes to a local variable, so it
    // must be removed under the same address before the test returns.
    engine::NotificationCenter::getInstance()->addObserver(
        this, [&](engine::Ref*) { ++posted; }, NoConnectionWindow::EVENT_NO_NETWORK);
    GameAuxiliary::openNoConnectionWindow();
    // An assertion and not an expectation, because the next line takes the first child and needs
    // one to be there.
    ASSERT_EQ(scene()->getChildrenCount(), 1u);
    auto* window = dynamic_cast<NoConnectionWindow*>(scene()->getChildren()[0].get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getTitleLabel()->getString(), "No connection");
    advance(1.0f);
    UIComponentButton* back = window->getBackButton();
    tap(back->convertToWorldSpace(Vec2(100, 40)));
    // Checked before any time passes: the notice goes out with the tap itself, while the window
    // leaves after its exit.
    EXPECT_EQ(posted, 1);
    advance(0.3f);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

TEST_F(WindowTest, OpeningTheNoConnectionWindowWithoutASceneIsReported) {
    // Leaves the director without a running scene, so there is nothing the window could be added
    // to.
    engine::Director::getInstance()->reset();
    engine::AssertionCapture capture;
    GameAuxiliary::openNoConnectionWindow();
    EXPECT_TRUE(capture.has("openNoConnectionWindow"));
}

}  // namespace

namespace {

TEST_F(WindowTest, AWindowCoversThePanelItStacksOnUntilItLeaves) {
    auto first = open();
    advance(1.0f);
    auto second = open();
    advance(0.1f);
    EXPECT_FALSE(first->getContent()->isVisible()) << "a taller panel below would show around the new one";
    EXPECT_TRUE(second->getContent()->isVisible());
    second->onCloseWindow();
    // No frame runs between the close and this check, so the lower panel must be shown by the call
    // itself and not at the end of the exit.
    EXPECT_TRUE(first->getContent()->isVisible()) << "back as soon as the window on top slides away";
    advance(0.5f);
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_TRUE(first->getContent()->isVisible());
}

TEST_F(WindowTest, AResizedScreenPutsMaskAndPanelInPlaceAlsoDuringTheEntrance) {
    auto* director = engine::Director::getInstance();
    auto resting = open();
    advance(1.0f);
    auto entering = open();
    advance(0.05f);  // still springing in, its stage not reached
    // The screen grows from 1280 to 1560 in height, which moves the centre from 640 to 780. The
    // resting window is checked without a frame in between, so it must follow the resize at once.
    director->setFrameSize(engine::Size(720, 1560));
    EXPECT_EQ(resting->getContent()->getPosition(), Vec2(360, 780));
    EXPECT_EQ(resting->getMask()->getContentSize(), engine::Size(720, 1560));
    advance(1.0f);
    EXPECT_EQ(entering->getContent()->getPosition(), Vec2(360, 780)) << "the entrance aims at the new centre";
    EXPECT_EQ(entering->stages, 1);
    // The button sits in the middle of its panel, so the new screen centre is also the button's
    // new place.
    tap(Vec2(360, 780));
    EXPECT_EQ(entering->presses, 1) << "its button answers where it now stands";
}

}  // namespace
