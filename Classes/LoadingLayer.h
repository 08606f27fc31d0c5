/// The loading picture; runs the start-up chain and, once it succeeded, moves on to the play scene.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Scene.h"

/// Shown by GameLoadingScene.
class LoadingLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(LoadingLayer)
    /// The picture, then the start-up chain; false when the chain fails. On success the play scene
    /// replaces the running scene 1 s later.
    bool init() override;
    /// The loading screen shows once: leaving, it gives its pictures back to the texture cache.
    void onExit() override;
    /// The two pictures it shows (hosts may decode them early).
    static std::vector<std::string> getPictureFiles();
    const char* getDescription() const override { return "LoadingLayer"; }
};
