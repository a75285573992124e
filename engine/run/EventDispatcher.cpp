/*
 * Routes host input through a sorted snapshot of listeners and keeps the references that let
 * handlers change the lists in mid-call. A touch that goes down enters touches_ and is offered
 * along the snapshot; the first claim stores an owner there, and moves then go to that owner
 * alone. finishTouch takes the entry out and either calls the owner, drops the end or parks it in
 * unheard_ for deliverUnheardEnds. listeners_, touches_ and unheard_ each hold their own reference
 * to a listener. Removal only flags the listener while dispatching_ is above zero; compact drops
 * it once the count is back at zero.
 */
#include "engine/run/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/platform/Log.h"
#include "engine/run/Director.h"
#include "engine/run/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace eng {

namespace {

const char* const kTag = "events";

// Sort key of a node: globalZ is compared first, and index, the node's position in the walk,
// settles equal values.
struct DrawRank {
    float globalZ = 0.0f;
    unsigned index = 0;
};

// Draw order of the tree, as visit() walks it: children below zero, the
// node itself, then the rest. Invisible nodes get a place too: visibility is
// for the listener's owner to judge.
void rankTree(const Node* node, unsigned& next, std::unordered_map<const Node*, DrawRank>& out) {
    // A node P with children A (local z -1), B (0) and C (2) gives A index 0, P 1, B 2 and C 3.
    // The first loop stops at the first child that is not below zero, so the split relies on the
    // children standing in ascending local z.
    const std::vector<Node*>& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) rankTree(children[i], next, out);
    out[node] = DrawRank{node->getGlobalZOrder(), next++};
    for (; i < children.size(); ++i) rankTree(children[i], next, out);
}

}  // namespace

// Lists are swapped into locals before anything is released, so a destructor that calls back in
// finds them empty. The flags and node are cleared because a listener retained elsewhere outlives
// the dispatcher and must look unregistered.
EventDispatcher::~EventDispatcher() {
    releaseUnheard();
    std::map<int, ActiveTouch> touches;
    touches.swap(touches_);
    for (auto& entry : touches) {
        if (entry.second.owner) entry.second.owner->release();
    }
    std::vector<EventListener*> all;
    all.swap(listeners_);
    for (EventListener* l : all) {
        l->registered_ = false;
        l->removed_ = false;
        l->node_ = nullptr;
        l->release();
    }
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        logMessage(LogLevel::Warn, kTag, "scene-graph listener without %s ignored",
                   listener ? "a node" : "a listener");
        return;
    }
    // The flag lives on the listener, so one that is registered with another dispatcher is refused
    // here as well.
    if (listener->registered_) {
        logMessage(LogLevel::Warn, kTag, "listener added twice; ignored");
        return;
    }
    // A removed listener still in the list still has the list's reference, so it is neither
    // retained nor pushed again; a second entry would have it called twice.
    if (listener->removed_) {
        listener->removed_ = false;  // still in our list, waiting to be dropped: take it back
    } else {
        listener->retain();
        listeners_.push_back(listener);
    }
    listener->registered_ = true;
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    // Registering again takes a fresh number, so a listener that was removed and added back goes
    // behind its equals.
    listener->order_ = nextOrder_++;
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener) {
        logMessage(LogLevel::Warn, kTag, "fixed-priority listener null; ignored");
        return;
    }
    if (listener->registered_) {
        logMessage(LogLevel::Warn, kTag, "listener added twice; ignored");
        return;
    }
    // Scene-graph listeners carry fixedPriority_ 0, so a fixed one must differ from it.
    if (priority == 0) {
        logMessage(LogLevel::Warn, kTag, "fixed priority 0 belongs to the scene graph; using 1");
        priority = 1;
    }
    if (listener->removed_) {
        listener->removed_ = false;
    } else {
        listener->retain();
        listeners_.push_back(listener);
    }
    listener->registered_ = true;
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    listener->order_ = nextOrder_++;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    // A listener registered with some other dispatcher is left as it is: its flags belong to the
    // list that holds it.
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) return;
    listener->registered_ = false;
    listener->removed_ = true;
    listener->node_ = nullptr;
    // The touches' references go first; the list's own reference, held until compact, keeps the
    // listener alive meanwhile.
    dropTouchesOwnedBy(listener);
    if (dispatching_ == 0) compact();
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    if (!node) return;
    // A copy is walked because each removal may compact listeners_ and shift what follows.
    const std::vector<EventListener*> all = listeners_;
    for (EventListener* l : all) {
        if (l->registered_ && l->node_ == node) removeEventListener(l);
    }
}

void EventDispatcher::removeAllEventListeners() {
    const std::vector<EventListener*> all = listeners_;
    for (EventListener* l : all) removeEventListener(l);
}

// Switching off leaves claimed touches and the recorded owner in place; only switching on clears
// the owner and its flag.
void EventDispatcher::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (enabled && switchOwner_) {
        Scene* owner = switchOwner_;
        switchOwner_ = nullptr;
        owner->ownsInputSwitch_ = false;
    }
}

// Only the previous scene's flag is cleared here; the new scene's own flag is not touched.
void EventDispatcher::setInputSwitchOwner(Scene* scene) {
    if (switchOwner_ && switchOwner_ != scene) switchOwner_->ownsInputSwitch_ = false;
    switchOwner_ = scene;
}

// peekInstance may give null, in which case no transition can be running and the switch alone
// decides.
bool EventDispatcher::inputOpen() const {
    if (!enabled_) return false;
    const Director* d = Director::peekInstance();
    return !(d && d->isInTransition());
}

// Tells whether a listener may be called right now. One without a node needs only its flags; one
// with a node also needs it running, in the director's running scene and not paused in the
// scheduler.
bool EventDispatcher::canDeliver(const EventListener* l) const {
    if (!l || l->removed_ || !l->registered_ || !l->enabled_) return false;
    const Node* node = l->node_;
    if (!node) return true;
    if (!node->isRunning()) return false;
    const Director* d = Director::peekInstance();
    if (!d) return false;
    if (node->getScene() != d->getRunningScene()) return false;
    return !d->getScheduler()->isTargetPaused(node);
}

// Looser than canDeliver: a disabled listener or a paused node still passes, because that state
// may end and the touch's end is then still owed. A removed listener or a node off the running
// scene fails, and the end is dropped for good.
bool EventDispatcher::canHearEnd(const EventListener* l) const {
    if (!l || l->removed_ || !l->registered_) return false;
    const Node* node = l->node_;
    if (!node) return true;
    if (!node->isRunning()) return false;
    const Director* d = Director::peekInstance();
    return d && node->getScene() == d->getRunningScene();
}

// Takes a snapshot, so handlers may add and remove listeners during the pass: one added meanwhile
// waits for the next event, and one removed stays alive but must be caught by canDeliver before
// its turn.
std::vector<RefPtr<EventListener>> EventDispatcher::orderedListeners(EventListener::Kind kind) const {
    std::vector<EventListener*> picked;
    bool anySceneGraph = false;
    for (EventListener* l : listeners_) {
        if (l->removed_ || !l->registered_ || l->kind_ != kind) continue;
        picked.push_back(l);
        anySceneGraph = anySceneGraph || l->node_ != nullptr;
    }

    std::unordered_map<const Node*, DrawRank> ranks;
    if (anySceneGraph) {
        const Director* d = Director::peekInstance();
        const Scene* running = d ? d->getRunningScene() : nullptr;
        unsigned next = 0;
        // With no running scene the ranks stay empty and every node-bound listener is filtered
        // out. That filter is also what keeps ranks.at() below from throwing.
        if (running) rankTree(running, next, ranks);
        // Nodes off the running scene hear nothing anyway.
        picked.erase(
            std::remove_if(picked.begin(), picked.end(),
                           [&](const EventListener* l) { return l->node_ && !ranks.count(l->node_); }),
            picked.end());
    }

    // Fixed priorities 3, -5, 1 and -1 together with some node listeners come out as -5, -1, the
    // nodes, 1, 3.
    auto group = [](const EventListener* l) { return l->node_ ? 1 : (l->fixedPriority_ < 0 ? 0 : 2); };
    std::stable_sort(picked.begin(), picked.end(), [&](const EventListener* a, const EventListener* b) {
        const int ga = group(a), gb = group(b);
        if (ga != gb) return ga < gb;
        if (ga == 1) {
            const DrawRank& ra = ranks.at(a->node_);
            const DrawRank& rb = ranks.at(b->node_);
            // Front-most first: the reverse of the order things are drawn in.
            if (ra.globalZ != rb.globalZ) return ra.globalZ > rb.globalZ;
            // The highest index was drawn last and so lies in front: in the tree A 0, P 1, B 2, C
            // 3 the order of asking is C, B, P, A.
            if (ra.index != rb.index) return ra.index > rb.index;
            // Equal indexes mean two listeners on the same node; the one registered earlier is
            // asked first.
            return a->order_ < b->order_;
        }
        if (a->fixedPriority_ != b->fixedPriority_) return a->fixedPriority_ < b->fixedPriority_;
        return a->order_ < b->order_;
    });
    return std::vector<RefPtr<EventListener>>(picked.begin(), picked.end());
}

// Each parked end has one of three outcomes: dropped when its owner can no longer hear it at all,
// parked again while the obstacle lasts, or delivered as a cancel.
void EventDispatcher::deliverUnheardEnds() {
    if (unheard_.empty()) return;
    std::vector<ActiveTouch> waiting;
    // Working on a swapped-out copy lets handlers append to unheard_ without disturbing this loop.
    waiting.swap(unheard_);
    std::vector<ActiveTouch> later;
    ++dispatching_;
    for (ActiveTouch& t : waiting) {
        // The guard takes over the reference the parked entry held, so the owner survives its own
        // handler.
        const RefPtr<EventListener> keep(t.owner);
        t.owner->release();
        if (!canHearEnd(t.owner)) continue;
        if (!inputOpen() || !canDeliver(t.owner)) {
            t.owner->retain();
            later.push_back(t);
            continue;
        }
        // Without a cancel handler there is nobody to tell, so the end is simply forgotten.
        if (!t.owner->onTouchCancelled) continue;
        EventTouch event(EventTouch::Phase::Cancelled);
        event.setCurrentTarget(t.owner->node_);
        t.owner->onTouchCancelled(t.touch.get(), &event);
    }
    --dispatching_;
    // A handler may have ended more touches meanwhile: they wait behind.
    later.insert(later.end(), unheard_.begin(), unheard_.end());
    unheard_.swap(later);
    if (dispatching_ == 0) compact();
}

void EventDispatcher::releaseUnheard() {
    std::vector<ActiveTouch> waiting;
    waiting.swap(unheard_);
    for (ActiveTouch& t : waiting) t.owner->release();
}

void EventDispatcher::dispatchTouchBegan(int id, const Vec2& windowPixel) {
    deliverUnheardEnds();
    // A finger that goes down again without coming up: the old touch is over.
    if (touches_.count(id)) finishTouch(id, windowPixel, true);
    // A touch refused here never enters touches_, so its later moves and its end find no entry and
    // do nothing, even if input opens in between.
    if (!inputOpen()) return;

    Director* d = Director::getInstance();
    const Vec2 design = d->convertToGL(windowPixel);
    auto touch = std::make_shared<Touch>(id, design, windowPixel);
    // Entered before any handler runs, so a handler that ends or cancels this id finds it.
    touches_[id].touch = touch;

    ++dispatching_;
    EventListenerTouchOneByOne* owner = nullptr;
    for (const RefPtr<EventListener>& ref : orderedListeners(EventListener::Kind::TouchOneByOne)) {
        auto* l = static_cast<EventListenerTouchOneByOne*>(ref.get());
        if (!canDeliver(l) || !l->onTouchBegan) continue;
        EventTouch event(EventTouch::Phase::Began);
        event.setCurrentTarget(l->node_);
        const bool claimed = l->onTouchBegan(touch.get(), &event);
        // A handler may have removed its own listener or ended the touch.
        const bool stillOurs = touches_.count(id) && touches_[id].touch == touch;
        // Only the first claim counts. If it does not swallow, later listeners still see the began
        // event, but their claims change nothing.
        if (claimed && !l->removed_ && stillOurs && !owner) {
            owner = l;
            owner->retain();
            touches_[id].owner = owner;
        }
        if ((claimed && l->isSwallowTouches()) || event.isStopped() || !stillOurs) break;
    }
    --dispatching_;
    // An unclaimed touch is forgotten, but only if the entry is still this one and not a successor
    // under the same id.
    if (!owner) {
        const auto it = touches_.find(id);
        if (it != touches_.end() && it->second.touch == touch) touches_.erase(it);
    }
    if (dispatching_ == 0) compact();
}

void EventDispatcher::dispatchTouchMoved(int id, const Vec2& windowPixel) {
    deliverUnheardEnds();
    const auto it = touches_.find(id);
    if (it == touches_.end()) return;
    const Director* d = Director::getInstance();
    std::shared_ptr<Touch> touch = it->second.touch;
    // The position is updated even when the owner cannot be called, so the touch is up to date
    // when events reach it again.
    touch->moveTo(d->convertToGL(windowPixel), windowPixel);
    // Own references to touch and owner: the handler may finish the touch or remove the listener,
    // which erases or clears the entry.
    RefPtr<EventListener> owner(it->second.owner);
    if (!owner || !inputOpen() || !canDeliver(owner.get())) return;
    auto* l = static_cast<EventListenerTouchOneByOne*>(owner.get());
    if (!l->onTouchMoved) return;
    ++dispatching_;
    EventTouch event(EventTouch::Phase::Moved);
    event.setCurrentTarget(l->node_);
    l->onTouchMoved(touch.get(), &event);
    --dispatching_;
    if (dispatching_ == 0) compact();
}

void EventDispatcher::dispatchTouchEnded(int id, const Vec2& windowPixel) {
    finishTouch(id, windowPixel, false);
}

void EventDispatcher::dispatchTouchCancelled(int id, const Vec2& windowPixel) {
    finishTouch(id, windowPixel, true);
}

// The entry leaves the map before any handler runs, so a handler that ends the same id again finds
// nothing and the owner is not told twice.
void EventDispatcher::finishTouch(int id, const Vec2& windowPixel, bool cancelled) {
    deliverUnheardEnds();
    const auto it = touches_.find(id);
    if (it == touches_.end()) return;
    std::shared_ptr<Touch> touch = it->second.touch;
    EventListenerTouchOneByOne* owner = it->second.owner;  // its reference is ours now
    touches_.erase(it);
    touch->moveTo(Director::getInstance()->convertToGL(windowPixel), windowPixel);
    if (!owner) return;
    const RefPtr<EventListener> keep(owner);
    owner->release();
    // An owner that left the running scene hears nothing: what it held went
    // with it. One that cannot hear now hears a cancel once it can.
    if (!canHearEnd(owner)) return;
    if (!inputOpen() || !canDeliver(owner)) {
        // The parked entry needs a reference of its own, because the guard gives its one up on
        // return.
        owner->retain();
        unheard_.push_back(ActiveTouch{touch, owner});
        return;
    }
    const auto& handler = cancelled ? owner->onTouchCancelled : owner->onTouchEnded;
    if (!handler) return;
    ++dispatching_;
    EventTouch event(cancelled ? EventTouch::Phase::Cancelled : EventTouch::Phase::Ended);
    event.setCurrentTarget(owner->node_);
    handler(touch.get(), &event);
    --dispatching_;
    if (dispatching_ == 0) compact();
}

// Keys have no owner: each press or release walks the whole order until a handler stops the event.
// Eligibility is checked anew per listener, since an earlier handler may have disabled or removed
// a later one.
void EventDispatcher::dispatchKey(EventKeyboard::KeyCode code, bool pressed) {
    if (!inputOpen()) return;
    ++dispatching_;
    for (const RefPtr<EventListener>& ref : orderedListeners(EventListener::Kind::Keyboard)) {
        auto* l = static_cast<EventListenerKeyboard*>(ref.get());
        if (!canDeliver(l)) continue;
        const auto& handler = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (!handler) continue;
        EventKeyboard event(code, pressed);
        event.setCurrentTarget(l->node_);
        handler(code, &event);
        if (event.isStopped()) break;
    }
    --dispatching_;
    if (dispatching_ == 0) compact();
}

// No handler is called, not even for cancels. The map is emptied before the releases, so a
// listener destroyed by one of them sees no touches left.
void EventDispatcher::cancelAllTouches() {
    releaseUnheard();
    std::map<int, ActiveTouch> touches;
    touches.swap(touches_);
    for (auto& entry : touches) {
        if (entry.second.owner) entry.second.owner->release();
    }
}

size_t EventDispatcher::claimedTouchCount() const {
    size_t n = 0;
    for (const auto& entry : touches_) n += entry.second.owner ? 1 : 0;
    return n + unheard_.size();
}

// Parked ends are erased, while a touch still down keeps its entry with a null owner, so its later
// events are absorbed quietly. Callers need another reference to the listener, as each release
// here gives one up.
void EventDispatcher::dropTouchesOwnedBy(const EventListener* l) {
    for (auto it = unheard_.begin(); it != unheard_.end();) {
        if (it->owner != l) {
            ++it;
            continue;
        }
        const_cast<EventListener*>(l)->release();
        it = unheard_.erase(it);
    }
    for (auto& entry : touches_) {
        if (entry.second.owner == l) {
            entry.second.owner = nullptr;
            const_cast<EventListener*>(l)->release();
        }
    }
}

// May run only while dispatching_ is zero. The list is made consistent before any release, because
// destroying a listener can lead back into this class.
void EventDispatcher::compact() {
    std::vector<EventListener*> dropped;
    for (EventListener*& l : listeners_) {
        if (l->removed_) {
            dropped.push_back(l);
            l = nullptr;
        }
    }
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), nullptr), listeners_.end());
    for (EventListener* l : dropped) {
        // Cleared so that a listener someone else still holds can be added again as a new one,
        // with a new reference.
        l->removed_ = false;
        l->release();
    }
}

}  // namespace eng
