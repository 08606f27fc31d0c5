// The toast and the purchase wait overlay in a scene.
#include <gtest/gtest.h>

#include "MaskLayer.h"
#include "PopupMessage.h"
#include "UIComponentButton.h"
#include "UIGo2ParentBase.h"
#include "UITestFixture.h"
#include "engine/scene/Armature.h"
#include "engine/scene/Sprite.h"

using engine::Vec2;

namespace {

class OverlayTest : public zvtest::UITest {};

// Content size is unscaled, so the 80 letters must first measure more than 720 * 0.95 = 684 for
// the shrink to happen at all. Width times scale then has to give 684. The short toast keeps scale
// 1, which shows that text is never stretched to fill the width.
TEST_F(OverlayTest, ToastWiderThanTheScreenIsScaledToExactly95Percent) {
    auto font = zvtest::uiTestFont(60);
    ASSERT_FALSE(font.fontFilePath.empty()) << "needs a readable font";
    auto wide = PopupMessage::create(std::string(80, 'W'), font);
    ASSERT_TRUE(wide);
    engine::Label* label = wide->getContentLabel();
    ASSERT_GT(label->getContentSize().width, 720 * 0.95f);
    EXPECT_NEAR(label->getContentSize().width * label->getScale(), 720 * 0.95f, 1e-3f);

    auto shortOne = PopupMessage::create("Saved", font);
    ASSERT_TRUE(shortOne);
    EXPECT_FLOAT_EQ(shortOne->getContentLabel()->getScale(), 1.0f);
    EXPECT_EQ(shortOne->getContentLabel()->getTextColor(), engine::Color4B(214, 89, 76, 255));
    EXPECT_EQ(shortOne->getLocalZOrder(), 10);
}

TEST_F(OverlayTest, ToastRisesFadesAndRemovesItself) {
    PopupMessage::show("Saved", zvtest::uiTestFont());
    ASSERT_EQ(scene()->getChildrenCount(), 1u);
    auto* toast = dynamic_cast<PopupMessage*>(scene()->getChildren()[0].get());
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getPosition(), Vec2(360, 640));
    // At 0.85 s the toast has risen 120 units, from 640 to 760, and is nearly faded but still in
    // the scene. By 0.95 s it is gone, so the raw pointer must not be used after the next advance.
    advance(0.85f);
    EXPECT_NEAR(toast->getPositionY(), 760, 1e-3f);
    EXPECT_LT(toast->getOpacity(), 60);
    advance(0.1f);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(OverlayTest, ToastWithoutARunningSceneDoesNothing) {
    engine::Director::getInstance()->reset();
    PopupMessage::show("Saved", zvtest::uiTestFont());
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), nullptr);
}

// The unrelated node makes the counts meaningful: two shows raise the count from 1 to 2, not 3,
// and hiding takes away the overlay but leaves the other child.
TEST_F(OverlayTest, ShowTwiceMakesOneOverlayAndHideWithoutOneDoesNothing) {
    auto other = engine::Node::create();
    scene()->addChild(other.get());
    MaskLayer::hide();
    EXPECT_EQ(scene()->getChildrenCount(), 1u);
    MaskLayer::show();
    MaskLayer::show();
    ASSERT_EQ(scene()->getChildrenCount(), 2u);
    auto* mask = scene()->getChildByName<MaskLayer>(MaskLayer::NAME);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getLocalZOrder(), 100);
    MaskLayer::hide();
    EXPECT_EQ(scene()->getChildrenCount(), 1u);
    EXPECT_EQ(scene()->getChildByName(MaskLayer::NAME), nullptr);
    MaskLayer::hide();
    EXPECT_EQ(scene()->getChildrenCount(), 1u);
}

TEST_F(OverlayTest, OverlayBlocksTouchesAtOnceButDarkensOnlyAfterATenth) {
    auto button = UIComponentButton::create(zvtest::uiTestFont(), "Buy", engine::Color4F::WHITE, 200, 80);
    int presses = 0;
    button->setTouchEvent([&] { ++presses; });
    button->setPosition(360, 640);
    scene()->addChild(button.get());
    MaskLayer::show();
    auto* mask = scene()->getChildByName<MaskLayer>(MaskLayer::NAME);
    ASSERT_NE(mask, nullptr);
    EXPECT_FALSE(mask->getColorLayer()->isVisible());
    // The opacity is already 128 while the layer is invisible, so the darkening is a switch of
    // visibility and not a fade.
    EXPECT_EQ(mask->getColorLayer()->getOpacity(), 128);
    tap(Vec2(360, 640));
    EXPECT_EQ(presses, 0);
    // The tap above used one frame, so this check falls at about 0.067 s and the next at about
    // 0.167 s, on either side of the tenth.
    advance(0.05f);
    EXPECT_FALSE(mask->getColorLayer()->isVisible());
    advance(0.1f);
    EXPECT_TRUE(mask->getColorLayer()->isVisible());
    MaskLayer::hide();
    // The same tap now reaches the button, which proves that the overlay alone kept the earlier
    // one from it.
    tap(Vec2(360, 640));
    EXPECT_EQ(presses, 1);
}

TEST_F(OverlayTest, AnswerWithinATenthNeverShowsTheDarkOverlay) {
    MaskLayer::show();
    auto* mask = scene()->getChildByName<MaskLayer>(MaskLayer::NAME);
    ASSERT_NE(mask, nullptr);
    // Holding a reference keeps the layer alive after hide() takes the overlay out of the scene.
    // It can then still be read at 0.28 s, when a reveal left pending would have shown.
    engine::RefPtr<engine::LayerColor> sheet(mask->getColorLayer());
    advance(0.08f);
    MaskLayer::hide();
    advance(0.2f);
    EXPECT_FALSE(sheet->isVisible());
}

// A layer below the overlay that answers the back key.
class BackCounter : public engine::Node, public UIGo2ParentBase {
public:
    ENGINE_CREATE_FUNC(BackCounter)
    bool go2Parent() override { return ++backs, true; }
    int backs = 0;
};

// The fixture turns the released key into a custom event that the listener below answers. The
// first press proves that this path works, so the unchanged count under the overlay means the
// event was stopped there.
TEST_F(OverlayTest, OverlaySwallowsTheBackKey) {
    auto below = BackCounter::create();
    scene()->addChild(below.get());
    below->enableResponseGo2Parent(below.get());
    back();
    EXPECT_EQ(below->backs, 1);
    MaskLayer::show();
    back();
    EXPECT_EQ(below->backs, 1);
    MaskLayer::hide();
    back();
    EXPECT_EQ(below->backs, 2);
}

TEST_F(OverlayTest, WaitAnimationLoopsAtItsPlace) {
    MaskLayer::show();
    auto* mask = scene()->getChildByName<MaskLayer>(MaskLayer::NAME);
    ASSERT_NE(mask, nullptr);
    engine::Armature* tovik = mask->getArmature();
    ASSERT_NE(tovik, nullptr);
    EXPECT_EQ(tovik->getParent(), mask->getColorLayer());
    EXPECT_EQ(tovik->getPosition(), Vec2(720 - 190, 215));
    EXPECT_EQ(tovik->getCurrentAnimationName(), "wait");
    // Two seconds are two and a half loops of 0.8 s, so an animation played only once would have
    // stopped by now.
    advance(2.0f);  // longer than one loop of eight 0.1 s frames
    EXPECT_TRUE(tovik->isPlaying());
}

}  // namespace
