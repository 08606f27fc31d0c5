/// Runs the game's one-time start-up chain; every step must succeed or start-up stops there.
#pragma once

#include "engine/core/Ref.h"

/// Process-wide, made on first use and never released.
class GlobalManager : public engine::Ref {
public:
    static GlobalManager* getInstance();
    /// The start-up chain, in its fixed order; false (and the game stays on the loading scene) when a
    /// step fails.
    bool initialize();
    /// True once the chain has completed.
    bool isInitialized() const { return initialized_; }

private:
    GlobalManager() = default;
    bool initialized_ = false;
};
