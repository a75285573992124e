// Listeners the event dispatcher calls. A listener bound to a node (scene
// graph priority) hears nothing while its node is off the running scene or
// paused, and dies with its node.
#pragma once

#include <functional>

#include "engine/base/Ref.h"

namespace eng {

class Node;
class Touch;

class Event {
public:
    enum class Type { Touch, Keyboard };
    explicit Event(Type t) : type_(t) {}
    Type getType() const { return type_; }
    // Seen by the dispatcher only after the handler returns: the current listener finishes, the
    // later ones are skipped.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    Node* getCurrentTarget() const { return target_; }
    void setCurrentTarget(Node* n) { target_ = n; }

private:
    Type type_;
    bool stopped_ = false;
    // Set by the dispatcher before each call; null for a fixed-priority listener.
    Node* target_ = nullptr;
};

class EventKeyboard : public Event {
public:
    // KEY_BACK is 6: the game tests that number.
    enum class KeyCode : int {
        KEY_NONE = 0,
        KEY_PAUSE = 1,
        KEY_SCROLL_LOCK = 2,
        KEY_PRINT = 3,
        KEY_SYSREQ = 4,
        KEY_BREAK = 5,
        KEY_BACK = 6,
        // The same value as KEY_BACK, so handlers cannot tell the two apart and a switch cannot
        // list both.
        KEY_ESCAPE = KEY_BACK,
        KEY_BACKSPACE = 7,
        KEY_TAB = 8,
        KEY_ENTER = 35,
        KEY_SPACE = 59,
        KEY_MENU = 15,
    };
    EventKeyboard(KeyCode code, bool pressed) : Event(Type::Keyboard), code_(code), pressed_(pressed) {}
    KeyCode getKeyCode() const { return code_; }
    bool isPressed() const { return pressed_; }

private:
    KeyCode code_;
    bool pressed_;
};

class EventTouch : public Event {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };
    explicit EventTouch(Phase p) : Event(Type::Touch), phase_(p) {}
    Phase getPhase() const { return phase_; }

private:
    Phase phase_;
};

// The private state is written by EventDispatcher, a friend; listeners only carry it. enabled_ is
// the exception, set by the owner.
class EventListener : public Ref {
public:
    enum class Kind { TouchOneByOne, Keyboard };
    Kind getKind() const { return kind_; }
    // Disabling keeps the registration, its place in the order and any claimed touch.
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    Node* getSceneGraphNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    bool isRegistered() const { return registered_; }

protected:
    explicit EventListener(Kind k) : kind_(k) {}

private:
    friend class EventDispatcher;
    Kind kind_;
    bool enabled_ = true;
    bool registered_ = false;
    // True between removal and the dispatcher's compact, while the list still holds its reference.
    // Adding the listener again in that time reuses the entry.
    bool removed_ = false;
    // A plain pointer, not retained; null means fixed priority.
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    // Registration number, the last tie-breaker between listeners of equal rank.
    unsigned long long order_ = 0;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    // Returning true claims the touch. A listener without this handler is skipped and can never
    // own one, so its other three handlers stay silent.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }

private:
    EventListenerTouchOneByOne() : EventListener(Kind::TouchOneByOne) {}
    // Takes effect only together with a claim: a began handler that returns false lets the touch
    // go on.
    bool swallow_ = false;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Kind::Keyboard) {}
};

}  // namespace eng
