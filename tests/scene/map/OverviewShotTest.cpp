// The desert overview and the oasis window as a player sees them, drawn on an offscreen GL device in the
// play scene: the panel opened by its tab over a map of five deserts reached, then the window after a
// desert's last level. The pictures go to $ZOVAVEZAD_SHOT_DIR when it is set.
#include <gtest/gtest.h>

#include <cstdlib>

#include "DesertChangeOasisWindow.h"
#include "LevelManager.h"
#include "OverviewLayer.h"
#include "QuestionWindow.h"
#include "UILayer.h"
#include "WorldManager.h"
#include "engine/app/Director.h"
#include "engine/render/OffscreenGLContext.h"
#include "engine/render/Renderer.h"
#include "support/CardTableHarness.h"

namespace {

class OverviewShotTest : public zvtest::CardTableHarness {
protected:
    void SetUp() override {
        CardTableHarness::SetUp();
        if (HasFatalFailure()) return;
        context_ = engine::OffscreenGLContext::create();
        if (!context_) GTEST_SKIP() << "no OpenGL ES 3.0 context here";
        auto* director = engine::Director::getInstance();
        director->detachRenderer(renderer_.get());
        engine::GLBackendOptions options;
        options.offscreen = true;
        options.offscreenWidth = 720;
        options.offscreenHeight = 1280;
        gl_ = std::make_unique<engine::Renderer>(engine::createGLRenderBackend(options));
        director->setFrameSize(engine::Size(720, 1280));
        director->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FIXED_WIDTH);
        director->attachRenderer(gl_.get());
        WorldManager::getInstance()->parse(zvtest::shippedWorldsJson({{20, 20, 20, 20}, {20, 20, 20, 20}}));
        writeLevels({{1, tapDeal()}});
    }
    void TearDown() override {
        if (gl_) engine::Director::getInstance()->detachRenderer(gl_.get());
        CardTableHarness::TearDown();
        gl_.reset();
        context_.reset();
    }
    void shot(const std::string& what) {
        const char* dir = std::getenv("ZOVAVEZAD_SHOT_DIR");
        const std::string path = std::string(dir && *dir ? dir : dataDir().c_str()) + "/" + what + ".png";
        engine::Director::getInstance()->mainLoop(0);
        EXPECT_TRUE(gl_->saveScreenshot(path)) << path;
    }
    std::unique_ptr<engine::OffscreenGLContext> context_;
    std::unique_ptr<engine::Renderer> gl_;
};

TEST_F(OverviewShotTest, TheOpenOverviewAndTheOasisWindow) {
    // Deserts 1 and 3 saved, desert 2 half won, desert 4 won to its last level, desert 5 open.
    auto* levels = LevelManager::getInstance();
    for (int level = 1; level <= 99; ++level)
        if (level <= 25 || (level > 50 && level <= 75) || (level > 75 && level < 100) || level % 2 == 0)
            levels->setLevelResult(LevelResult{level, 90, 100, level % 3 + 1, true});
    levels->setPlayedMaxLevel(99);
    buildPlayScene();
    advance(3.0f);
    auto* hud = static_cast<UILayer*>(scene()->getChildByName("UILayer"));
    ASSERT_TRUE(hud);
    OverviewLayer* overview = hud->getMapUIRight()->getOverview();
    tapCentre(overview->getTab());
    advance(1.0f);
    ASSERT_EQ(overview->getPanelState(), OverviewLayer::PANEL_OPEN);
    EXPECT_EQ(overview->getTable()->getRows().size(), 5u);
    shot("overview_open");
    tapCentre(overview->getTab());
    advance(1.0f);

    levels->setLevelResult(LevelResult{100, 90, 100, 3, true});
    ASSERT_TRUE(InGameWindows::addToRunningScene(DesertChangeOasisWindow::create(100, true)));
    advance(1.0f);
    shot("oasis_window");
}

}  // namespace
