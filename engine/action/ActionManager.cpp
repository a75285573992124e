/*
 * Keeps one entry for each node that has actions, in a list that fixes the stepping order and in a
 * map for lookup by node. Both hold the same Entry pointers, so they must change together. While
 * update walks the list, a removal only empties its slot and an addition only appends, which keeps
 * the walk's indices valid; compact closes the gaps afterwards. Removed actions are collected in a
 * local list and released last, because a release can run destructors that call back into the
 * manager.
 */
#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/platform/Log.h"
#include "engine/scene/Node.h"

namespace eng {

ActionManager::~ActionManager() {
    // Take everything out first: releasing a node may run its destructor,
    // which calls back into removeAllActionsFromTarget.
    std::vector<Entry*> entries;
    entries.swap(entries_);
    byTarget_.clear();
    std::vector<Action*> actions;
    for (Entry* e : entries) {
        for (Action* a : e->actions) {
            if (!a) continue;
            a->stop();
            actions.push_back(a);
        }
    }
    // Actions go before their nodes, so the node an action points at still exists while the action
    // is destroyed.
    releaseActions(actions);
    for (Entry* e : entries) {
        // This is a direct release, not the pool, so the node may die right here. Its callback
        // then finds an empty map and returns.
        if (e->target) e->target->release();
        delete e;
    }
}

ActionManager::Entry* ActionManager::findEntry(const Node* target) const {
    const auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        logMessage(LogLevel::Warn, "action", "addAction needs an action and a target; ignored");
        return;
    }
    if (action->isRunning()) {
        logMessage(LogLevel::Warn, "action", "addAction: the action is already running; ignored");
        return;
    }
    Entry* entry = findEntry(target);
    if (!entry) {
        entry = new Entry();
        entry->target = target;
        // The paused state lives in the entry. When a node's last action goes and the entry is
        // dropped, the state goes with it, and the next addAction sets it afresh.
        entry->paused = paused;
        target->retain();
        entries_.push_back(entry);
        byTarget_[target] = entry;
    }
    // An action may clear its own target and then add a new action in the same step. The entry is
    // still there, so it is revived instead of being replaced.
    entry->detached = false;
    action->retain();
    entry->actions.push_back(action);
    // Must stay index for index with actions. If A in slot 0 adds B during an update, B gets slot
    // 1 marked fresh, is passed over in this walk, and is stepped in the next one after compact
    // clears the mark.
    entry->fresh.push_back(updating_);
    action->startWithTarget(target);
}

void ActionManager::detachAction(Entry& entry, size_t index, std::vector<Action*>& released) {
    Action* action = entry.actions[index];
    if (!action) return;
    // The slot is emptied before stop, so code run by stop no longer finds the action here.
    // Erasing it would shift later actions under a running update. The manager's reference passes
    // to the released list, and the caller must give it back.
    entry.actions[index] = nullptr;
    if (action->isRunning()) action->stop();
    released.push_back(action);
}

void ActionManager::removeAllActions() {
    std::vector<Action*> released;
    for (Entry* e : entries_) {
        for (size_t i = 0; i < e->actions.size(); ++i) detachAction(*e, i, released);
        e->detached = true;
    }
    // Inside an update this is left to the end of that update, since compact deletes entries the
    // walk still points at.
    if (!updating_) compact();
    releaseActions(released);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = findEntry(target);
    if (!entry) return;
    std::vector<Action*> released;
    for (size_t i = 0; i < entry->actions.size(); ++i) detachAction(*entry, i, released);
    entry->detached = true;
    if (!updating_) compact();
    releaseActions(released);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Entry* entry = findEntry(action->getOriginalTarget());
    if (!entry) return;
    const auto it = std::find(entry->actions.begin(), entry->actions.end(), action);
    if (it == entry->actions.end()) return;
    std::vector<Action*> released;
    detachAction(*entry, static_cast<size_t>(it - entry->actions.begin()), released);
    if (!updating_) compact();
    releaseActions(released);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = findEntry(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        const Action* a = entry->actions[i];
        if (a && a->getTag() == tag) {
            std::vector<Action*> released;
            // The entry is not marked detached, so the node's other actions go on stepping in this
            // update.
            detachAction(*entry, i, released);
            if (!updating_) compact();
            releaseActions(released);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Entry* entry = findEntry(target);
    if (!entry) return;
    std::vector<Action*> released;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        const Action* a = entry->actions[i];
        if (a && a->getTag() == tag) detachAction(*entry, i, released);
    }
    if (!updating_) compact();
    releaseActions(released);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Entry* entry = findEntry(target);
    if (!entry) return nullptr;
    for (Action* a : entry->actions) {
        if (a && a->getTag() == tag) return a;
    }
    return nullptr;
}

// Emptied slots are left out, but actions of a paused node and ones added during the running
// update do count.
size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Entry* entry = findEntry(target);
    if (!entry) return 0;
    return static_cast<size_t>(std::count_if(entry->actions.begin(), entry->actions.end(),
                                             [](const Action* a) { return a != nullptr; }));
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t count = 0;
    for (const Entry* e : entries_) count += getNumberOfRunningActionsInTarget(e->target);
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    // Without an entry there is nowhere to keep the flag, so pausing a node that has no actions
    // does nothing.
    if (Entry* entry = findEntry(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = findEntry(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Entry* entry = findEntry(target);
    return entry && entry->paused;
}

void ActionManager::update(float dt) {
    // A nested run would end in compact and move slots while the outer walk still uses its
    // indices.
    if (updating_) {
        logMessage(LogLevel::Error, "action", "ActionManager::update called from inside an action; ignored");
        return;
    }
    updating_ = true;
    // Indices, not iterators: actions may add targets and actions as we go.
    for (size_t i = 0; i < entries_.size(); ++i) {
        // The entry is allocated on its own, so this pointer stays good when a step adds a node
        // and entries_ reallocates.
        Entry* entry = entries_[i];
        for (size_t j = 0; j < entry->actions.size(); ++j) {
            // Checked before each action, because the previous one may have paused the node or
            // removed all its actions.
            if (entry->paused || entry->detached) break;
            Action* action = entry->actions[j];
            if (!action || entry->fresh[j]) continue;
            // Keep the action alive through its own step even if it is
            // removed from inside it.
            action->retain();
            action->step(dt);
            // If the step removed the action, the slot is null and its reference has already been
            // handed over; detaching it again would release it twice.
            if (entry->actions[j] == action && action->isDone()) {
                std::vector<Action*> released;
                detachAction(*entry, j, released);
                releaseActions(released);
            }
            action->release();
        }
    }
    updating_ = false;
    compact();
}

// Slides live actions down in order: slots A, null, C become A, C. An entry left with none is
// erased from the map before it is deleted, and its node is let go only after entries_ has been
// swapped.
void ActionManager::compact() {
    std::vector<Node*> targets;
    std::vector<Entry*> kept;
    kept.reserve(entries_.size());
    for (Entry* e : entries_) {
        size_t out = 0;
        for (size_t j = 0; j < e->actions.size(); ++j) {
            if (!e->actions[j]) continue;
            e->actions[out] = e->actions[j];
            e->fresh[out] = false;
            ++out;
        }
        e->actions.resize(out);
        e->fresh.resize(out);
        if (out > 0) {
            e->detached = false;
            kept.push_back(e);
        } else {
            byTarget_.erase(e->target);
            targets.push_back(e->target);
            delete e;
        }
    }
    entries_.swap(kept);
    for (Node* t : targets) releaseTarget(t);
}

void ActionManager::releaseActions(const std::vector<Action*>& actions) {
    for (Action* a : actions) a->release();
}

void ActionManager::releaseTarget(Node* target) {
    // Through the pool: the node may be the one whose method got us here.
    target->autorelease();
}

}  // namespace eng
