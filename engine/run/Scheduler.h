// Keyed timers per node. The director steps the scheduler once a frame; a
// node's timers run only while the node is running and not paused.
#pragma once

#include <functional>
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
    void schedule(const Callback& cb, Node* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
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

private:
    struct Timer {
        Callback cb;
        std::string key;
        float interval = 0;
        unsigned repeat = 0;
        float delay = 0;
        double elapsed = 0;
        unsigned timesCalled = 0;
        bool useDelay = false;
        bool removed = false;
        unsigned long long serial = 0;
    };
    struct TargetTimers {
        Node* target = nullptr;
        std::vector<Timer*> timers;
        bool paused = false;
        bool hasUpdate = false;
        bool removed = false;
    };

    TargetTimers* entryFor(Node* target, bool create);
    void compact();

    std::vector<TargetTimers*> targets_;
    std::unordered_map<const Node*, TargetTimers*> byTarget_;
    std::unordered_map<const Node*, bool> pausedBeforeEntry_;
    bool updating_ = false;
    unsigned long long nextSerial_ = 1;
};

}  // namespace eng
