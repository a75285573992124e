// Runs every action of every node. The director owns one and steps it once a
// frame; tests make their own and call update() themselves.
//
// Ownership: the manager holds one reference on each action it runs and one
// on each node that has actions, so a node is never freed while it has
// actions here and its actions are never stepped after it is gone. The
// reference on a node is given back through the autorelease pool, so a node
// whose last action ends, or that stops its own actions, lives until the end
// of the frame rather than dying inside a call on itself.
//
// Re-entry: an action's step may add or remove actions of any node,
// including itself and its own target, remove its target from the tree or
// replace the scene. Removed actions are never stepped again, not even later
// in the same update; actions added during an update take their first step
// in the next one.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace eng {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    // Stops and releases everything still running.
    ~ActionManager();

    // Starts the action on the target at once (it takes its starting values
    // now) and steps it from the next update on. `paused` applies when the
    // target has no actions yet; otherwise the target keeps its state. Null
    // arguments and an action that is already running are logged and ignored.
    void addAction(Action* action, Node* target, bool paused);

    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    // The first action of the target with the tag.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);

    // The first running action of the target with the tag, or null.
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Steps every action of every unpaused target by dt, targets in the order
    // they got their first action, actions in the order they were added.
    void update(float dt);

private:
    struct Entry {
        Node* target = nullptr;
        std::vector<Action*> actions;  // null slots are removed actions
        std::vector<bool> fresh;       // added during the running update
        bool paused = false;
        bool detached = false;  // all actions removed; dropped after the update
    };

    Entry* findEntry(const Node* target) const;
    // Removes null slots and empty entries, then gives back their references.
    void compact();
    void detachAction(Entry& entry, size_t index, std::vector<Action*>& released);
    static void releaseActions(const std::vector<Action*>& actions);
    static void releaseTarget(Node* target);

    std::vector<Entry*> entries_;
    std::unordered_map<const Node*, Entry*> byTarget_;
    bool updating_ = false;
};

}  // namespace eng
