/*
 * Casts the running scene's "MapLayer" child to this interface; a child of another type gives
 * null.
 */
#include "MapScreen.h"

#include "GameAuxiliary.h"
#include "engine/scene/Node.h"

MapScreen* MapScreen::getRunning() {
    return dynamic_cast<MapScreen*>(GameAuxiliary::getRunningSceneChild("MapLayer"));
}
