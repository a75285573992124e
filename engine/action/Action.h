// Actions change a node over time. The action manager owns running actions:
// it starts them on their target when they are added and steps them once per
// frame, beginning with the update after the one in which they were added.
//
// Time is kept in double precision seconds inside every action, and the
// composite actions (sequence, spawn, repeat) hand their children elapsed
// time rather than fractions, so a chain of delays adds up to exactly the
// sum of its parts however long it runs.
#pragma once

#include "engine/base/Ref.h"

namespace eng {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    ~Action() override = default;

    // A fresh, unstarted copy with the same settings.
    virtual Action* clone() const = 0;

    // Binds the action to its target and takes its starting values from it.
    virtual void startWithTarget(Node* target);
    // Unbinds the target; the action can be started again afterwards.
    virtual void stop();
    virtual bool isDone() const;
    // Advances the action by dt seconds of frame time.
    virtual void step(float dt);
    // Shows the action at progress t: 0 at its start, 1 at its end. Easing
    // may pass values outside 0..1.
    virtual void update(float t);

    // The node the action is running on; null when it is not running.
    Node* getTarget() const { return target_; }
    // The node the action was last started on, kept after it stops.
    Node* getOriginalTarget() const { return originalTarget_; }
    bool isRunning() const { return target_ != nullptr; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Action() = default;

    // True when the action has been stopped, or started again, since the run
    // that began on `target` with start number `startCount`. Composites check
    // it after each child: a child's callback may stop or restart its parent.
    bool interrupted(const Node* target, unsigned startCount) const {
        return target_ != target || startCount_ != startCount;
    }

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
    unsigned startCount_ = 0;
};

// An action with a known length in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return static_cast<float>(duration_); }
    double getDurationSeconds() const { return duration_; }

    FiniteTimeAction* clone() const override = 0;

    // Shows the action as it is `elapsed` seconds after its start. The
    // default maps the time to a progress and calls update(); composites
    // override it to pass exact time on to their children.
    virtual void updateElapsed(double elapsed);

protected:
    FiniteTimeAction() = default;
    // Negative, infinite or not-a-number lengths are logged and become 0.
    void setDuration(double seconds);

    double duration_ = 0.0;
};

// An action that runs over its duration. Every step adds its dt, the first
// one included, so an action of d seconds stepped at 1/60 s is done on
// exactly the frame its time runs out. A zero length lands on the first step.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return elapsed_; }

    ActionInterval* clone() const override = 0;

protected:
    ActionInterval() = default;

    double elapsed_ = 0.0;
    bool stepped_ = false;
};

// An action of no length that acts once, on its first step (or when a
// sequence or spawn reaches it).
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void updateElapsed(double elapsed) override;
    bool isDone() const override { return fired_; }

    ActionInstant* clone() const override = 0;

protected:
    ActionInstant() = default;

    bool fired_ = false;
};

}  // namespace eng
