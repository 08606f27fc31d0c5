/// Actions: timed changes of a node. Each is one small object with start, update(t) and stop.
#pragma once

#include "engine/core/Ref.h"

namespace engine {

class Node;

/// Base of every action run by the ActionManager.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;
    /// A fresh copy with the same parameters, or null when the action has none.
    virtual RefPtr<Action> clone() const = 0;
    /// The action that undoes this one, or null when it has none.
    virtual RefPtr<Action> reverse() const = 0;
    /// Binds the action to its node and records start values.
    virtual void startWithTarget(Node* target);
    /// Ends the action; the node is released.
    virtual void stop();
    /// Advances by dt seconds of frame time.
    virtual void step(float dt) = 0;
    /// Applies the action at normalised time t (0 start, 1 end).
    virtual void update(float /*t*/) {}
    virtual bool isDone() const { return true; }

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;
};

/// An action with a duration.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }

protected:
    float duration_ = 0;
};

/// An action that runs over its duration, frame by frame.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float d);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getElapsed() const { return elapsed_; }

protected:
    float elapsed_ = 0;
};

/// An action that happens at once.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

protected:
    bool done_ = false;
};

}  // namespace engine
