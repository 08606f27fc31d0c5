/// The one play scene: every layer of the game stacked bottom to top. It replaces the loading scene
/// and stays for the rest of the process.
#pragma once

#include "engine/scene/Scene.h"

/// Children in draw order: table background "BGLayer", card table "CardsLayer", map "MapLayer",
/// HUD "UILayer", the lives timer, the back-key monitor.
class GamePlayScene : public engine::Scene {
public:
    ENGINE_CREATE_FUNC(GamePlayScene)
    /// Builds the six children; false when one of them cannot be made.
    bool init() override;
    /// Starts the level asked for on the command line (desktop "--level N"), once.
    void onEnter() override;
    /// Every sound stops when the scene leaves.
    void onExit() override;
    const char* getDescription() const override { return "GamePlayScene"; }
};
