// Keyed timers per node. The director steps the scheduler once a frame; a
// node's timers run only while the node is running and not paused.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Node;

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = 0xFFFFFFFEu;

    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // interval 0 = every frame. repeat = calls after the first one
    // (kRepeatForever: no end). A timer under a key that already exists for
    // the target is replaced: one pending call, due at the new delay.
    void schedule(const Callback& cb, Node* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, Node* target);
    void unscheduleAllForTarget(Node* target);
    bool isScheduled(const std::string& key, const Node* target) const;

    // Per-frame update of the target (calls target->update(dt)).
    void scheduleUpdate(Node* target, bool paused);
    void unscheduleUpdate(Node* target);

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

    // What the scheduler holds, so that tests of long play can see it level:
    // targets with a timer or an update, their live timers, and the pause
    // marks of targets that have nothing scheduled.
    size_t getTargetCount() const { return byTarget_.size(); }
    size_t getTimerCount() const;
    size_t getPauseMarkCount() const { return pausedBeforeEntry_.size(); }

private:
    struct Timer {
        Callback cb;
        std::string key;
        double interval = 0;
        unsigned repeat = 0;
        double delay = 0;
        double elapsed = 0;  // since the last call, or since scheduling
        unsigned long long timesCalled = 0;
        bool useDelay = false;  // the first call waits for the delay
        bool removed = false;
        unsigned long long serial = 0;
    };
    struct TargetTimers {
        Node* target = nullptr;
        std::vector<std::unique_ptr<Timer>> timers;
        bool paused = false;
        bool hasUpdate = false;
        unsigned long long updateSerial = 0;
        bool removed = false;
    };

    TargetTimers* entryFor(Node* target, bool create, bool paused);
    const TargetTimers* findEntry(const Node* target) const;
    Timer* findTimer(TargetTimers& entry, const std::string& key) const;
    void runTimer(TargetTimers& entry, Timer& timer, float dt);
    void dropEntry(TargetTimers* entry);
    void compact();

    std::vector<std::unique_ptr<TargetTimers>> targets_;
    std::unordered_map<const Node*, TargetTimers*> byTarget_;
    // Pause state of targets that have nothing scheduled, so a node paused
    // before it schedules anything starts paused.
    std::unordered_map<const Node*, bool> pausedBeforeEntry_;
    bool updating_ = false;
    // Timers with a serial at or above this were made during the running
    // update and start in the next one.
    unsigned long long firstFreshSerial_ = 0;
    unsigned long long nextSerial_ = 1;
};

}  // namespace eng
