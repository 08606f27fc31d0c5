/// Test fixture: the engine headless with the simulated clock, a fresh scene, injected touches and keys,
/// a temporary writable directory, and a JSON dump of the scene tree.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace zvtest {

/// A fresh temporary directory, removed when the object dies.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

/// Base fixture: resets the Director, runs an empty scene of 720 x 1280, points the writable
/// directory at a temporary folder and the resource root at the repository.
class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Steps frames of 1/60 s until `seconds` of simulated time have passed.
    void advance(float seconds);
    /// One frame.
    void step() { advance(1.f / 60); }
    void touchDown(const engine::Vec2& p, int id = 0);
    void touchMove(const engine::Vec2& p, int id = 0);
    void touchUp(const engine::Vec2& p, int id = 0);
    /// Down and up at one point.
    void tap(const engine::Vec2& p);
    /// Down at a, moves in frames over `seconds`, up at b.
    void drag(const engine::Vec2& a, const engine::Vec2& b, float seconds = 0.2f);
    /// Press and release of a key code (6 is the back key).
    void key(int keyCode);
    engine::Scene* scene() const;
    const std::string& dataDir() const { return dataDir_->path(); }

    std::unique_ptr<TempDir> dataDir_;
};

}  // namespace zvtest
