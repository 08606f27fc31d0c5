/*
 * Builds one share record and offers it to two receivers: the network queue gets it only while
 * ready, the analytics call runs regardless, and both carry the same millisecond timestamp, so the
 * entries can be matched.
 */
#include "ShareBIManager.h"

#include <string>

#include "GameAuxiliary.h"
#include "InAppEventManager.h"
#include "NetworkManager.h"

void ShareBIManager::sendBIRequest(int from, int type) {
    RidazoredIvu::ShareLog log;
    log.Time = GameAuxiliary::getTimeInMilliseconds();
    log.Type = static_cast<uint32_t>(type);
    log.From = static_cast<uint32_t>(from);
    NetworkManager* queue = NetworkManager::getInstance();
    if (queue && queue->isReady())
        queue->postMessage<RidazoredIvu::BIShare>(log, NetworkManager::PRIORITY_NORMAL);
    InAppEventManager::sendInAppEvent(
        "BIShare",
        {{"Time", std::to_string(log.Time)}, {"From", std::to_string(from)}, {"Type", std::to_string(type)}});
}
