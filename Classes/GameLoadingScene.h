/// The first scene of the process: the loading picture while the start-up chain runs.
#pragma once

#include "engine/scene/Scene.h"

/// Holds one LoadingLayer (none when the start-up chain failed, and the game stays here).
class GameLoadingScene : public engine::Scene {
public:
    ENGINE_CREATE_FUNC(GameLoadingScene)
    bool init() override;
    const char* getDescription() const override { return "GameLoadingScene"; }
};
