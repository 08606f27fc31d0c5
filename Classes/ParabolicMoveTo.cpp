/*
 * Moves a node in a straight line to a 3-D target while a sine curve raises and lowers its z on
 * the way. startWithTarget fixes the line; each update places the node and remembers where, so the
 * next one can add any move made by others in between.
 */
#include "ParabolicMoveTo.h"

#include <cmath>

#include "engine/action/Actions.h"
#include "engine/scene/Node.h"

using namespace engine;

static constexpr float kMinRatio = 1.1920929e-7f;

RefPtr<ParabolicMoveTo> ParabolicMoveTo::create(float duration, float height, float peakRatio,
                                                const Vec3& target) {
    return createRef<ParabolicMoveTo>(duration, height, peakRatio, target);
}

bool ParabolicMoveTo::init(float duration, float height, float peakRatio, const Vec3& target) {
    height_ = height;
    // A ratio of zero would make update divide by zero.
    peakRatio_ = std::fabs(peakRatio) < kMinRatio ? kMinRatio : peakRatio;
    target_ = target;
    return initWithDuration(duration);
}

RefPtr<Action> ParabolicMoveTo::clone() const { return create(duration_, height_, peakRatio_, target_); }

RefPtr<Action> ParabolicMoveTo::reverse() const {
    auto c = create(duration_, height_, peakRatio_, target_);
    return c ? RefPtr<Action>(ReverseTime::create(c.get())) : nullptr;
}

void ParabolicMoveTo::startWithTarget(Node* node) {
    ActionInterval::startWithTarget(node);
    start_ = previous_ = node->getPosition3D();
    delta_ = target_ - start_;
}

void ParabolicMoveTo::update(float t) {
    Node* node = getTarget();
    if (!node) return;
    // With peakRatio 0.2 and height 20, t 0.1 gives u 0.5 and a lift of about 14, t 0.2 the full
    // 20, and t 0.6 about 14 again.
    float u = t <= peakRatio_ ? t / peakRatio_ : (1 - t) / (1 - peakRatio_);
    float lift = height_ * std::sin(kPi / 2 * u);
    start_ += node->getPosition3D() - previous_;
    Vec3 p = start_ + delta_ * t + Vec3(0, 0, lift);
    node->setPosition3D(p);
    previous_ = p;
}

// Puts the node on the target with no lift, even when stopped halfway.
void ParabolicMoveTo::stop() {
    if (Node* node = getTarget()) {
        start_ += node->getPosition3D() - previous_;
        Vec3 p = start_ + delta_;
        node->setPosition3D(p);
        previous_ = p;
    }
    ActionInterval::stop();
}
