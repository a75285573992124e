// Actions made of actions: one after another, all at once, and repeated.
// They retain their children and run them on their own target.
//
// Children get elapsed time, not fractions, and left-over time flows from a
// finished child into the next one within the same step, so timings add up
// exactly: Sequence(DelayTime 1, CallFunc) stepped at 1/60 s calls on the
// 60th step, and a repeated sequence keeps its period over any number of runs.
// Under easing that goes backwards in time (back and elastic), children that
// have finished stay finished; only the running child follows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/action/Action.h"

namespace eng {

class Sequence : public ActionInterval {
public:
    // The list ends at the first null; a sequence of nothing is a zero delay.
    static Sequence* create(FiniteTimeAction* first, ...);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

    Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateElapsed(double elapsed) override;

private:
    explicit Sequence(const std::vector<FiniteTimeAction*>& actions);

    std::vector<FiniteTimeAction*> actions_;
    std::vector<double> boundaries_;  // start of each child, then the end
    size_t current_ = 0;
    bool currentStarted_ = false;
};

// Runs its children side by side; it lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(FiniteTimeAction* first, ...);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;

    Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateElapsed(double elapsed) override;

private:
    explicit Spawn(const std::vector<FiniteTimeAction*>& actions);

    std::vector<FiniteTimeAction*> actions_;
    std::vector<bool> finished_;
};

// Runs its child `times` times back to back. Any unsigned count works; at
// 4294967295 runs of a second it never ends in practice and never overflows.
// A child of no length runs at most kZeroLengthRunsPerStep times a step.
class Repeat : public ActionInterval {
public:
    static constexpr unsigned kZeroLengthRunsPerStep = 1000;

    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;

    Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override;
    void update(float t) override;
    void updateElapsed(double elapsed) override;
    uint64_t getCompletedRuns() const { return completed_; }

private:
    Repeat(FiniteTimeAction* action, unsigned times);

    FiniteTimeAction* inner_;
    unsigned times_;
    uint64_t completed_ = 0;
};

// Runs its child again and again, never done. A child of no length runs once
// a step.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;

    RepeatForever* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_; }
    uint64_t getCompletedRuns() const { return completed_; }

private:
    explicit RepeatForever(ActionInterval* action);

    ActionInterval* inner_;
    double elapsed_ = 0.0;
    uint64_t completed_ = 0;
};

}  // namespace eng
