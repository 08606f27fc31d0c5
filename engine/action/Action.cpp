/*
 * Turns frame time into action progress: step() adds up seconds and passes a fraction to update(),
 * and isDone() reports the end. startWithTarget() must come first, since it binds the node and
 * restarts the progress.
 */
#include "engine/action/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() { target_ = nullptr; }

bool ActionInterval::initWithDuration(float d) {
    duration_ = std::max(0.f, d);
    elapsed_ = 0;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

// Frame clocks accumulate rounding; an action within this fraction of its end is at its end.
static constexpr float kEndSlack = 1e-4f;

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    float t = duration_ > 0 ? elapsed_ / duration_ : 1.f;
    // With duration 2, an elapsed 1.9999 gives 0.99995 and is raised to 1, so update() receives
    // the exact end value.
    if (t >= 1.f - kEndSlack) t = 1.f;
    update(std::max(0.f, t));
}

bool ActionInterval::isDone() const { return duration_ <= 0 || elapsed_ >= duration_ * (1.f - kEndSlack); }

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    update(1);
    done_ = true;
}

}  // namespace engine
