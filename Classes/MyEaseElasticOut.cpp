/*
 * Shapes an inner action's time with a damped sine that overshoots the target and settles near it.
 */
#include "MyEaseElasticOut.h"

#include <cmath>

#include "engine/core/Math.h"

using namespace engine;

RefPtr<MyEaseElasticOut> MyEaseElasticOut::create(ActionInterval* action) { return create(action, 0.3f, 10); }

RefPtr<MyEaseElasticOut> MyEaseElasticOut::create(ActionInterval* action, float period, float damping) {
    return createRef<MyEaseElasticOut>(action, period, damping);
}

bool MyEaseElasticOut::init(ActionInterval* action, float period, float damping) {
    period_ = period;
    damping_ = damping;
    return initWithAction(action);
}

float MyEaseElasticOut::ease(float t) const {
    // With the defaults the formula gives about 1.0005 at t = 1, so the ends are returned exactly.
    if (t == 0 || t == 1) return t;
    return std::pow(2.f, -damping_ * t) * std::sin((t - period_ / 4) * 2 * kPi / period_) + 1;
}
