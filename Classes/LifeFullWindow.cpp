#include "LifeFullWindow.h"

#include "EnergySystemManager.h"

using namespace engine;

bool LifeFullWindow::init() {
    if (!initLifeWindow({.panelHeight = 430,
                         .titleKey = "tip_energy_full",
                         .titleTop = 400,
                         .seedY = 255,
                         .hudEvent = EnergySystemManager::EVENT_MAPUIHUDUP_SHOWSEEDANDGOLD}))
        return false;
    continueButton_ =
        addButton("button_continue", POSITIVE_COLOR, 336, 90, [this] { continueButtonCallback(); });
    return continueButton_ != nullptr;
}
