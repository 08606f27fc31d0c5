/// Test fixture: the card-table harness drawing on an offscreen GL device of a chosen size instead of
/// the null device, with the shipped worlds and a level 1, and pictures saved to $ZOVAVEZAD_SHOT_DIR
/// (the test's data directory when unset). Skips where no GL ES 3.0 context can be made.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "WorldManager.h"
#include "engine/app/Director.h"
#include "engine/render/OffscreenGLContext.h"
#include "engine/render/Renderer.h"
#include "support/CardTableHarness.h"

namespace zvtest {

class OffscreenShotFixture : public CardTableHarness {
protected:
    /// Sets the harness up, then replaces its null renderer with an offscreen one of width x height.
    void setUpOffscreen(int width, int height) {
        CardTableHarness::SetUp();
        if (HasFatalFailure()) return;
        context_ = engine::OffscreenGLContext::create();
        if (!context_) GTEST_SKIP() << "no OpenGL ES 3.0 context here";
        auto* director = engine::Director::getInstance();
        director->detachRenderer(renderer_.get());
        engine::GLBackendOptions options;
        options.offscreen = true;
        options.offscreenWidth = width;
        options.offscreenHeight = height;
        auto backend = engine::createGLRenderBackend(options);
        ASSERT_TRUE(backend);
        gl_ = std::make_unique<engine::Renderer>(std::move(backend));
        director->setFrameSize(engine::Size(static_cast<float>(width), static_cast<float>(height)));
        director->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FIXED_WIDTH);
        director->attachRenderer(gl_.get());
        WorldManager::getInstance()->parse(shippedWorldsJson({{20, 20, 20, 20}, {20, 20, 20, 20}}));
        writeLevels({{1, tapDeal()}});
    }
    void TearDown() override {
        if (gl_) engine::Director::getInstance()->detachRenderer(gl_.get());
        CardTableHarness::TearDown();
        gl_.reset();
        context_.reset();
    }
    /// Draws a frame and saves it as <dir>/<name>.png; the path.
    std::string shot(const std::string& name) {
        const char* dir = std::getenv("ZOVAVEZAD_SHOT_DIR");
        const std::string path = std::string(dir && *dir ? dir : dataDir().c_str()) + "/" + name + ".png";
        engine::Director::getInstance()->mainLoop(0);
        EXPECT_TRUE(gl_->saveScreenshot(path)) << path;
        return path;
    }

    std::unique_ptr<engine::OffscreenGLContext> context_;
    std::unique_ptr<engine::Renderer> gl_;
};

}  // namespace zvtest
