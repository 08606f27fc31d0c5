/// Easing curves as plain functions, and the ease actions that wrap an interval action with one.
#pragma once

#include <functional>

#include "engine/action/Action.h"

namespace engine {

namespace easing {
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float easeIn(float t, float rate);
float easeOut(float t, float rate);
float easeInOut(float t, float rate);
/// Elastic overshoot settling at 1; t = 0 and t = 1 pass through.
float elasticOut(float t, float period);
float backOut(float t);
float backIn(float t);
float quadOut(float t);
}  // namespace easing

/// Runs an inner interval action through a curve of the normalised time.
class ActionEase : public ActionInterval {
public:
    bool initWithAction(ActionInterval* inner);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_.get(); }
    /// The curve applied to the time; a subclass defines it.
    virtual float ease(float t) const = 0;

protected:
    RefPtr<ActionInterval> inner_;
};

#define ENGINE_DECLARE_EASE(Name)                                          \
    class Name : public ActionEase {                                       \
    public:                                                                \
        static RefPtr<Name> create(ActionInterval* inner);                 \
        bool init(ActionInterval* inner) { return initWithAction(inner); } \
        RefPtr<Action> clone() const override;                             \
        RefPtr<Action> reverse() const override;                           \
        float ease(float t) const override;                                \
    };

ENGINE_DECLARE_EASE(EaseSineIn)
ENGINE_DECLARE_EASE(EaseSineOut)
ENGINE_DECLARE_EASE(EaseSineInOut)
ENGINE_DECLARE_EASE(EaseBackOut)
ENGINE_DECLARE_EASE(EaseBackIn)
ENGINE_DECLARE_EASE(EaseQuadraticActionOut)
#undef ENGINE_DECLARE_EASE

/// Ease with a rate: t^rate (in), t^(1/rate) (out), or both halves.
class EaseRateAction : public ActionEase {
public:
    bool init(ActionInterval* inner, float rate) {
        rate_ = rate;
        return initWithAction(inner);
    }
    float getRate() const { return rate_; }

protected:
    float rate_ = 2;
};

class EaseIn : public EaseRateAction {
public:
    static RefPtr<EaseIn> create(ActionInterval* inner, float rate);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    float ease(float t) const override { return easing::easeIn(t, rate_); }
};

class EaseOut : public EaseRateAction {
public:
    static RefPtr<EaseOut> create(ActionInterval* inner, float rate);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    float ease(float t) const override { return easing::easeOut(t, rate_); }
};

class EaseInOut : public EaseRateAction {
public:
    static RefPtr<EaseInOut> create(ActionInterval* inner, float rate);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    float ease(float t) const override { return easing::easeInOut(t, rate_); }
};

/// Elastic ease-out with a period (0.3 by default).
class EaseElasticOut : public ActionEase {
public:
    static RefPtr<EaseElasticOut> create(ActionInterval* inner, float period = 0.3f);
    bool init(ActionInterval* inner, float period) {
        period_ = period;
        return initWithAction(inner);
    }
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    float ease(float t) const override { return easing::elasticOut(t, period_); }

protected:
    float period_ = 0.3f;
};

}  // namespace engine
