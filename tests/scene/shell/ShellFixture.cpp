/*
 * Gives the headless Director a null renderer that draws after each visit, and takes it away after
 * the test.
 */
#include "ShellFixture.h"

#include "GameConfigManager.h"
#include "engine/app/Director.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"

namespace shelltest {

void ShellTest::SetUp() {
    HeadlessTest::SetUp();
    renderer_ = engine::Renderer::createNull();
    auto* d = engine::Director::getInstance();
    d->setRenderer(renderer_.get());
    d->setAfterVisitHook([this] { renderer_->render(); });
    GameConfigManager::getInstance()->initialize();
}

void ShellTest::TearDown() {
    auto* d = engine::Director::getInstance();
    HeadlessTest::TearDown();
    // Hook and Director hold plain pointers to the renderer, so both are cleared before reset()
    // destroys it.
    d->setAfterVisitHook(nullptr);
    d->setRenderer(nullptr);
    renderer_.reset();
}

engine::NullRenderBackend* ShellTest::backend() const {
    return static_cast<engine::NullRenderBackend*>(renderer_->getBackend());
}

}  // namespace shelltest
