// Partial redraw: a frame repaints only where it differs from the last one, and presents nothing when
// nothing visible changed (null backend; pixels are checked on a real device in GLBackendTest).
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/app/RedrawFlag.h"
#include "engine/render/ScreenDamage.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace zvtest {
namespace {

class PartialRedrawTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        null_->setKeepsScreen(true);
        renderer_->setPartialRedraw(true);
        renderer_->setProjection(Projection::_2D);  // one design unit is one pixel on the 720 x 1280 screen
        Director::getInstance()->setFrameSize(Size(720, 1280));
        texture_ = solidTexture(4, 4, Color4B(200, 100, 50, 255));
        a_ = addSprite(100, 100);
        b_ = addSprite(600, 1100);
        far_ = addSprite(2000, 600);  // off the screen: never drawn
        draw();                       // the first frame paints everything
    }
    /// One frame; true when it was drawn and presented.
    bool draw() {
        uint64_t before = Director::getInstance()->getDrawnFrames();
        frame();
        return Director::getInstance()->getDrawnFrames() > before;
    }
    RefPtr<Sprite> addSprite(float x, float y) {
        auto s = Sprite::createWithTexture(texture_.get());
        s->setScale(10);  // 20 x 20 units
        s->setPosition(x, y);
        scene()->addChild(s.get());
        return s;
    }
    RefPtr<Texture2D> texture_;
    RefPtr<Sprite> a_, b_, far_;
};

TEST_F(PartialRedrawTest, RepaintsTheOldAndNewPlaceOfWhatMovedOrNothingAtAll) {
    struct Case {
        const char* what;
        std::function<void()> change;
        bool full;
        std::vector<PixelRect> rects;  // expected when not full (2 pixels of margin around the bounds)
    };
    const std::vector<Case> cases = {
        {"moved right by 30", [&] { a_->setPosition(130, 100); }, false, {{88, 88, 54, 24}}},
        {"recoloured", [&] { a_->setColor(Color3B(1, 2, 3)); }, false, {{118, 88, 24, 24}}},
        {"two far apart change",
         [&] { a_->setOpacity(9), b_->setOpacity(9); },
         false,
         {{118, 88, 24, 24}, {588, 1088, 24, 24}}},
        {"moved half off the screen", [&] { b_->setPosition(715, 1100); }, false, {{588, 1088, 132, 24}}},
        {"moved about off the screen", [&] { far_->setPosition(2100, 600); }, false, {}},
        {"moved wholly off the screen", [&] { b_->setPosition(2000, 1100); }, true, {}},
        {"a node added", [&] { b_ = addSprite(600, 1100); }, true, {}},
        {"another texture", [&] { a_->setTexture(solidTexture(4, 4, Color4B::WHITE).get()); }, true, {}},
        {"the window resized", [&] { Director::getInstance()->setFrameSize(Size(720, 1000)); }, true, {}},
        {"a full redraw asked for", [&] { Director::getInstance()->requestRedraw(); }, true, {}},
        {"grown over the screen", [&] { a_->setScale(1000); }, true, {}},
    };
    // Bounds pass through the projection in floating point: a pixel either way is fine.
    auto near = [](const std::vector<PixelRect>& a, const std::vector<PixelRect>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::abs(a[i].x - b[i].x) > 1 || std::abs(a[i].y - b[i].y) > 1 ||
                std::abs(a[i].width - b[i].width) > 1 || std::abs(a[i].height - b[i].height) > 1)
                return false;
        return true;
    };
    for (const Case& c : cases) {
        c.change();
        bool drawn = draw();
        const ScreenDamage& d = renderer_->getLastDamage();
        EXPECT_EQ(d.full, c.full) << c.what;
        EXPECT_TRUE(near(d.rects, c.rects)) << c.what << ": " << d.rects.size() << " rectangles";
        EXPECT_EQ(drawn, c.full || !c.rects.empty()) << c.what;
        auto& events = null_->getEvents();
        EXPECT_EQ(std::count(events.begin(), events.end(), "present"), drawn ? 1 : 0) << c.what;
        if (!c.full && drawn) {
            EXPECT_EQ(events.front().rfind("scissor ", 0), 0u) << c.what << ": repainted in a scissor";
            EXPECT_EQ(std::count(events.begin(), events.end(), "scissor off"), 1) << c.what;
        }
    }
}

TEST_F(PartialRedrawTest, AClipLimitsTheRepaintOfWhatMovesInsideIt) {
    // A 10 x 10 sprite slides from x 100 to 400 inside a clip whose shape spans x 200..300, y 200..300.
    struct Case {
        bool inverted;
        PixelRect expected;
    };
    for (const Case& c : {Case{false, {198, 243, 104, 14}}, Case{true, {93, 243, 314, 14}}}) {
        scene()->removeAllChildren();
        auto stencil = DrawNode::create();
        stencil->drawSolidRect(Vec2(200, 200), Vec2(300, 300), Color4F::WHITE);
        auto clip = ClippingNode::create(stencil.get());
        clip->setInverted(c.inverted);
        auto moving = Sprite::createWithTexture(texture_.get());
        moving->setScale(5);
        moving->setPosition(100, 250);
        clip->addChild(moving.get());
        scene()->addChild(clip.get());
        draw();
        moving->setPosition(400, 250);
        ASSERT_TRUE(draw()) << c.inverted;
        const ScreenDamage& d = renderer_->getLastDamage();
        ASSERT_FALSE(d.full) << c.inverted;
        ASSERT_EQ(d.rects.size(), 1u) << c.inverted;
        EXPECT_NEAR(d.rects[0].x, c.expected.x, 1) << c.inverted;
        EXPECT_NEAR(d.rects[0].y, c.expected.y, 1) << c.inverted;
        EXPECT_NEAR(d.rects[0].width, c.expected.width, 1) << c.inverted;
        EXPECT_NEAR(d.rects[0].height, c.expected.height, 1) << c.inverted;
        // Moving the shape itself repaints its old and new place, whatever stays still inside.
        stencil->setPosition(50, 0);
        ASSERT_TRUE(draw()) << c.inverted;
        ASSERT_EQ(renderer_->getLastDamage().rects.size(), 1u) << c.inverted;
        EXPECT_NEAR(renderer_->getLastDamage().rects[0].width, 154, 1) << c.inverted;
    }
}

TEST_F(PartialRedrawTest, AWindowThatKeepsItsPictureStartsWithAFullFrameThenShowsOnlyRectangles) {
    renderer_->setWindowPresentsDamage(true);
    EXPECT_TRUE(renderer_->isWindowPresentingDamage());
    ASSERT_TRUE(draw()) << "the window's buffer holds nothing of ours yet";
    EXPECT_FALSE(renderer_->wasLastFramePartial());
    a_->setPosition(130, 100);
    ASSERT_TRUE(draw());
    EXPECT_TRUE(renderer_->wasLastFramePartial());
    EXPECT_EQ(renderer_->getLastDamage().rects.size(), 1u);
    Director::getInstance()->requestRedraw();  // an uncovered window, say
    ASSERT_TRUE(draw());
    EXPECT_FALSE(renderer_->wasLastFramePartial());
    EXPECT_FALSE(draw());
}

TEST_F(PartialRedrawTest, UnchangedFramesAreNeitherDrawnNorCountedAsDrawn) {
    uint64_t drawn = Director::getInstance()->getDrawnFrames();
    RedrawFlag::raise();  // something was touched but nothing visible changed
    EXPECT_TRUE(frame().empty());
    EXPECT_FALSE(renderer_->wasLastFramePresented());
    EXPECT_EQ(Director::getInstance()->getDrawnFrames(), drawn);
}

TEST_F(PartialRedrawTest, ASlowDriftIsShownAPixelAtATimeAndExactlyWhenItStops) {
    // 0.3 units (pixels) a frame: shown on every frame that brings it a whole pixel or more from where the
    // screen shows it.
    std::vector<int> shownAt;
    for (int i = 1; i <= 10; ++i) {
        a_->setPosition(100 + 0.3f * static_cast<float>(i), 100);
        if (draw()) shownAt.push_back(i);
    }
    EXPECT_EQ(shownAt, (std::vector<int>{4, 8}));
    EXPECT_TRUE(renderer_->isSettlePending());
    // At rest 0.6 pixels off what the screen shows: the next frame shows the exact place, then nothing.
    EXPECT_TRUE(draw());
    EXPECT_FALSE(renderer_->getLastDamage().rects.empty());
    EXPECT_FALSE(renderer_->isSettlePending());
    EXPECT_FALSE(draw());
}

TEST_F(PartialRedrawTest, ANewPictureInTheSameTextureRepaintsItsSprites) {
    std::vector<uint8_t> white(4 * 4 * 4, 255);
    texture_->updateSubImage(0, 0, 4, 4, white.data());
    RedrawFlag::raise();
    EXPECT_TRUE(draw());
    EXPECT_TRUE(renderer_->getLastDamage().full) << "the texture differs: its draw steps differ";
}

}  // namespace
}  // namespace zvtest
