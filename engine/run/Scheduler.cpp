/*
 * Runs per-frame updates and keyed timers, grouped by target node. targets_ owns the groups in the
 * order they were made, and byTarget_ finds the live one for a node. update walks the groups by
 * index, first for updates and then for timers, so callbacks may schedule and unschedule freely:
 * additions carry a serial too new for the current frame, removals are only flagged, and compact
 * frees them afterwards.
 */
#include "engine/run/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Ref.h"
#include "engine/platform/Log.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {

const char* const kTag = "scheduler";

// Frame times arrive as floats; a due time this close counts as reached, so
// sixty frames of 1/60 s make one second whichever way the float rounded.
constexpr double kDueSlack = 1e-6;
// A long stall (a breakpoint, a dragged window) must not turn into an
// unbounded burst of calls in one frame; the rest is carried to later frames.
constexpr int kMaxCallsPerFrame = 1000;

// An interval that falls back to 0 means a call every frame, and a delay of 0 means no delay.
double validSeconds(float v, const char* what, const std::string& key) {
    if (std::isfinite(v) && v >= 0.0f) return double(v);
    logMessage(LogLevel::Warn, kTag, "%s %g for '%s' is not valid; using 0", what, double(v), key.c_str());
    return 0.0;
}

}  // namespace

Scheduler::~Scheduler() = default;

// The paused argument counts only when the entry is made; an existing one keeps its state. A pause
// recorded before there was an entry wins over a false argument and moves into the entry.
Scheduler::TargetTimers* Scheduler::entryFor(Node* target, bool create, bool paused) {
    const auto found = byTarget_.find(target);
    if (found != byTarget_.end()) return found->second;
    if (!create) return nullptr;
    auto entry = std::make_unique<TargetTimers>();
    entry->target = target;
    const auto before = pausedBeforeEntry_.find(target);
    entry->paused = paused || before != pausedBeforeEntry_.end();
    if (before != pausedBeforeEntry_.end()) pausedBeforeEntry_.erase(before);
    TargetTimers* raw = entry.get();
    // The entry sits behind a unique_ptr, so the raw pointer in byTarget_ stays valid when the
    // vector grows.
    targets_.push_back(std::move(entry));
    byTarget_[target] = raw;
    return raw;
}

const Scheduler::TargetTimers* Scheduler::findEntry(const Node* target) const {
    const auto found = byTarget_.find(target);
    return found == byTarget_.end() ? nullptr : found->second;
}

Scheduler::Timer* Scheduler::findTimer(TargetTimers& entry, const std::string& key) const {
    for (const auto& t : entry.timers) {
        // Replaced timers linger until compact, so a key may occur several times, but only once
        // unflagged.
        if (!t->removed && t->key == key) return t.get();
    }
    return nullptr;
}

void Scheduler::schedule(const Callback& cb, Node* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    if (!target || !cb) {
        logMessage(LogLevel::Warn, kTag, "schedule '%s' without %s ignored", key.c_str(),
                   target ? "a callback" : "a target");
        return;
    }
    auto timer = std::make_unique<Timer>();
    timer->cb = cb;
    timer->key = key;
    timer->interval = validSeconds(interval, "interval", key);
    timer->repeat = repeat;
    timer->delay = validSeconds(delay, "delay", key);
    timer->useDelay = timer->delay > 0.0;
    // Timers made during an update get a serial at or above firstFreshSerial_ and wait for the
    // next frame.
    timer->serial = nextSerial_++;

    TargetTimers* entry = entryFor(target, true, paused);
    // The same key again replaces the pending timer: one call, at the new time.
    if (Timer* old = findTimer(*entry, key)) old->removed = true;
    entry->timers.push_back(std::move(timer));
    // Compacting during an update would shift the vectors it is walking, so the work is left to
    // its end.
    if (!updating_) compact();
}

void Scheduler::unschedule(const std::string& key, Node* target) {
    TargetTimers* entry = entryFor(target, false, false);
    if (!entry) return;
    if (Timer* t = findTimer(*entry, key)) t->removed = true;
    if (!updating_) compact();
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    pausedBeforeEntry_.erase(target);
    const auto found = byTarget_.find(target);
    if (found == byTarget_.end()) return;
    TargetTimers* entry = found->second;
    for (auto& t : entry->timers) t->removed = true;
    entry->hasUpdate = false;
    // The flag stops an update in progress from running anything more for this target, as the
    // entry stays in targets_ until compact.
    entry->removed = true;
    // Forgotten at once: a new node at the same address starts afresh.
    byTarget_.erase(found);
    if (!updating_) compact();
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    const TargetTimers* entry = findEntry(target);
    if (!entry) return false;
    return std::any_of(entry->timers.begin(), entry->timers.end(),
                       [&](const std::unique_ptr<Timer>& t) { return !t->removed && t->key == key; });
}

void Scheduler::scheduleUpdate(Node* target, bool paused) {
    if (!target) return;
    TargetTimers* entry = entryFor(target, true, paused);
    // A second call changes nothing, neither the serial nor the paused state.
    if (entry->hasUpdate) return;
    entry->hasUpdate = true;
    entry->updateSerial = nextSerial_++;
}

void Scheduler::unscheduleUpdate(Node* target) {
    TargetTimers* entry = entryFor(target, false, false);
    if (!entry) return;
    entry->hasUpdate = false;
    if (!updating_) compact();
}

void Scheduler::pauseTarget(Node* target) {
    if (!target) return;
    if (TargetTimers* entry = entryFor(target, false, false)) {
        entry->paused = true;
    } else {
        // Nothing is scheduled yet, so the pause is remembered for the entry to come.
        pausedBeforeEntry_[target] = true;
    }
}

void Scheduler::resumeTarget(Node* target) {
    if (!target) return;
    pausedBeforeEntry_.erase(target);
    if (TargetTimers* entry = entryFor(target, false, false)) entry->paused = false;
}

bool Scheduler::isTargetPaused(const Node* target) const {
    if (const TargetTimers* entry = findEntry(target)) return entry->paused;
    return pausedBeforeEntry_.count(target) != 0;
}

// Advances one timer by dt and makes the calls that fall due. With delay 1 and interval 0.5,
// reaching 1.2 makes the first call, carries 0.2 and leaves the next one due 0.3 later.
void Scheduler::runTimer(TargetTimers& entry, Timer& timer, float dt) {
    timer.elapsed += double(dt);
    // The target lives through its own callback even if it drops itself.
    RefPtr<Node> keep(entry.target);
    auto call = [&](double arg) {
        ++timer.timesCalled;
        // repeat counts the calls after the first: 2 gives three in all. The flag is set before
        // the callback runs, so the callback can schedule the same key anew without touching this
        // timer.
        if (timer.repeat != kRepeatForever && timer.timesCalled > timer.repeat) timer.removed = true;
        timer.cb(float(arg));
    };
    auto stopped = [&]() { return timer.removed || entry.removed || entry.paused; };

    if (timer.useDelay) {
        if (timer.elapsed + kDueSlack < timer.delay) return;
        timer.elapsed -= timer.delay;
        timer.useDelay = false;
        call(timer.delay);
        if (timer.interval <= 0.0) {
            // With no interval the rest of this frame is dropped, and the next call gets only the
            // following frame's time.
            timer.elapsed = 0.0;
            return;
        }
    } else if (timer.interval <= 0.0) {
        const double arg = timer.elapsed;
        // Reset before the call, which receives all the time gathered since the last one.
        timer.elapsed = 0.0;
        call(arg);
        return;
    }
    // Left-over time is carried, so an interval fires on its exact multiples
    // however the frames fall.
    for (int n = 0; n < kMaxCallsPerFrame && !stopped() && timer.elapsed + kDueSlack >= timer.interval; ++n) {
        // Interval 0.1 with a frame of 0.25 makes two calls and keeps 0.05. The slack can leave
        // elapsed a hair below zero, which the next frame evens out.
        timer.elapsed -= timer.interval;
        call(timer.interval);
    }
}

void Scheduler::update(float dt) {
    if (updating_) {
        logMessage(LogLevel::Warn, kTag, "update() from inside a timer ignored");
        return;
    }
    if (!std::isfinite(dt) || dt < 0.0f) {
        logMessage(LogLevel::Warn, kTag, "frame time %g is not valid; using 0", double(dt));
        dt = 0.0f;
    }
    updating_ = true;
    // Fixed for the whole frame: whatever is scheduled from here on is numbered at or above it and
    // skipped by both loops.
    firstFreshSerial_ = nextSerial_;

    // Per-frame updates come before the timers.
    for (size_t i = 0; i < targets_.size(); ++i) {
        // Taken afresh by index, because a callback may append entries and move the vector's
        // storage.
        TargetTimers* e = targets_[i].get();
        if (e->removed || !e->hasUpdate || e->paused || e->updateSerial >= firstFreshSerial_) continue;
        RefPtr<Node> keep(e->target);
        e->target->update(dt);
    }
    for (size_t i = 0; i < targets_.size(); ++i) {
        TargetTimers* e = targets_[i].get();
        for (size_t j = 0; j < e->timers.size(); ++j) {
            // Checked before each timer, since the one before may have paused or dropped the
            // target. Paused targets gather no time, so they resume where they stopped.
            if (e->removed || e->paused) break;
            Timer* t = e->timers[j].get();
            if (t->removed || t->serial >= firstFreshSerial_) continue;
            runTimer(*e, *t, dt);
        }
    }

    updating_ = false;
    compact();
}

// Counts unflagged timers, paused ones included; per-frame updates are not counted.
size_t Scheduler::getTimerCount() const {
    size_t n = 0;
    for (const auto& e : targets_) {
        if (e->removed) continue;
        n += size_t(std::count_if(e->timers.begin(), e->timers.end(),
                                  [](const std::unique_ptr<Timer>& t) { return !t->removed; }));
    }
    return n;
}

// Must not run while update walks the vectors. Moving a timer or entry out leaves null behind,
// which the erase calls then clear away.
void Scheduler::compact() {
    std::vector<std::unique_ptr<Timer>> dead;
    std::vector<std::unique_ptr<TargetTimers>> deadEntries;
    for (auto& e : targets_) {
        auto& timers = e->timers;
        for (auto& t : timers) {
            if (t->removed) dead.push_back(std::move(t));
        }
        timers.erase(std::remove(timers.begin(), timers.end(), nullptr), timers.end());
        if (e->removed || (timers.empty() && !e->hasUpdate)) {
            if (!e->removed) {
                byTarget_.erase(e->target);
                // An entry that merely ran empty passes its pause on, so the node is still paused
                // when it schedules again. One dropped by unscheduleAllForTarget leaves nothing.
                if (e->paused) pausedBeforeEntry_[e->target] = true;
            }
            deadEntries.push_back(std::move(e));
        }
    }
    targets_.erase(std::remove(targets_.begin(), targets_.end(), nullptr), targets_.end());
    // Callbacks are freed last: one may hold the last reference to a node
    // whose destructor comes back here.
    updating_ = true;
    // With updating_ set, calls coming from these destructors only flag things; what they flag
    // waits for the next compact.
    dead.clear();
    deadEntries.clear();
    updating_ = false;
}

}  // namespace eng
