#include "CardTableHUD.h"

#include "GameAuxiliary.h"
#include "engine/scene/Node.h"

CardTableHUD* CardTableHUD::getRunning() {
    return dynamic_cast<CardTableHUD*>(GameAuxiliary::getRunningSceneChild("UILayer"));
}
