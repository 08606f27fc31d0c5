/// The clock of lives regrowth while the game runs: an invisible node of the play scene that runs the
/// regeneration step at its creation and every half second while lives are not full.
#pragma once

#include "engine/scene/Node.h"

/// Lives clock; lives as long as the play scene.
class EnergySystemTimerNode : public engine::Node {
public:
    /// Key of the half-second timer.
    static constexpr const char* TIMER_KEY = "EnergySystemTimerNode::calTimeWhenPlaying";

    ENGINE_CREATE_FUNC(EnergySystemTimerNode)
    bool init() override;
    ~EnergySystemTimerNode() override;

    /// Stops the timer, and starts it again while lives are not full.
    void onEnergyCountChanged();
    /// One regeneration step.
    void calTimeWhenPlaying(float dt);
    /// True while the half-second timer runs.
    bool isTicking() const { return isScheduled(TIMER_KEY); }
};
