/*
 * Turns a progress value t, from 0 at the start to 1 at the end, into changes on a target node.
 * init() stores the configured values, startWithTarget() records the node's state at that moment,
 * and update() sets values worked out afresh from that record, so startWithTarget() has to run
 * first and rounding errors don't add up over frames. Sequence, Spawn and Repeat turn their own t
 * back into time and hand their children a share of it, stopping each child as it finishes.
 * RepeatForever passes frame time on through step() instead.
 */
#include "engine/action/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace engine {

// ---- MoveTo / MoveBy ----
RefPtr<MoveTo> MoveTo::create(float d, const Vec2& p) { return createRef<MoveTo>(d, p); }
bool MoveTo::init(float d, const Vec2& p) {
    end_ = p;
    return initWithDuration(d);
}
RefPtr<Action> MoveTo::clone() const { return create(duration_, end_); }
// The offset is worked out here and not in init(), since the node may have moved in between. From
// (10, 0) to (30, 0) delta_ is (20, 0), and update(0.5) sets (20, 0).
void MoveTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = t->getPosition();
    delta_ = end_ - start_;
}
void MoveTo::update(float t) {
    if (target_) target_->setPosition(start_ + delta_ * t);
}

RefPtr<MoveBy> MoveBy::create(float d, const Vec2& delta) { return createRef<MoveBy>(d, delta); }
bool MoveBy::init(float d, const Vec2& delta) {
    delta_ = delta;
    return initWithDuration(d);
}
RefPtr<Action> MoveBy::clone() const { return create(duration_, delta_); }
RefPtr<Action> MoveBy::reverse() const { return create(duration_, -delta_); }
void MoveBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = t->getPosition();
}
// The position is set from start_, not added to the current one, so other moves of the node during
// the run are overwritten.
void MoveBy::update(float t) {
    if (target_) target_->setPosition(start_ + delta_ * t);
}

// ---- ScaleTo / ScaleBy ----
RefPtr<ScaleTo> ScaleTo::create(float d, float sx, float sy) { return createRef<ScaleTo>(d, sx, sy); }
bool ScaleTo::init(float d, float sx, float sy) {
    endX_ = sx;
    endY_ = sy;
    return initWithDuration(d);
}
RefPtr<Action> ScaleTo::clone() const { return create(duration_, endX_, endY_); }
void ScaleTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    startX_ = t->getScaleX();
    startY_ = t->getScaleY();
}
void ScaleTo::update(float t) {
    if (target_) target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

RefPtr<ScaleBy> ScaleBy::create(float d, float sx, float sy) {
    auto a = createRef<ScaleBy>();
    if (!a) return nullptr;
    // The init() without arguments in ScaleBy hides the inherited one, so the call must name
    // ScaleTo. The factors it stores as end scales are replaced in startWithTarget().
    a->ScaleTo::init(d, sx, sy);
    a->byX_ = sx;
    a->byY_ = sy;
    return a;
}
RefPtr<Action> ScaleBy::clone() const { return create(duration_, byX_, byY_); }
RefPtr<Action> ScaleBy::reverse() const {
    // A factor of 0 has no inverse; otherwise 2 and 4 become 0.5 and 0.25.
    if (byX_ == 0 || byY_ == 0) return nullptr;
    return create(duration_, 1 / byX_, 1 / byY_);
}
// The base call must come first, as it reads the start scale the products need. A node at scale 2
// with factor 3 ends at 6, and ScaleTo::update() does the blending.
void ScaleBy::startWithTarget(Node* t) {
    ScaleTo::startWithTarget(t);
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

// ---- FadeTo / FadeIn / FadeOut ----
RefPtr<FadeTo> FadeTo::create(float d, uint8_t o) { return createRef<FadeTo>(d, o); }
bool FadeTo::init(float d, uint8_t o) {
    to_ = o;
    return initWithDuration(d);
}
RefPtr<Action> FadeTo::clone() const { return create(duration_, to_); }
void FadeTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    from_ = t->getOpacity();
}
void FadeTo::update(float t) {
    if (!target_) return;
    // Clamped while still a float, since converting a float beyond the range of uint8_t is
    // undefined and a t outside 0 to 1 could lead there. The fraction is cut off: from 0 to 255 at
    // t = 0.5 gives 127.5, stored as 127.
    float v = from_ + (static_cast<float>(to_) - from_) * t;
    target_->setOpacity(static_cast<uint8_t>(clampf(v, 0, 255)));
}
RefPtr<FadeIn> FadeIn::create(float d) {
    auto a = createRef<FadeIn>();
    if (a) a->FadeTo::init(d, 255);
    return a;
}
RefPtr<Action> FadeIn::clone() const { return create(duration_); }
// The reverse fades to 0, not to the opacity the node had before this action.
RefPtr<Action> FadeIn::reverse() const { return FadeOut::create(duration_); }
RefPtr<FadeOut> FadeOut::create(float d) {
    auto a = createRef<FadeOut>();
    if (a) a->FadeTo::init(d, 0);
    return a;
}
RefPtr<Action> FadeOut::clone() const { return create(duration_); }
RefPtr<Action> FadeOut::reverse() const { return FadeIn::create(duration_); }

// ---- TintTo ----
RefPtr<TintTo> TintTo::create(float d, uint8_t r, uint8_t g, uint8_t b) {
    return createRef<TintTo>(d, Color3B(r, g, b));
}
bool TintTo::init(float d, const Color3B& c) {
    to_ = c;
    return initWithDuration(d);
}
RefPtr<Action> TintTo::clone() const { return create(duration_, to_); }
void TintTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    from_ = t->getColor();
}
void TintTo::update(float t) {
    if (!target_) return;
    // Blends one channel; a falling one gets a negative step, so from 200 to 100 at t = 0.25 gives
    // 175.
    auto mix = [t](uint8_t a, uint8_t b) {
        return static_cast<uint8_t>(clampf(a + (static_cast<float>(b) - a) * t, 0, 255));
    };
    target_->setColor(Color3B(mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)));
}

// ---- RotateTo / RotateBy ----
RefPtr<RotateTo> RotateTo::create(float d, float deg) {
    return createRef<RotateTo>(d, Vec3(0, 0, deg), false);
}
RefPtr<RotateTo> RotateTo::create(float d, const Vec3& deg) { return createRef<RotateTo>(d, deg, true); }
bool RotateTo::init(float d, const Vec3& deg, bool is3D) {
    to_ = deg;
    is3D_ = is3D;
    return initWithDuration(d);
}
RefPtr<Action> RotateTo::clone() const { return createRef<RotateTo>(duration_, to_, is3D_); }
// Turns the shorter way round, as a player expects of "rotate to".
static float shortestDelta(float from, float to) {
    // fmod drops whole turns, so a node wound up to 730 counts as 10. From 350 to 10 the plain
    // difference is -340, which becomes 20; a difference of exactly 180 is left alone.
    float f = std::fmod(from, 360.f);
    float d = to - f;
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}
void RotateTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    from_ = t->getRotation3D();
    if (is3D_) {
        delta_ =
            Vec3(shortestDelta(from_.x, to_.x), shortestDelta(from_.y, to_.y), shortestDelta(from_.z, to_.z));
    } else {
        delta_ = Vec3(0, 0, shortestDelta(from_.z, to_.z));
    }
    // Whole turns must go from the start angle too, since delta_ was measured from the reduced
    // angle. A node at 730 going to 20 starts at 10 with a delta of 10; starting at 730 it would
    // end at 740.
    from_ = Vec3(std::fmod(from_.x, 360.f), std::fmod(from_.y, 360.f), std::fmod(from_.z, 360.f));
}
void RotateTo::update(float t) {
    if (!target_) return;
    if (is3D_)
        target_->setRotation3D(from_ + delta_ * t);
    else
        target_->setRotation(from_.z + delta_.z * t);
}

RefPtr<RotateBy> RotateBy::create(float d, float deg) {
    return createRef<RotateBy>(d, Vec3(0, 0, deg), false);
}
RefPtr<RotateBy> RotateBy::create(float d, const Vec3& deg) { return createRef<RotateBy>(d, deg, true); }
bool RotateBy::init(float d, const Vec3& deg, bool is3D) {
    by_ = deg;
    is3D_ = is3D;
    return initWithDuration(d);
}
RefPtr<Action> RotateBy::clone() const { return createRef<RotateBy>(duration_, by_, is3D_); }
RefPtr<Action> RotateBy::reverse() const { return createRef<RotateBy>(duration_, by_ * -1.f, is3D_); }
// Takes the start angles as they are and looks for no shorter way, so a turn by 720 really goes
// round twice.
void RotateBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    from_ = t->getRotation3D();
}
void RotateBy::update(float t) {
    if (!target_) return;
    if (is3D_)
        target_->setRotation3D(from_ + by_ * t);
    else
        target_->setRotation(from_.z + by_.z * t);
}

// ---- Bezier ----
static float bezierAt(float a, float b, float c, float d, float t) {
    // The four weights add up to 1. At t = 0.5 they are 1/8, 3/8, 3/8 and 1/8, so points 0, 0, 100
    // and 100 give 37.5 + 12.5 = 50.
    float u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}
RefPtr<BezierBy> BezierBy::create(float d, const BezierConfig& c) { return createRef<BezierBy>(d, c); }
bool BezierBy::init(float d, const BezierConfig& c) {
    config_ = c;
    return initWithDuration(d);
}
RefPtr<Action> BezierBy::clone() const { return create(duration_, config_); }
// The same curve seen from its end: the control points swap places and are taken relative to
// endPosition. With x values 10, 20 and 30 the result is 20 - 30 = -10, 10 - 30 = -20 and -30.
RefPtr<Action> BezierBy::reverse() const {
    BezierConfig r{config_.controlPoint2 - config_.endPosition, config_.controlPoint1 - config_.endPosition,
                   -config_.endPosition};
    return create(duration_, r);
}
void BezierBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = t->getPosition();
}
void BezierBy::update(float t) {
    if (!target_) return;
    float x = bezierAt(0, config_.controlPoint1.x, config_.controlPoint2.x, config_.endPosition.x, t);
    float y = bezierAt(0, config_.controlPoint1.y, config_.controlPoint2.y, config_.endPosition.y, t);
    target_->setPosition(start_ + Vec2(x, y));
}
RefPtr<BezierTo> BezierTo::create(float d, const BezierConfig& c) {
    auto a = createRef<BezierTo>();
    if (!a) return nullptr;
    a->initWithDuration(d);
    a->toConfig_ = c;
    return a;
}
RefPtr<Action> BezierTo::clone() const { return create(duration_, toConfig_); }
// The base call records start_, so it has to come before the subtractions. config_ is rebuilt from
// the absolute points at every start, so a repeated run may begin elsewhere and still end at the
// same place.
void BezierTo::startWithTarget(Node* t) {
    BezierBy::startWithTarget(t);
    config_.controlPoint1 = toConfig_.controlPoint1 - start_;
    config_.controlPoint2 = toConfig_.controlPoint2 - start_;
    config_.endPosition = toConfig_.endPosition - start_;
}

// ---- instants ----
RefPtr<DelayTime> DelayTime::create(float d) {
    auto a = createRef<DelayTime>();
    if (a) a->initWithDuration(d);
    return a;
}
RefPtr<CallFunc> CallFunc::create(std::function<void()> fn) { return createRef<CallFunc>(std::move(fn)); }
bool CallFunc::init(std::function<void()> fn) {
    fn_ = std::move(fn);
    return true;
}
// t is ignored and every call of update() runs the function, so running it once depends on the
// caller.
void CallFunc::update(float) {
    if (fn_) {
        auto fn = fn_;  // the call may stop this action
        fn();
    }
}
RefPtr<CallFuncN> CallFuncN::create(std::function<void(Node*)> fn) {
    return createRef<CallFuncN>(std::move(fn));
}
bool CallFuncN::init(std::function<void(Node*)> fn) {
    fn_ = std::move(fn);
    return true;
}
void CallFuncN::update(float) {
    if (fn_ && target_) {
        auto fn = fn_;
        fn(target_);
    }
}
RefPtr<Show> Show::create() { return createRef<Show>(); }
RefPtr<Action> Show::reverse() const { return Hide::create(); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}
RefPtr<Hide> Hide::create() { return createRef<Hide>(); }
RefPtr<Action> Hide::reverse() const { return Show::create(); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}
RefPtr<Place> Place::create(const Vec2& p) { return createRef<Place>(p); }
void Place::update(float) {
    if (target_) target_->setPosition(pos_);
}
RefPtr<RemoveSelf> RemoveSelf::create(bool cleanup) { return createRef<RemoveSelf>(cleanup); }
// Nothing is read after the call, as removing the node may release this action.
void RemoveSelf::update(float) {
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

// ---- Sequence ----
RefPtr<Sequence> Sequence::create(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    return createRef<Sequence>(actions);
}
bool Sequence::init(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    float total = 0;
    // Each start is the sum of the durations before it: lengths 1, 2 and 0 give starts 0, 1 and 3
    // and a total of 3. A skipped null adds to neither vector, so their indices keep matching.
    for (auto& a : actions) {
        if (!a) {
            ENGINE_ASSERT_LOG("Sequence::create", "null action");
            continue;
        }
        starts_.push_back(total);
        actions_.push_back(a);
        total += a->getDuration();
    }
    return initWithDuration(total);
}
RefPtr<Action> Sequence::clone() const {
    std::vector<RefPtr<FiniteTimeAction>> c;
    for (auto& a : actions_) {
        auto cl = dynamic_pointer_cast<FiniteTimeAction>(a->clone());
        if (!cl) return nullptr;
        c.push_back(cl);
    }
    return create(c);
}
RefPtr<Action> Sequence::reverse() const {
    std::vector<RefPtr<FiniteTimeAction>> r;
    // Both the order and each child are reversed. A child with no reverse, such as MoveTo, makes
    // the whole result null.
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        auto rv = dynamic_pointer_cast<FiniteTimeAction>((*it)->reverse());
        if (!rv) return nullptr;
        r.push_back(rv);
    }
    return create(r);
}
// Children aren't started here but one by one in update(), so each reads the node as the one
// before left it.
void Sequence::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    current_ = 0;
    currentStarted_ = false;
}
// Children before current_ were stopped in update() and later ones never started, so at most one
// needs stopping.
void Sequence::stop() {
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}
// Several children may finish in one long frame. With lengths 1 and 2, t = 0.5 gives a time of
// 1.5: the first gets update(1) and stop(), the second starts and gets (1.5 - 1) / 2 = 0.25.
void Sequence::update(float t) {
    float now = t * duration_;
    RefPtr<Sequence> keep(this);  // a child may stop or remove the node running us
    while (current_ < actions_.size() && target_) {
        auto& a = actions_[current_];
        if (!currentStarted_) {
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        float d = a->getDuration();
        float end = starts_[current_] + d;
        bool last = current_ + 1 == actions_.size();
        // The last child is finished only at t = 1, so a time rounded up to its end can't finish
        // it early. The update(1) brings a child to its end value even when a frame jumps past it.
        if (now >= end && (!last || t >= 1.f)) {
            a->update(1.f);
            a->stop();
            currentStarted_ = false;
            ++current_;
            continue;
        }
        a->update(d > 0 ? (now - starts_[current_]) / d : 1.f);
        break;
    }
}

// ---- Spawn ----
RefPtr<Spawn> Spawn::create(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    return createRef<Spawn>(actions);
}
bool Spawn::init(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    float total = 0;
    for (auto& a : actions) {
        if (!a) {
            ENGINE_ASSERT_LOG("Spawn::create", "null action");
            continue;
        }
        actions_.push_back(a);
        total = std::max(total, a->getDuration());
    }
    return initWithDuration(total);
}
RefPtr<Action> Spawn::clone() const {
    std::vector<RefPtr<FiniteTimeAction>> c;
    for (auto& a : actions_) {
        auto cl = dynamic_pointer_cast<FiniteTimeAction>(a->clone());
        if (!cl) return nullptr;
        c.push_back(cl);
    }
    return create(c);
}
RefPtr<Action> Spawn::reverse() const {
    std::vector<RefPtr<FiniteTimeAction>> r;
    for (auto& a : actions_) {
        auto rv = dynamic_pointer_cast<FiniteTimeAction>(a->reverse());
        if (!rv) return nullptr;
        r.push_back(rv);
    }
    return create(r);
}
// All children record the node's state at the same moment. Two MoveBy children therefore don't add
// up: each sets a position from the same start, and the later in the list wins while both run.
void Spawn::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    finished_.assign(actions_.size(), false);
    for (auto& a : actions_) a->startWithTarget(t);
}
// Needs the flags that startWithTarget() sizes, so it has to come after a start.
void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i]) actions_[i]->stop();
    ActionInterval::stop();
}
// With lengths 1 and 2, t = 0.75 gives a time of 1.5, so the first child gets update(1) and stop()
// and the second gets 0.75. A child of no length finishes at the first update.
void Spawn::update(float t) {
    RefPtr<Spawn> keep(this);
    float now = t * duration_;
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) continue;
        float d = actions_[i]->getDuration();
        if (d <= 0 || now >= d) {
            actions_[i]->update(1.f);
            actions_[i]->stop();
            finished_[i] = true;
        } else {
            actions_[i]->update(now / d);
        }
    }
}

// ---- Repeat ----
RefPtr<Repeat> Repeat::create(FiniteTimeAction* a, unsigned times) { return createRef<Repeat>(a, times); }
bool Repeat::init(FiniteTimeAction* a, unsigned times) {
    if (!a) {
        ENGINE_ASSERT_LOG("Repeat::create", "null action");
        return false;
    }
    inner_ = a;
    // A count of 0 is raised to 1. An inner length of 0.5 and 3 times give a duration of 1.5.
    times_ = std::max(1u, times);
    return initWithDuration(a->getDuration() * times_);
}
RefPtr<Action> Repeat::clone() const {
    auto c = dynamic_pointer_cast<FiniteTimeAction>(inner_->clone());
    return c ? create(c.get(), times_) : nullptr;
}
RefPtr<Action> Repeat::reverse() const {
    auto r = dynamic_pointer_cast<FiniteTimeAction>(inner_->reverse());
    return r ? create(r.get(), times_) : nullptr;
}
void Repeat::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    done_ = 0;
    inner_->startWithTarget(t);
    innerRunning_ = true;
}
void Repeat::stop() {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}
// With an inner length of 0.5 and 3 times, t = 0.8 gives a time of 1.2: two passes are finished
// and the third gets (1.2 - 1.0) / 0.5 = 0.4. An inner action of no length runs its passes in one
// call.
void Repeat::update(float t) {
    RefPtr<Repeat> keep(this);
    float d = inner_->getDuration();
    float now = t * duration_;
    // Finish every whole repetition passed since the last frame.
    while (done_ < times_ && target_ && (d <= 0 || now >= (done_ + 1) * d)) {
        if (!innerRunning_) {
            // A fresh start for each pass makes relative actions add up: three passes of a MoveBy
            // by 10 move the node by 30.
            inner_->startWithTarget(target_);
            innerRunning_ = true;
        }
        inner_->update(1.f);
        inner_->stop();
        innerRunning_ = false;
        ++done_;
        if (d <= 0) continue;
    }
    if (done_ < times_ && target_) {
        if (!innerRunning_) {
            inner_->startWithTarget(target_);
            innerRunning_ = true;
        }
        // d is above 0 here: with no length, the loop above ends only when the passes are done or
        // the target is gone.
        inner_->update((now - done_ * d) / d);
    }
}
bool Repeat::isDone() const { return done_ >= times_; }

// ---- RepeatForever ----
RefPtr<RepeatForever> RepeatForever::create(ActionInterval* a) { return createRef<RepeatForever>(a); }
bool RepeatForever::init(ActionInterval* a) {
    if (!a) {
        ENGINE_ASSERT_LOG("RepeatForever::create", "null action");
        return false;
    }
    inner_ = a;
    return initWithDuration(a->getDuration());
}
RefPtr<Action> RepeatForever::clone() const {
    auto c = dynamic_pointer_cast<ActionInterval>(inner_->clone());
    return c ? create(c.get()) : nullptr;
}
RefPtr<Action> RepeatForever::reverse() const {
    auto r = dynamic_pointer_cast<ActionInterval>(inner_->reverse());
    return r ? create(r.get()) : nullptr;
}
void RepeatForever::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    inner_->startWithTarget(t);
}
void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}
// Time left over at the end of a pass carries into the next, so the rhythm doesn't drift. With a
// length of 1 and 1.3 elapsed, the new pass is stepped by 0.3 in the same frame.
void RepeatForever::step(float dt) {
    RefPtr<RepeatForever> keep(this);
    inner_->step(dt);
    // An inner action of no duration would spin forever in one frame; it restarts once a frame.
    int guard = 0;
    while (inner_->isDone() && target_ && guard++ < 1000) {
        // Read before the restart, while the inner action still holds the elapsed time of the
        // finished pass.
        float over = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target_);
        if (inner_->getDuration() <= 0) break;
        inner_->step(std::max(0.f, over));
    }
}

// ---- ReverseTime ----
RefPtr<ReverseTime> ReverseTime::create(FiniteTimeAction* a) { return createRef<ReverseTime>(a); }
bool ReverseTime::init(FiniteTimeAction* a) {
    if (!a) {
        ENGINE_ASSERT_LOG("ReverseTime::create", "null action");
        return false;
    }
    inner_ = a;
    return initWithDuration(a->getDuration());
}
RefPtr<Action> ReverseTime::clone() const {
    auto c = dynamic_pointer_cast<FiniteTimeAction>(inner_->clone());
    return c ? create(c.get()) : nullptr;
}
// Backwards twice is forwards, so a plain copy of the inner action does.
RefPtr<Action> ReverseTime::reverse() const { return inner_->clone(); }
void ReverseTime::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    inner_->startWithTarget(t);
}
void ReverseTime::stop() {
    inner_->stop();
    ActionInterval::stop();
}
// At t = 0.25 the inner action is shown at 0.75. An inner MoveBy by 100 puts the node 100 away at
// t = 0 and brings it back to where it started.
void ReverseTime::update(float t) { inner_->update(1 - t); }

}  // namespace engine
