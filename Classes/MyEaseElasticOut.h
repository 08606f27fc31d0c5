/// Elastic ease-out whose damping can be chosen.
#pragma once

#include "engine/action/Ease.h"

/// Feeds the inner action 2^(-k t) sin((t - p/4) 2 pi / p) + 1; t = 0 and t = 1 pass through.
class MyEaseElasticOut : public engine::ActionEase {
public:
    /// Period 0.3 and damping 10.
    static engine::RefPtr<MyEaseElasticOut> create(engine::ActionInterval* action);
    static engine::RefPtr<MyEaseElasticOut> create(engine::ActionInterval* action, float period,
                                                   float damping);
    bool init(engine::ActionInterval* action, float period, float damping);
    bool init() { return true; }
    /// This ease has no copy and no reverse.
    engine::RefPtr<engine::Action> clone() const override { return nullptr; }
    engine::RefPtr<engine::Action> reverse() const override { return nullptr; }
    float ease(float t) const override;

private:
    float period_ = 0.3f, damping_ = 10;
};
