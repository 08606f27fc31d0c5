// The four button kinds in a scene: presses, slides off, hit areas, disabling, faces and folding.
#include <gtest/gtest.h>

#include "DualFacesButton.h"
#include "TintButton.h"
#include "UIComponentButton.h"
#include "UIExpandButton.h"
#include "UITestFixture.h"

using engine::Color3B;
using engine::Color4F;
using engine::Vec2;

namespace {

const Color3B GREEN(87, 145, 36);
// The tint expected on any disabled button, whatever its own colour was.
const Color3B GREY(125, 125, 125);
// The sprite of a dual button carries its picture's path as its name, so the tests tell the faces
// apart by comparing names with these.
const char* const FACE1 = "res/ui/icon/hint.png";
const char* const FACE2 = "res/ui/icon/undo.png";

// Places one button of a chosen kind at (360, 640) and counts its callbacks. The tests then touch,
// advance time and compare state, scale, colour, callbacks and tap sounds.
class ButtonTest : public zvtest::UITest {
protected:
    engine::RefPtr<UIComponentButton> addTextButton(const Vec2& at = Vec2(360, 640)) {
        // At the default position the button covers x 192 to 528 and y 600 to 680; the taps just
        // inside and outside its edges rely on these numbers.
        auto b = UIComponentButton::create(zvtest::uiTestFont(56), "OK", Color4F(GREEN), 336, 80);
        EXPECT_TRUE(b);
        b->setPosition(at);
        b->setTouchEvent([this] { ++callbacks_; });
        scene()->addChild(b.get());
        return b;
    }
    engine::RefPtr<TintButton> addTintButton() {
        auto b = TintButton::create("res/ui/icon/hint.png", Color3B(255, 255, 255), Color3B(80, 255, 67),
                                    zvtest::uiTestFont(29), "Hint");
        EXPECT_TRUE(b);
        b->setPosition(360, 640);
        b->setTouchEvent([this] { ++callbacks_; });
        scene()->addChild(b.get());
        return b;
    }
    // Sets no callback, so callbacks_ does not move for this kind; a test that needs one installs
    // its own.
    engine::RefPtr<DualFacesButton> addDualButton() {
        auto b = DualFacesButton::create(FACE1, Color3B(255, 0, 0), FACE2, Color3B(0, 0, 255));
        EXPECT_TRUE(b);
        b->setPosition(360, 640);
        scene()->addChild(b.get());
        return b;
    }
    int callbacks_ = 0;
};

TEST_F(ButtonTest, TapInsideShrinksBodyThenPlaysSoundAndRunsCallbackOnce) {
    auto b = addTextButton();
    touchDown(Vec2(360, 640));
    EXPECT_EQ(b->getState(), BUTTON_STATE_PRESSED);
    advance(0.05f);  // (1 - 0.6) / 20 = 0.02 s
    // The press scales the body inside the button and not the button node, so the scale has to be
    // read from getBody().
    EXPECT_FLOAT_EQ(b->getBody()->getScale(), 0.6f);
    touchUp(Vec2(360, 640));
    // Callback, sound and return to the normal state all happen on release; only the scale needs
    // more time.
    EXPECT_EQ(callbacks_, 1);
    EXPECT_EQ(taps(), 1u);
    EXPECT_EQ(b->getState(), BUTTON_STATE_NORMAL);
    advance(0.05f);
    EXPECT_FLOAT_EQ(b->getBody()->getScale(), 1.0f);
}

TEST_F(ButtonTest, PressSlidingOffAndReleasedOutsideRunsNothingAndSpringsBack) {
    auto b = addTextButton();
    touchDown(Vec2(360, 640));
    advance(0.05f);
    touchMove(Vec2(360, 700));  // 20 above the 80-high button
    // Leaving the button ends the press while the finger is still down, so the later release has
    // nothing to run.
    EXPECT_EQ(b->getState(), BUTTON_STATE_NORMAL);
    touchUp(Vec2(360, 700));
    advance(0.1f);
    EXPECT_EQ(callbacks_, 0);
    EXPECT_EQ(taps(), 0u);
    EXPECT_FLOAT_EQ(b->getBody()->getScale(), 1.0f);
}

// A touch gets one chance to press. Once it has slid off, coming back does not count, and the
// finger must lift and touch again.
TEST_F(ButtonTest, SlidingBackInDoesNotPressAgain) {
    addTextButton();
    touchDown(Vec2(360, 640));
    touchMove(Vec2(360, 700));
    touchMove(Vec2(360, 640));
    touchUp(Vec2(360, 640));
    EXPECT_EQ(callbacks_, 0);
    EXPECT_EQ(taps(), 0u);
}

TEST_F(ButtonTest, TouchOutsideIsRefusedAndReachesListenersBelow) {
    int below = 0;
    auto under = engine::EventListenerTouchOneByOne::create();
    // The comma expression counts the touch and then returns true to claim it.
    under->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++below, true; };
    // A positive fixed priority is served after the scene's own listeners, so this one sees only
    // touches the button has refused.
    dispatcher()->addEventListenerWithFixedPriority(under.get(), 10);
    auto b = addTextButton();
    // The right edge is at 360 + 336 / 2 = 528. This tap at 530 misses by 2 units, and the later
    // one at 520 is inside.
    tap(Vec2(360 + 170, 640));  // just past the right edge (half width 168)
    EXPECT_EQ(below, 1);
    EXPECT_EQ(b->getState(), BUTTON_STATE_NORMAL);
    tap(Vec2(360 + 160, 640));
    EXPECT_EQ(below, 1) << "a press on the button is swallowed";
    EXPECT_EQ(callbacks_, 1);
}

TEST_F(ButtonTest, InvisibleButtonOrInvisibleParentRefusesTouches) {
    auto b = addTextButton();
    b->setVisible(false);
    tap(Vec2(360, 640));
    EXPECT_EQ(callbacks_, 0);
    b->setVisible(true);
    auto holder = engine::Node::create();
    scene()->addChild(holder.get());
    // Moved without cleanup so that the button goes on working under its new parent. The holder
    // stands at the origin, which leaves the button at the same place on the screen.
    b->removeFromParentAndCleanup(false);
    holder->addChild(b.get());
    // The button's own flag stays true here, so the refusal has to come from looking at its
    // ancestors as well.
    holder->setVisible(false);
    tap(Vec2(360, 640));
    EXPECT_EQ(callbacks_, 0);
    holder->setVisible(true);
    tap(Vec2(360, 640));
    EXPECT_EQ(callbacks_, 1);
}

TEST_F(ButtonTest, ACaptionWiderThanItsButtonShrinksToFitAndAShortOneKeepsItsSize) {
    auto b = UIComponentButton::create(zvtest::uiTestFont(56), "Continue", Color4F(GREEN), 200, 80);
    ASSERT_TRUE(b);
    engine::Label* caption = b->getTextLabel();
    // Content size ignores scale, so the width seen on the button is the product of the two.
    const float shown = caption->getContentSize().width * caption->getScaleX();
    EXPECT_LT(caption->getScaleX(), 1.0f);
    EXPECT_NEAR(shown, 200 - 2 * UIComponentButton::CAPTION_MARGIN, 0.5f);
    // A new text is fitted afresh: the short caption returns to full scale and does not inherit
    // the shrinking of the long one.
    b->setTextContent("OK");
    EXPECT_FLOAT_EQ(caption->getScaleX(), 1.0f);
}

TEST_F(ButtonTest, EmptySoundNameMakesTheButtonSilent) {
    auto b = addTextButton();
    b->setAudioEffectName("");
    tap(Vec2(360, 640));
    EXPECT_EQ(callbacks_, 1);
    EXPECT_TRUE(engine::AudioEngine::getRecordedCalls().empty());
}

TEST_F(ButtonTest, CallbackMayRemoveTheButton) {
    auto b = addTextButton();
    engine::Node* raw = b.get();
    // Captures a plain pointer, because a RefPtr stored in the button's own callback would keep
    // the button alive and hide the case being tested.
    b->setTouchEvent([raw] { raw->removeFromParent(); });
    // Leaves the scene as the button's owner, so the callback removes it while its own touch
    // handling is still running.
    b.reset();
    tap(Vec2(360, 640));
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    EXPECT_EQ(taps(), 1u);
}

TEST_F(ButtonTest, TintButtonHitAreaIsTwiceItsWidthCentred) {
    auto b = addTintButton();
    float w = b->getContentSize().width;
    ASSERT_GT(w, 0);
    // The hit area is 2w wide around the centre, so it runs from left - 0.5w to left + 1.5w. That
    // puts -0.4w and 1.4w inside, and -0.55w and 1.55w outside.
    float left = 360 - w / 2, y = 640;
    struct Case {
        float x;
        bool presses;
    } cases[] = {{left - 0.4f * w, true},
                 {left - 0.55f * w, false},
                 {left + 1.4f * w, true},
                 {left + 1.55f * w, false},
                 {360, true}};
    for (const auto& c : cases) {
        callbacks_ = 0;
        touchDown(Vec2(c.x, y));
        EXPECT_EQ(b->getState() == BUTTON_STATE_PRESSED, c.presses)
            << "x offset " << (c.x - left) / w << " w";
        touchUp(Vec2(c.x, y));
        EXPECT_EQ(callbacks_, c.presses ? 1 : 0) << "x offset " << (c.x - left) / w << " w";
        // Lets the icon return to its normal size, so that every case starts from a button at
        // rest.
        advance(0.1f);
    }
}

TEST_F(ButtonTest, TintButtonGrowsAndTintsWhilePressed) {
    auto b = addTintButton();
    touchDown(Vec2(360, 640));
    advance(0.05f);  // (1.6 - 1) / 20 = 0.03 s
    EXPECT_FLOAT_EQ(b->getIcon()->getScale(), 1.6f);
    EXPECT_EQ(b->getIcon()->getColor(), Color3B(80, 255, 67));
    touchUp(Vec2(360, 640));
    advance(0.05f);
    EXPECT_FLOAT_EQ(b->getIcon()->getScale(), 1.0f);
    EXPECT_EQ(b->getIcon()->getColor(), Color3B(255, 255, 255));
}

// Disabling turns each kind grey and deaf; enabling gives back its colour and its touches.
TEST_F(ButtonTest, DisabledButtonsReceiveNoTouchesAndEnablingRestoresColour) {
    auto text = addTextButton();
    text->setEnabled(false);
    EXPECT_EQ(text->getBackground()->getColor(), GREY);
    // The listener itself is switched off, so a disabled button does not swallow touches either.
    EXPECT_FALSE(text->getTouchListener()->isEnabled());
    tap(Vec2(360, 640));
    EXPECT_EQ(callbacks_, 0);
    text->setEnabled(true);
    EXPECT_EQ(text->getBackground()->getColor(), GREEN);
    tap(Vec2(360, 640));
    EXPECT_EQ(callbacks_, 1);
    // All three kinds stand at the same point, so each leaves before the next is added. The
    // callback and sound counts carry on from one to the next.
    text->removeFromParent();

    auto tint = addTintButton();
    tint->setEnabled(false);
    EXPECT_EQ(tint->getIcon()->getColor(), GREY);
    tap(Vec2(360, 640));
    EXPECT_EQ(callbacks_, 1);
    tint->setEnabled(true);
    EXPECT_EQ(tint->getIcon()->getColor(), Color3B(255, 255, 255));
    tap(Vec2(360, 640));
    EXPECT_EQ(callbacks_, 2);
    tint->removeFromParent();

    auto dual = addDualButton();
    // Turned to the second face first, so that restoring the first face's red by mistake would
    // show.
    dual->setDisplayFace2();
    dual->setEnabled(false);
    EXPECT_EQ(dual->getSprite()->getColor(), GREY);
    tap(Vec2(360, 640));
    EXPECT_TRUE(dual->isDisplayFace2()) << "a disabled toggle does not turn";
    dual->setEnabled(true);
    EXPECT_EQ(dual->getSprite()->getColor(), Color3B(0, 0, 255)) << "the colour of the face shown";
    // One sound from the text button and one from the tint button; the taps made while disabled
    // added none.
    EXPECT_EQ(taps(), 2u);
}

TEST_F(ButtonTest, DisablingDuringAPressDropsThePress) {
    auto b = addTextButton();
    touchDown(Vec2(360, 640));
    b->setEnabled(false);
    // The release arrives after the button was disabled. It must neither run the callback nor set
    // the state back to normal.
    touchUp(Vec2(360, 640));
    EXPECT_EQ(callbacks_, 0);
    EXPECT_EQ(b->getState(), BUTTON_STATE_DISABLED);
}

TEST_F(ButtonTest, DualFacesButtonShowsTheOtherFaceBeforeItsCallback) {
    auto b = addDualButton();
    EXPECT_TRUE(b->isDisplayFace1());
    bool sawFace2 = false;
    // Records the face at the moment of the callback, which shows that the turn comes first and a
    // callback can read the new state.
    b->setTouchEvent([&] { sawFace2 = b->isDisplayFace2(); });
    tap(Vec2(360, 640));
    EXPECT_TRUE(sawFace2);
    EXPECT_EQ(b->getSprite()->getName(), FACE2);
    EXPECT_EQ(b->getSprite()->getColor(), Color3B(0, 0, 255));
    tap(Vec2(360, 640));
    EXPECT_TRUE(b->isDisplayFace1());
    EXPECT_EQ(taps(), 2u);
}

TEST_F(ButtonTest, DualFacesButtonFaceSettersAffectOnlyTheFaceShown) {
    auto b = addDualButton();
    b->setFace2Color(Color3B(1, 2, 3));
    // The second face is hidden, so the sprite keeps the first face's red.
    EXPECT_EQ(b->getSprite()->getColor(), Color3B(255, 0, 0));
    b->setFace1Color(Color3B(4, 5, 6));
    EXPECT_EQ(b->getSprite()->getColor(), Color3B(4, 5, 6));
    b->setFace1("res/ui/icon/exit.png");
    EXPECT_EQ(b->getSprite()->getName(), "res/ui/icon/exit.png");
    // Replacing the picture of the face shown changes the sprite at once, and the button still
    // counts as showing face 1.
    EXPECT_TRUE(b->isDisplayFace1());
    // The name is what tells the button which face is up. With a name that matches neither
    // picture, changeButtonFace() leaves the sprite alone.
    b->getSprite()->setName("something else");
    b->changeButtonFace();
    EXPECT_EQ(b->getSprite()->getName(), "something else") << "neither face shown: no change";
}

TEST_F(ButtonTest, ExpandButtonUnfoldsOnTapAndFoldsOnTheNext) {
    int opened = 0, closed = 0;
    auto b = UIExpandButton::create(
        "res/ui/icon/game_center.png", "Games", [&] { ++opened; }, [&] { ++closed; });
    ASSERT_TRUE(b);
    b->setPosition(360, 640);
    scene()->addChild(b.get());
    const Vec2 at(360, 640);
    tap(at);
    EXPECT_TRUE(b->isOpen());
    // The state flips with the tap, but the callback and the final sizes are checked once the
    // unfolding has had time to end.
    advance(0.25f);
    EXPECT_EQ(opened, 1);
    EXPECT_FLOAT_EQ(b->getContainer()->getScale(), 1.0f);
    EXPECT_EQ(b->getBackdrop()->getOpacity(), 255);
    EXPECT_EQ(b->getIcon()->getPosition(), Vec2(0, 110));
    EXPECT_FLOAT_EQ(b->getIcon()->getScale(), 1.0f);
    tap(at);
    EXPECT_FALSE(b->isOpen());
    advance(0.25f);
    EXPECT_EQ(closed, 1);
    // Folded, the container rests at 0.7 scale with a clear backdrop and the icon at y 90;
    // unfolded it is at full scale, opaque, with the icon at y 110.
    EXPECT_FLOAT_EQ(b->getContainer()->getScale(), 0.7f);
    EXPECT_EQ(b->getBackdrop()->getOpacity(), 0);
    EXPECT_EQ(b->getIcon()->getPosition(), Vec2(0, 90));
    EXPECT_EQ(taps(), 2u);
}

TEST_F(ButtonTest, PopInKeepsTouchesOffUntilTheBodyIsFullSize) {
    auto b = addTextButton();
    b->onEnterStage();
    EXPECT_FLOAT_EQ(b->getBody()->getScale(), 0.3f);
    // Halfway through the wait the button is still growing and deaf; by 0.6 s it is full size and
    // takes the tap.
    advance(0.3f);
    tap(Vec2(360, 640));
    EXPECT_EQ(callbacks_, 0);
    advance(0.3f);
    EXPECT_FLOAT_EQ(b->getBody()->getScale(), 1.0f);
    tap(Vec2(360, 640));
    EXPECT_EQ(callbacks_, 1);
}

TEST_F(ButtonTest, ButtonDisabledDuringPopInStaysDisabled) {
    auto b = addTextButton();
    b->onEnterStage();
    advance(0.1f);
    b->setEnabled(false);
    // Runs to 0.7 s in total, past the end of the pop-in. The end of the animation must not switch
    // the touches of a disabled button back on.
    advance(0.6f);
    EXPECT_FALSE(b->getTouchListener()->isEnabled());
    tap(Vec2(360, 640));
    EXPECT_EQ(callbacks_, 0);
}

TEST_F(ButtonTest, TextSettersAndAddChildEx) {
    auto b = addTextButton();
    b->setTextContent("Later");
    EXPECT_EQ(b->getTextLabel()->getString(), "Later");
    b->setTextColor(Color3B(1, 2, 3));
    EXPECT_EQ(b->getTextLabel()->getTextColor(), engine::Color4B(1, 2, 3, 255));
    Vec2 before = b->getTextLabel()->getPosition();
    b->setTextOffsetPosition(Vec2(5, -3));
    // The offset is added to where the label already stands and does not replace its position.
    EXPECT_EQ(b->getTextLabel()->getPosition(), before + Vec2(5, -3));
    auto badge = engine::Node::create();
    b->addChildEx(badge.get());
    // The child goes into the body, so it shrinks and grows with the button during a press.
    EXPECT_EQ(badge->getParent(), b->getBody());
    EXPECT_EQ(badge->getLocalZOrder(), 3);
}

TEST(ButtonDuration, IsTheScaleDistanceOverTwenty) {
    struct Case {
        // The direction does not matter, only the distance: from 1.3 to 1.0 takes 0.3 / 20 = 0.015
        // s, and equal scales take no time.
        float from, to, seconds;
    } cases[] = {{1.0f, 0.6f, 0.02f}, {0.6f, 1.0f, 0.02f},    {1.0f, 1.6f, 0.03f}, {1.3f, 1.0f, 0.015f},
                 {0.8f, 0.6f, 0.01f}, {1.05f, 1.0f, 0.0025f}, {1.0f, 1.0f, 0.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(getButtonTransitionDuration(c.from, c.to), c.seconds, 1e-6f) << c.from << " -> " << c.to;
}

}  // namespace
