/*
 * Reshapes the normalised time of an interval action before passing it on. An ActionEase takes its
 * duration from the inner action, starts and stops it along with itself, and feeds it the curve's
 * value on each update. Cloning or reversing builds a new wrapper around a cloned or reversed
 * inner action, and gives null when that result is not an interval action.
 */
#include "engine/action/Ease.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine {

namespace easing {
float sineIn(float t) { return 1 - std::cos(t * kPi / 2); }
float sineOut(float t) { return std::sin(t * kPi / 2); }
float sineInOut(float t) { return -0.5f * (std::cos(kPi * t) - 1); }
float easeIn(float t, float rate) { return std::pow(t, rate); }
float easeOut(float t, float rate) { return std::pow(t, 1 / rate); }
float easeInOut(float t, float rate) {
    // Doubled time splits the curve at its middle, where both halves give 0.5. With rate 2, t =
    // 0.25 gives 0.125 and t = 0.75 gives 0.875.
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate);
    return 1.0f - 0.5f * std::pow(2 - t, rate);
}
float elasticOut(float t, float period) {
    // The formula alone would end slightly off 1, at about 1.0005 for period 0.3.
    if (t == 0 || t == 1) return t;
    // A quarter period of shift starts the sine at -1, so the curve rises from 0. With period 0.3
    // it peaks near 1.35 around t = 0.15.
    float s = period / 4;
    return std::pow(2.f, -10 * t) * std::sin((t - s) * kPi * 2 / period) + 1;
}
float backOut(float t) {
    const float overshoot = 1.70158f;
    // Measured back from the end, so the product vanishes at t = 1 and leaves exactly 1. Halfway
    // the value is already about 1.09.
    t -= 1;
    return t * t * ((overshoot + 1) * t + overshoot) + 1;
}
float backIn(float t) {
    const float overshoot = 1.70158f;
    // Dips below 0 first, to about -0.09 at t = 0.5, so the inner action must cope with negative
    // time.
    return t * t * ((overshoot + 1) * t - overshoot);
}
float quadOut(float t) { return -t * (t - 2); }
}  // namespace easing

bool ActionEase::initWithAction(ActionInterval* inner) {
    if (!inner) {
        ENGINE_ASSERT_LOG("ActionEase::create", "null action");
        return false;
    }
    inner_ = inner;
    return initWithDuration(inner->getDuration());
}
void ActionEase::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // update reaches the inner action directly, so it needs its target before the first update.
    inner_->startWithTarget(t);
}
void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}
void ActionEase::update(float t) { inner_->update(ease(t)); }

template <class E>
static RefPtr<Action> cloneInner(const ActionInterval* inner) {
    // clone returns a plain Action, while the wrapper's create needs an ActionInterval.
    auto c = dynamic_pointer_cast<ActionInterval>(inner->clone());
    return c ? RefPtr<Action>(E::create(c.get())) : nullptr;
}
template <class E>
static RefPtr<Action> reverseInner(const ActionInterval* inner) {
    auto r = dynamic_pointer_cast<ActionInterval>(inner->reverse());
    return r ? RefPtr<Action>(E::create(r.get())) : nullptr;
}

// Reverse names the class that wraps the reversed inner action. The sine and back curves swap in
// and out, because playing one backwards yields the other: sineOut(t) = 1 - sineIn(1 - t).
#define ENGINE_DEFINE_EASE(Name, Reverse, Curve)                                         \
    RefPtr<Name> Name::create(ActionInterval* inner) { return createRef<Name>(inner); }  \
    RefPtr<Action> Name::clone() const { return cloneInner<Name>(inner_.get()); }        \
    RefPtr<Action> Name::reverse() const { return reverseInner<Reverse>(inner_.get()); } \
    float Name::ease(float t) const { return Curve(t); }

ENGINE_DEFINE_EASE(EaseSineIn, EaseSineOut, easing::sineIn)
ENGINE_DEFINE_EASE(EaseSineOut, EaseSineIn, easing::sineOut)
ENGINE_DEFINE_EASE(EaseSineInOut, EaseSineInOut, easing::sineInOut)
ENGINE_DEFINE_EASE(EaseBackOut, EaseBackIn, easing::backOut)
ENGINE_DEFINE_EASE(EaseBackIn, EaseBackOut, easing::backIn)
ENGINE_DEFINE_EASE(EaseQuadraticActionOut, EaseQuadraticActionOut, easing::quadOut)
#undef ENGINE_DEFINE_EASE

RefPtr<EaseIn> EaseIn::create(ActionInterval* inner, float rate) { return createRef<EaseIn>(inner, rate); }
// Written out rather than using cloneInner, which has no way to pass the rate.
RefPtr<Action> EaseIn::clone() const {
    auto c = dynamic_pointer_cast<ActionInterval>(inner_->clone());
    return c ? RefPtr<Action>(create(c.get(), rate_)) : nullptr;
}
RefPtr<Action> EaseIn::reverse() const {
    auto r = dynamic_pointer_cast<ActionInterval>(inner_->reverse());
    return r ? RefPtr<Action>(EaseOut::create(r.get(), 1 / rate_)) : nullptr;
}
RefPtr<EaseOut> EaseOut::create(ActionInterval* inner, float rate) { return createRef<EaseOut>(inner, rate); }
RefPtr<Action> EaseOut::clone() const {
    auto c = dynamic_pointer_cast<ActionInterval>(inner_->clone());
    return c ? RefPtr<Action>(create(c.get(), rate_)) : nullptr;
}
RefPtr<Action> EaseOut::reverse() const {
    auto r = dynamic_pointer_cast<ActionInterval>(inner_->reverse());
    return r ? RefPtr<Action>(EaseIn::create(r.get(), 1 / rate_)) : nullptr;
}
RefPtr<EaseInOut> EaseInOut::create(ActionInterval* inner, float rate) {
    return createRef<EaseInOut>(inner, rate);
}
RefPtr<Action> EaseInOut::clone() const {
    auto c = dynamic_pointer_cast<ActionInterval>(inner_->clone());
    return c ? RefPtr<Action>(create(c.get(), rate_)) : nullptr;
}
// The curve is symmetric about its middle, so the same rate also fits the motion played backwards.
RefPtr<Action> EaseInOut::reverse() const {
    auto r = dynamic_pointer_cast<ActionInterval>(inner_->reverse());
    return r ? RefPtr<Action>(create(r.get(), rate_)) : nullptr;
}
RefPtr<EaseElasticOut> EaseElasticOut::create(ActionInterval* inner, float period) {
    return createRef<EaseElasticOut>(inner, period);
}
RefPtr<Action> EaseElasticOut::clone() const {
    auto c = dynamic_pointer_cast<ActionInterval>(inner_->clone());
    return c ? RefPtr<Action>(create(c.get(), period_)) : nullptr;
}
// Keeps the ease-out curve, so the reversed motion also shoots past its own end and settles there.
RefPtr<Action> EaseElasticOut::reverse() const {
    auto r = dynamic_pointer_cast<ActionInterval>(inner_->reverse());
    return r ? RefPtr<Action>(create(r.get(), period_)) : nullptr;
}

}  // namespace engine
