/*
 * Looks the card table up by name in the running scene.
 */
#include "CardTable.h"

#include "GameAuxiliary.h"
#include "engine/scene/Node.h"

CardTable* CardTable::getRunning() {
    return dynamic_cast<CardTable*>(GameAuxiliary::getRunningSceneChild("CardsLayer"));
}
