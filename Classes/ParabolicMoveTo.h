/// A card flight that lifts the card towards the viewer on the way and keeps outside moves made during it.
#pragma once

#include "engine/action/Action.h"
#include "engine/core/Math.h"

/// Moves to a 3-D target while rising by height H, peaking at the given ratio of the time.
class ParabolicMoveTo : public engine::ActionInterval {
public:
    static engine::RefPtr<ParabolicMoveTo> create(float duration, float height, float peakRatio,
                                                  const engine::Vec3& target);
    bool init(float duration, float height, float peakRatio, const engine::Vec3& target);
    bool init() { return true; }
    engine::RefPtr<engine::Action> clone() const override;
    engine::RefPtr<engine::Action> reverse() const override;
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    float height_ = 0, peakRatio_ = 1;
    engine::Vec3 target_{}, start_{}, previous_{}, delta_{};
};
