// Fixture of the shell's scene tests: the headless engine with the null renderer, the game's
// settings initialised in the test's own data directory.
#pragma once

#include <memory>

#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "support/HeadlessApp.h"

namespace shelltest {

class ShellTest : public zvtest::HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;
    /// The null device of the renderer (records what each frame would draw).
    engine::NullRenderBackend* backend() const;
    std::unique_ptr<engine::Renderer> renderer_;
};

}  // namespace shelltest
