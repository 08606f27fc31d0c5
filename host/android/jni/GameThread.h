/// Hands work from the host's Java threads to the game's main thread. Work that arrives before the game
/// started waits for its first frame (a bounded number of items); work that arrives after it ended is
/// dropped. Both are logged.
#pragma once

#include <functional>

namespace android_host {

/// Process-wide; post may be called from any thread.
class GameThread {
public:
    /// Where the game is in its life.
    enum class State { NOT_STARTED, RUNNING, ENDED };
    /// At most this many items wait for the game to start; later ones are dropped.
    static constexpr size_t MAX_WAITING = 256;

    /// Runs `work` on the game's main thread at its next frame; `what` names it in the log.
    static void post(const char* what, std::function<void()> work);
    /// The game runs: waiting work goes to the main-thread queue.
    static void start();
    /// The game ended: from now on work is dropped.
    static void end();
    static State getState();
};

}  // namespace android_host
