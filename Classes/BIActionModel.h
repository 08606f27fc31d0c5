/// Reports one user-interface action ("BIUiAct") to the game server and to analytics.
#pragma once

#include "NetworkManager.h"

/// Static sender; main thread only.
class BIActionModel {
public:
    /// Posts "BIUiAct" (id, now, act) when the queue is ready, then sends the analytics event.
    static void sendActionBI(int id, int act, NetworkManager::Priority priority);
};
