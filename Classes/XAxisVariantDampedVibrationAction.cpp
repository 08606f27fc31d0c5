/*
 * Shakes a node along x around a base position, with a swing that shrinks to zero by the end.
 * Starting records the base; each update first folds moves made by others into it, then places the
 * node at base plus offset. Stopping removes the offset, so an interrupted shake leaves no
 * displacement.
 */
#include "XAxisVariantDampedVibrationAction.h"

#include <cmath>

#include "engine/action/Actions.h"
#include "engine/scene/Node.h"

using namespace engine;

RefPtr<XAxisVariantDampedVibrationAction> XAxisVariantDampedVibrationAction::create(float duration,
                                                                                    float amplitude,
                                                                                    float frequency) {
    return createRef<XAxisVariantDampedVibrationAction>(duration, amplitude, frequency);
}

bool XAxisVariantDampedVibrationAction::init(float duration, float amplitude, float frequency) {
    // The negated test also refuses NaN, which `frequency <= 0` would let through.
    if (!(frequency > 0)) return false;
    amplitude_ = amplitude;
    frequency_ = frequency;
    return initWithDuration(duration);
}

RefPtr<Action> XAxisVariantDampedVibrationAction::clone() const {
    return create(duration_, amplitude_, frequency_);
}

RefPtr<Action> XAxisVariantDampedVibrationAction::reverse() const {
    auto c = create(duration_, amplitude_, frequency_);
    return c ? RefPtr<Action>(ReverseTime::create(c.get())) : nullptr;
}

void XAxisVariantDampedVibrationAction::startWithTarget(Node* node) {
    ActionInterval::startWithTarget(node);
    base_ = previous_ = node->getPosition();
}

void XAxisVariantDampedVibrationAction::update(float t) {
    Node* node = getTarget();
    if (!node) return;
    base_ += node->getPosition() - previous_;
    // With frequency 1 at t = 0.25 the sine is 1 and the cosine about 0.92, so the offset is 0.92
    // of the amplitude; at t = 1 the cosine is 0, whatever the frequency.
    Vec2 p(base_.x + std::sin(frequency_ * 2 * kPi * t) * amplitude_ * std::cos(t * kPi / 2), base_.y);
    node->setPosition(p);
    previous_ = p;
}

void XAxisVariantDampedVibrationAction::stop() {
    if (Node* node = getTarget()) {
        base_ += node->getPosition() - previous_;
        node->setPosition(base_);
        previous_ = base_;
    }
    ActionInterval::stop();
}
