/*
 * Sends one interface action along two independent routes, the server message queue and the
 * analytics events.
 */
#include "BIActionModel.h"

#include <string>

#include "GameAuxiliary.h"
#include "InAppEventManager.h"

void BIActionModel::sendActionBI(int id, int act, NetworkManager::Priority priority) {
    RidazoredIvu::UiAction action;
    action.Id = static_cast<uint32_t>(id);
    // Read once, so both reports carry the same time.
    action.Time = GameAuxiliary::getTimeInMilliseconds();
    action.Act = static_cast<uint32_t>(act);
    NetworkManager* queue = NetworkManager::getInstance();
    // The queue raises the priority of the first message ids itself.
    if (queue && queue->isReady()) queue->postMessage<RidazoredIvu::BIUiAct>(action, priority);
    InAppEventManager::sendInAppEvent(
        "BIUiAct",
        {{"Time", std::to_string(action.Time)}, {"Id", std::to_string(id)}, {"Act", std::to_string(act)}});
}
