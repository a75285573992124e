#include "engine/action/ActionComposite.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>

#include "engine/action/ActionInterval.h"
#include "engine/platform/Log.h"

namespace eng {

namespace {

std::vector<FiniteTimeAction*> collectUntilNull(FiniteTimeAction* first, va_list args) {
    std::vector<FiniteTimeAction*> actions;
    for (FiniteTimeAction* a = first; a != nullptr; a = va_arg(args, FiniteTimeAction*)) actions.push_back(a);
    return actions;
}

std::vector<FiniteTimeAction*> withoutNulls(const std::vector<FiniteTimeAction*>& actions, const char* what) {
    std::vector<FiniteTimeAction*> kept;
    for (FiniteTimeAction* a : actions) {
        if (a) {
            kept.push_back(a);
        } else {
            logMessage(LogLevel::Warn, "action", "%s: skipping a null action", what);
        }
    }
    return kept;
}

std::vector<FiniteTimeAction*> cloneAll(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions.size());
    for (const FiniteTimeAction* a : actions) copies.push_back(a->clone());
    return copies;
}

template <typename T>
T* orZeroDelay(T* action, const char* what) {
    if (action) return action;
    logMessage(LogLevel::Warn, "action", "%s of a null action: repeating a zero delay instead", what);
    return DelayTime::create(0.0f);
}

}  // namespace

// ---- Sequence ----

Sequence* Sequence::create(FiniteTimeAction* first, ...) {
    va_list args;
    va_start(args, first);
    const std::vector<FiniteTimeAction*> actions = collectUntilNull(first, args);
    va_end(args);
    return create(actions);
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence(withoutNulls(actions, "Sequence"));
    s->autorelease();
    return s;
}

Sequence::Sequence(const std::vector<FiniteTimeAction*>& actions) : actions_(actions) {
    // Boundaries are running sums, so the last one is the duration bit for
    // bit and the final step always finishes the last child.
    double t = 0.0;
    boundaries_.push_back(t);
    for (FiniteTimeAction* a : actions_) {
        a->retain();
        t += a->getDurationSeconds();
        boundaries_.push_back(t);
    }
    setDuration(t);
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : actions_) a->release();
}

Sequence* Sequence::clone() const { return create(cloneAll(actions_)); }

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    if (currentStarted_ && current_ < actions_.size() && actions_[current_]->isRunning()) {
        actions_[current_]->stop();
    }
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) { updateElapsed(static_cast<double>(t) * duration_); }

void Sequence::updateElapsed(double elapsed) {
    Node* const target = target_;
    const unsigned run = startCount_;
    if (!target) return;
    while (current_ < actions_.size()) {
        FiniteTimeAction* child = actions_[current_];
        if (!currentStarted_) {
            if (elapsed < boundaries_[current_]) return;
            child->startWithTarget(target);
            currentStarted_ = true;
        }
        const double start = boundaries_[current_];
        const double end = boundaries_[current_ + 1];
        if (elapsed < end) {
            child->updateElapsed(std::max(0.0, elapsed - start));
            return;
        }
        child->updateElapsed(child->getDurationSeconds());
        if (interrupted(target, run)) return;
        child->stop();
        ++current_;
        currentStarted_ = false;
    }
}

// ---- Spawn ----

Spawn* Spawn::create(FiniteTimeAction* first, ...) {
    va_list args;
    va_start(args, first);
    const std::vector<FiniteTimeAction*> actions = collectUntilNull(first, args);
    va_end(args);
    return create(actions);
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Spawn(withoutNulls(actions, "Spawn"));
    s->autorelease();
    return s;
}

Spawn::Spawn(const std::vector<FiniteTimeAction*>& actions) : actions_(actions), finished_(actions.size()) {
    double longest = 0.0;
    for (FiniteTimeAction* a : actions_) {
        a->retain();
        longest = std::max(longest, a->getDurationSeconds());
    }
    setDuration(longest);
}

Spawn::~Spawn() {
    for (FiniteTimeAction* a : actions_) a->release();
}

Spawn* Spawn::clone() const { return create(cloneAll(actions_)); }

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(finished_.begin(), finished_.end(), false);
    for (FiniteTimeAction* a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!finished_[i] && actions_[i]->isRunning()) actions_[i]->stop();
    }
    ActionInterval::stop();
}

void Spawn::update(float t) { updateElapsed(static_cast<double>(t) * duration_); }

void Spawn::updateElapsed(double elapsed) {
    Node* const target = target_;
    const unsigned run = startCount_;
    if (!target) return;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* child = actions_[i];
        const double length = child->getDurationSeconds();
        if (elapsed < length) {
            child->updateElapsed(std::max(0.0, elapsed));
            if (interrupted(target, run)) return;
            continue;
        }
        child->updateElapsed(length);
        if (interrupted(target, run)) return;
        child->stop();
        finished_[i] = true;
    }
}

// ---- Repeat ----

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* r = new Repeat(orZeroDelay(action, "Repeat"), times);
    r->autorelease();
    return r;
}

Repeat::Repeat(FiniteTimeAction* action, unsigned times) : inner_(action), times_(times) {
    inner_->retain();
    setDuration(static_cast<double>(times_) * inner_->getDurationSeconds());
}

Repeat::~Repeat() { inner_->release(); }

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (inner_->isRunning()) inner_->stop();
    ActionInterval::stop();
}

bool Repeat::isDone() const { return stepped_ && completed_ >= times_; }

void Repeat::update(float t) { updateElapsed(static_cast<double>(t) * duration_); }

void Repeat::updateElapsed(double elapsed) {
    Node* const target = target_;
    const unsigned run = startCount_;
    if (!target) return;
    const double length = inner_->getDurationSeconds();
    unsigned zeroLengthRuns = 0;
    while (completed_ < times_) {
        // Run k ends at (k + 1) * length; for the last run that is the
        // duration itself, computed the same way.
        const double start = static_cast<double>(completed_) * length;
        const double end = static_cast<double>(completed_ + 1) * length;
        if (length > 0.0 && elapsed < end) {
            inner_->updateElapsed(std::max(0.0, elapsed - start));
            return;
        }
        if (length <= 0.0 && zeroLengthRuns++ >= kZeroLengthRunsPerStep) return;
        inner_->updateElapsed(length);
        if (interrupted(target, run)) return;
        inner_->stop();
        ++completed_;
        if (completed_ < times_) inner_->startWithTarget(target);
    }
}

// ---- RepeatForever ----

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* r = new RepeatForever(orZeroDelay<ActionInterval>(action, "RepeatForever"));
    r->autorelease();
    return r;
}

RepeatForever::RepeatForever(ActionInterval* action) : inner_(action) { inner_->retain(); }

RepeatForever::~RepeatForever() { inner_->release(); }

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    completed_ = 0;
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_->isRunning()) inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    Node* const target = target_;
    const unsigned run = startCount_;
    if (!target) return;
    if (std::isfinite(dt) && dt > 0.0f) elapsed_ += dt;
    const double length = inner_->getDurationSeconds();
    if (length <= 0.0) {
        inner_->updateElapsed(0.0);
        if (interrupted(target, run)) return;
        inner_->stop();
        ++completed_;
        inner_->startWithTarget(target);
        return;
    }
    for (;;) {
        const double start = static_cast<double>(completed_) * length;
        const double end = static_cast<double>(completed_ + 1) * length;
        if (elapsed_ < end) {
            inner_->updateElapsed(elapsed_ - start);
            return;
        }
        inner_->updateElapsed(length);
        if (interrupted(target, run)) return;
        inner_->stop();
        ++completed_;
        inner_->startWithTarget(target);
    }
}

void RepeatForever::update(float t) {
    // Progress has no meaning for an endless action; show the child at t.
    if (target_) inner_->update(t);
}

}  // namespace eng
