/// A decaying sideways shake: the card says it cannot go anywhere.
#pragma once

#include "engine/action/Action.h"
#include "engine/core/Math.h"

/// Makes F full swings of amplitude A that fade to nothing, keeping outside moves made during it.
class XAxisVariantDampedVibrationAction : public engine::ActionInterval {
public:
    /// Fails (null) when the frequency is not positive.
    static engine::RefPtr<XAxisVariantDampedVibrationAction> create(float duration, float amplitude,
                                                                    float frequency);
    bool init(float duration, float amplitude, float frequency);
    bool init() { return true; }
    engine::RefPtr<engine::Action> clone() const override;
    engine::RefPtr<engine::Action> reverse() const override;
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    float amplitude_ = 0, frequency_ = 1;
    engine::Vec2 base_, previous_;
};
