/*
 * Keeps the run state of actions: the bound target, the time elapsed and whether the action has
 * acted. Steps turn frame time into elapsed time, updateElapsed turns that into progress, and
 * update receives it.
 */
#include "engine/action/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"

namespace eng {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
    // Lets interrupted() notice a restart even on the same target.
    ++startCount_;
}

void Action::stop() { target_ = nullptr; }

bool Action::isDone() const { return true; }

void Action::step(float /*dt*/) {}

void Action::update(float /*t*/) {}

void FiniteTimeAction::updateElapsed(double elapsed) {
    if (duration_ <= 0.0) {
        update(1.0f);
        return;
    }
    // With a duration of 2, elapsed 0.5 gives 0.25 and 2.1 is held at 1.
    const double t = std::clamp(elapsed / duration_, 0.0, 1.0);
    update(static_cast<float>(t));
}

void FiniteTimeAction::setDuration(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0) {
        logMessage(LogLevel::Warn, "action", "duration %g is not usable, using 0", seconds);
        seconds = 0.0;
    }
    duration_ = seconds;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0;
    stepped_ = false;
}

void ActionInterval::step(float dt) {
    // A negative or broken frame time would run the action backwards.
    if (std::isfinite(dt) && dt > 0.0f) elapsed_ += dt;
    stepped_ = true;
    updateElapsed(elapsed_);
}

// Without stepped_, a zero-length action would be done before its first update.
bool ActionInterval::isDone() const { return stepped_ && elapsed_ >= duration_; }

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    fired_ = false;
}

void ActionInstant::step(float /*dt*/) { updateElapsed(0.0); }

void ActionInstant::updateElapsed(double /*elapsed*/) {
    if (fired_) return;
    // Set before update, so a nested call can't fire twice and a restart from inside update keeps
    // its cleared flag.
    fired_ = true;
    update(1.0f);
}

}  // namespace eng
