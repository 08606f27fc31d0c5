/// Small questions and helpers shared across the game: the millisecond clock, card-move timing,
/// layer look-ups in the running scene, directory creation.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Ref.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace GameAuxiliary {

/// Milliseconds since the Unix epoch (the engine's wall clock).
int64_t getTimeInMilliseconds();
/// Seconds a card takes to fly a distance: distance / 1280 * 0.618, clamped to 0.1 .. 0.618; 0 when not positive.
float getCardMoveDuration(float distance);
/// The shape of the design area the game is laid out on: its height over its width (the frame's own
/// shape, or 3:4 on a frame held across).
float getScreenRatio();
/// getScreenRatio() * 85.5 - 54, design units.
float getHUDBottomHeight();
/// Sizes a bottom bar (the map's or the game's) to the window's width and the HUD bottom height and lays
/// the table's backdrop strip behind it, reusing `background` when the bar has one already; the picture,
/// or null (logged under `barName`) when unreadable.
engine::RefPtr<engine::Sprite> layoutHUDBottomBackground(engine::Node* bar, engine::Sprite* background,
                                                         const char* barName);
/// Runs `layout` whenever the screen changes shape (the window is resized, the surface changes), for as
/// long as `node` is in the running scene; what a node lays out for the screen it lays out again there.
void onLayoutChanged(engine::Node* node, std::function<void()> layout);
/// Scales a full-screen picture (centred on the design area) up just enough to cover the whole visible
/// plane, so a screen wider than the design area shows no band beside it.
void coverVisibleArea(engine::Node* picture);
/// The running scene's child of that name, or null.
engine::Node* getRunningSceneChild(const std::string& name);
/// True when the map layer exists and its map is closed.
bool isInGame();
/// The level shown by the in-game HUD, 0 when any piece is missing.
unsigned getCurrentLevel();
/// The in-game HUD's current score, 0 when any piece is missing.
unsigned getCurrentLevelScore();
/// Opens the no-connection window over the running scene.
void openNoConnectionWindow();
/// Stops the in-game timer and the next automatic hint while a window covers the game.
void onWindowOpenWhileInGame();
/// Schedules the automatic hint again when a window over the game closes.
void onWindowCloseWhileInGame();
/// Creates a directory with mode 0777 under a zero umask; true when it exists afterwards.
bool createDirectory(const std::string& path);

}  // namespace GameAuxiliary
