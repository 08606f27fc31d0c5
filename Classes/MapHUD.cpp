/*
 * Finds the running scene's HUD layer, or null if another type.
 */
#include "MapHUD.h"

#include "GameAuxiliary.h"
#include "engine/scene/Node.h"

MapHUD* MapHUD::getRunning() { return dynamic_cast<MapHUD*>(GameAuxiliary::getRunningSceneChild("UILayer")); }
