/// The engine's built-in actions: moves, scales, fades, tints, rotations, beziers and composition.
#pragma once

#include <functional>
#include <vector>

#include "engine/action/Action.h"
#include "engine/core/Math.h"

namespace engine {

/// Moves the node to a position (x, y; z kept).
class MoveTo : public ActionInterval {
public:
    static RefPtr<MoveTo> create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    RefPtr<Action> clone() const override;
    // The end alone doesn't tell where the node came from, so there is no reverse. Sequence, Spawn
    // and Repeat return null from their own reverse() when a child does this.
    RefPtr<Action> reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // end_ is fixed by init(); start_ and delta_ are set anew at each start and mean nothing
    // before it.
    Vec2 end_, start_, delta_;
};

/// Moves the node by an offset.
class MoveBy : public ActionInterval {
public:
    static RefPtr<MoveBy> create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // Here delta_ is the configured value and stays fixed; only start_ depends on the run.
    Vec2 delta_, start_;
};

/// Scales the node to a scale.
class ScaleTo : public ActionInterval {
public:
    static RefPtr<ScaleTo> create(float duration, float s) { return create(duration, s, s); }
    static RefPtr<ScaleTo> create(float duration, float sx, float sy);
    bool init(float duration, float sx, float sy);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float endX_ = 1, endY_ = 1, startX_ = 1, startY_ = 1;
};

/// Multiplies the node's scale by a factor.
class ScaleBy : public ScaleTo {
public:
    bool init() { return true; }
    static RefPtr<ScaleBy> create(float duration, float s) { return create(duration, s, s); }
    static RefPtr<ScaleBy> create(float duration, float sx, float sy);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    // The factors as given. They are kept beside endX_ and endY_ because those become start scale
    // times factor once the action starts, while clone() and reverse() need the plain factors.
    float byX_ = 1, byY_ = 1;
};

/// Fades the node's opacity to a value.
class FadeTo : public ActionInterval {
public:
    static RefPtr<FadeTo> create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t to_ = 255, from_ = 255;
};

/// Fades to fully opaque.
class FadeIn : public FadeTo {
public:
    // Takes no arguments and hides FadeTo::init(); create() therefore names the base version to
    // set duration and opacity.
    bool init() { return true; }
    static RefPtr<FadeIn> create(float duration);
    RefPtr<Action> clone() const override;
    // Defined out of line because it needs FadeOut, which is declared further down.
    RefPtr<Action> reverse() const override;
};

/// Fades to fully transparent.
class FadeOut : public FadeTo {
public:
    bool init() { return true; }
    static RefPtr<FadeOut> create(float duration);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
};

/// Tints the node's colour to a value.
class TintTo : public ActionInterval {
public:
    static RefPtr<TintTo> create(float duration, uint8_t r, uint8_t g, uint8_t b);
    static RefPtr<TintTo> create(float duration, const Color3B& c) { return create(duration, c.r, c.g, c.b); }
    bool init(float duration, const Color3B& c);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Color3B to_, from_;
};

/// Rotates to angles in degrees: z alone (clockwise) or all three axes.
class RotateTo : public ActionInterval {
public:
    static RefPtr<RotateTo> create(float duration, float degrees);
    // Also turns x and y, so a 0 there is an angle to reach and doesn't leave the axis alone.
    static RefPtr<RotateTo> create(float duration, const Vec3& degrees);
    bool init(float duration, const Vec3& degrees, bool is3D);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // to_ stays as given. from_ holds the start angles without whole turns and delta_ the way to
    // go, so their sum may differ from to_ by a full turn: 350 going to 10 ends at 370.
    Vec3 to_, from_, delta_;
    // Set by the create() overload used. When false, only the z parts are passed to the node.
    bool is3D_ = false;
};

/// Rotates by angles in degrees: z alone (clockwise) or all three axes.
class RotateBy : public ActionInterval {
public:
    static RefPtr<RotateBy> create(float duration, float degrees);
    static RefPtr<RotateBy> create(float duration, const Vec3& degrees);
    bool init(float duration, const Vec3& degrees, bool is3D);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // by_ is never reduced to one turn, so amounts above 360 keep their extra turns.
    Vec3 by_, from_;
    bool is3D_ = false;
};

/// Cubic bezier control points relative to the start (By) or absolute (To).
struct BezierConfig {
    // The curve's first point isn't stored: it is the node's position at the start.
    Vec2 controlPoint1, controlPoint2, endPosition;
};

/// Moves along a cubic bezier curve given relative to the start.
class BezierBy : public ActionInterval {
public:
    static RefPtr<BezierBy> create(float duration, const BezierConfig& c);
    bool init(float duration, const BezierConfig& c);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierConfig config_;
    Vec2 start_;
};

/// Moves along a cubic bezier curve given in the parent's space.
class BezierTo : public BezierBy {
public:
    bool init() { return true; }
    static RefPtr<BezierTo> create(float duration, const BezierConfig& c);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

protected:
    // The points as given, in absolute form. clone() copies these and not config_, whose values
    // depend on where the last run began.
    BezierConfig toConfig_;
};

/// Waits.
class DelayTime : public ActionInterval {
public:
    // The duration comes from create(). The class has no update() of its own, as waiting changes
    // nothing on the node.
    bool init() { return true; }
    static RefPtr<DelayTime> create(float duration);
    RefPtr<Action> clone() const override { return create(duration_); }
    RefPtr<Action> reverse() const override { return create(duration_); }
};

/// Calls a function once.
class CallFunc : public ActionInstant {
public:
    static RefPtr<CallFunc> create(std::function<void()> fn);
    bool init(std::function<void()> fn);
    // Copies the function with what it captured by value; captured pointers and references still
    // lead to the same objects.
    RefPtr<Action> clone() const override { return create(fn_); }
    // The reverse runs the same function once more and doesn't undo it.
    RefPtr<Action> reverse() const override { return create(fn_); }
    void update(float t) override;

protected:
    std::function<void()> fn_;
};

/// Calls a function with the node once.
class CallFuncN : public ActionInstant {
public:
    static RefPtr<CallFuncN> create(std::function<void(Node*)> fn);
    bool init(std::function<void(Node*)> fn);
    RefPtr<Action> clone() const override { return create(fn_); }
    RefPtr<Action> reverse() const override { return create(fn_); }
    void update(float t) override;

protected:
    std::function<void(Node*)> fn_;
};

/// Makes the node visible.
class Show : public ActionInstant {
public:
    static RefPtr<Show> create();
    bool init() { return true; }
    RefPtr<Action> clone() const override { return create(); }
    // Defined out of line, since Hide is declared only below.
    RefPtr<Action> reverse() const override;
    void update(float t) override;
};

/// Hides the node.
class Hide : public ActionInstant {
public:
    static RefPtr<Hide> create();
    bool init() { return true; }
    RefPtr<Action> clone() const override { return create(); }
    RefPtr<Action> reverse() const override;
    void update(float t) override;
};

/// Places the node at a position.
class Place : public ActionInstant {
public:
    static RefPtr<Place> create(const Vec2& p);
    bool init(const Vec2& p) {
        pos_ = p;
        return true;
    }
    RefPtr<Action> clone() const override { return create(pos_); }
    // Goes to the same position, as the one before isn't recorded.
    RefPtr<Action> reverse() const override { return create(pos_); }
    void update(float t) override;

private:
    Vec2 pos_;
};

/// Removes the node from its parent (with cleanup by default).
class RemoveSelf : public ActionInstant {
public:
    static RefPtr<RemoveSelf> create(bool cleanup = true);
    bool init(bool cleanup) {
        cleanup_ = cleanup;
        return true;
    }
    RefPtr<Action> clone() const override { return create(cleanup_); }
    // A removed node isn't put back: the reverse is another removal, so a reversed Sequence that
    // ended with this one begins by removing the node.
    RefPtr<Action> reverse() const override { return create(cleanup_); }
    void update(float t) override;

private:
    bool cleanup_ = true;
};

/// Runs actions one after the other.
class Sequence : public ActionInterval {
public:
    static RefPtr<Sequence> create(const std::vector<RefPtr<FiniteTimeAction>>& actions);
    template <class... A>
    static RefPtr<Sequence> create(A... actions) {
        // A vector argument picks the overload above, as a plain function is preferred to a
        // template that matches equally well, so this doesn't call itself.
        return create(std::vector<RefPtr<FiniteTimeAction>>{RefPtr<FiniteTimeAction>(actions)...});
    }
    bool init(const std::vector<RefPtr<FiniteTimeAction>>& actions);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    // starts_[i] is the time at which actions_[i] begins, counted from the start of the sequence,
    // so both vectors must have the same length.
    std::vector<float> starts_;
    // Index of the child whose turn it is; equal to actions_.size() once they have all finished.
    size_t current_ = 0;
    // True between the current child's startWithTarget() and its stop(), so that stop() doesn't
    // reach a child that isn't running.
    bool currentStarted_ = false;
};

/// Runs actions at the same time; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static RefPtr<Spawn> create(const std::vector<RefPtr<FiniteTimeAction>>& actions);
    template <class... A>
    static RefPtr<Spawn> create(A... actions) {
        return create(std::vector<RefPtr<FiniteTimeAction>>{RefPtr<FiniteTimeAction>(actions)...});
    }
    bool init(const std::vector<RefPtr<FiniteTimeAction>>& actions);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    // One flag for each child, cleared at each start; a set flag means the child was already
    // stopped and gets no more updates.
    std::vector<bool> finished_;
};

/// Runs an action a number of times.
class Repeat : public ActionInterval {
public:
    static RefPtr<Repeat> create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // Goes by the number of finished passes and not by elapsed time.
    bool isDone() const override;

protected:
    // Held by reference and not copied, so the same object shouldn't run elsewhere at the same
    // time: each start overwrites its recorded start values.
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1, done_ = 0;
    // False between passes and after stop(), so that the inner action isn't stopped twice for one
    // start.
    bool innerRunning_ = false;
};

/// Runs an interval action again and again without end.
class RepeatForever : public ActionInterval {
public:
    static RefPtr<RepeatForever> create(ActionInterval* action);
    bool init(ActionInterval* action);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    // The looping is done here and not in update(), so this action has to be stepped directly to
    // loop. Sequence, Spawn and Repeat drive their children through update().
    void step(float dt) override;
    // There is no last pass, so something else has to stop this action.
    bool isDone() const override { return false; }
    // The pointer is borrowed; this action keeps its own reference.
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    RefPtr<ActionInterval> inner_;
};

/// Runs an action backwards in time.
class ReverseTime : public ActionInterval {
public:
    static RefPtr<ReverseTime> create(FiniteTimeAction* action);
    bool init(FiniteTimeAction* action);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    // Started and stopped together with this action; only its progress runs the other way.
    RefPtr<FiniteTimeAction> inner_;
};

}  // namespace engine
