// The glow frame: its three pieces, and how a hinted run's first card carries it.
#include <gtest/gtest.h>

#include "Card.h"
#include "CustomShadersManager.h"
#include "HintRectangle.h"
#include "Move.h"
#include "Pile.h"
#include "engine/app/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "support/HeadlessApp.h"

namespace {

// Gives each test a null renderer and an initialised shader manager, so frames can be built
// without a window. The renderer is attached before the shader manager starts and detached only
// after the base class has torn down.
class HintRectangleTest : public zvtest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        renderer_ = engine::Renderer::createNull();
        engine::Director::getInstance()->attachRenderer(renderer_.get());
        CustomShadersManager::getInstance()->initialize();
    }
    void TearDown() override {
        HeadlessTest::TearDown();
        engine::Director::getInstance()->detachRenderer(renderer_.get());
    }
    // Owned here, while the Director gets a bare pointer; it must be detached before the fixture
    // is destroyed.
    std::unique_ptr<engine::Renderer> renderer_;
};

TEST_F(HintRectangleTest, CapsAndStretchedMiddleFillTheHeight) {
    auto frame = HintRectangle::create(300);
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->getChildren().size(), 3u);
    // The frame adds its children in the order top, bottom, middle, and the checks below rely on
    // it.
    auto* top = dynamic_cast<engine::Sprite*>(frame->getChildren()[0].get());
    auto* bottom = dynamic_cast<engine::Sprite*>(frame->getChildren()[1].get());
    auto* middle = dynamic_cast<engine::Sprite*>(frame->getChildren()[2].get());
    ASSERT_TRUE(top && bottom && middle);
    const engine::Size cap = top->getContentSize();
    ASSERT_GT(cap.height, 0);
    EXPECT_EQ(frame->getContentSize(), engine::Size(cap.width, 300));
    // With caps 40 high, say, the middle would start at 40 and be stretched to 220, which leaves
    // 40 for the top cap below 300.
    EXPECT_EQ(frame->getAnchorPoint(), engine::Vec2::ANCHOR_MIDDLE);

    EXPECT_EQ(top->getAnchorPoint(), engine::Vec2::ANCHOR_TOP_LEFT);
    EXPECT_EQ(top->getPosition(), engine::Vec2(0, 300));
    EXPECT_TRUE(bottom->isFlippedY());
    EXPECT_FALSE(top->isFlippedY());
    EXPECT_EQ(bottom->getAnchorPoint(), engine::Vec2::ANCHOR_BOTTOM_LEFT);
    EXPECT_EQ(bottom->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(middle->getPosition(), engine::Vec2(0, cap.height));
    // The middle exactly spans the gap between the caps.
    EXPECT_FLOAT_EQ(middle->getScaleY() * middle->getContentSize().height, 300 - 2 * cap.height);
}

// Builds runs of one and three cards, with codes 10, 9, 8. Passing true as the last argument of
// `Move::create` is what hangs the frame on the first card.
TEST_F(HintRectangleTest, HintedRunCarriesAFrameWithAMarginAllAround) {
    for (size_t n : {1u, 3u}) {
        CardVector run;
        for (size_t i = 0; i < n; ++i) run.push_back(Card::create(static_cast<int>(10 - i)));
        auto move = Move::create(run, PILE_ID_TABLEAU_1, PILE_ID_TABLEAU_2, true);
        HintRectangle* frame = HintRectangle::getAttached(run.front().get());
        ASSERT_TRUE(frame) << n;
        // The height grows by 46 for each card after the first: 210 for one card, 302 for three.
        EXPECT_FLOAT_EQ(frame->getContentSize().height, 46.f * static_cast<float>(n - 1) + 136 + 74) << n;
        EXPECT_EQ(frame->getAnchorPoint(), engine::Vec2::ANCHOR_MIDDLE_TOP);
        // The frame hangs from its top edge at 173. For one card it ends at 173 - 210 = -37, so it
        // reaches as far below 0 as it does above 136.
        EXPECT_EQ(frame->getPosition(), engine::Vec2(49, 136 + 37));
        // One frame spans the whole run, so the cards after the first must have none; with n = 1
        // the loop does not run.
        for (size_t i = 1; i < n; ++i) EXPECT_FALSE(HintRectangle::getAttached(run[i].get()));
    }
    // A recorded move of the game carries none.
    CardVector plain{Card::create(5)};
    auto recorded = Move::create(plain, PILE_ID_WASTE, PILE_ID_TABLEAU_1, false);
    EXPECT_FALSE(HintRectangle::getAttached(plain.front().get()));
}

}  // namespace
