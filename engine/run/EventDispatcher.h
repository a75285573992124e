// Delivers touches and keys to listeners. Scene-graph listeners are asked
// front-most node first (the reverse of draw order); fixed-priority ones
// with a negative priority before them and positive after. A touch belongs
// to the listener whose began handler claimed it. A touch that begins while
// input is off is nobody's. A claimed touch that ends while its owner cannot
// hear (the whole switch or its own off, its node paused) reaches it as a
// cancel as soon as it can hear again, so no held state outlives its finger,
// while a scene that switched input off for an animation still finishes it
// undisturbed.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/base/Types.h"
#include "engine/run/EventListener.h"
#include "engine/run/Touch.h"

namespace eng {

class Node;
class Scene;

class EventDispatcher {
public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();

    // The whole-dispatcher switch: while off no listener hears anything.
    // Switching it back on frees the scene that owned the switch.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // The scene that turned the switch off (see Scene::setOwnsInputSwitch);
    // a new owner takes the flag from the previous one. Not retained.
    void setInputSwitchOwner(Scene* scene);
    Scene* getInputSwitchOwner() const { return switchOwner_; }

    // Entry points for the host: window pixels, origin top left.
    void dispatchTouchBegan(int id, const Vec2& windowPixel);
    void dispatchTouchMoved(int id, const Vec2& windowPixel);
    void dispatchTouchEnded(int id, const Vec2& windowPixel);
    void dispatchTouchCancelled(int id, const Vec2& windowPixel);
    void dispatchKey(EventKeyboard::KeyCode code, bool pressed);

    // Drops every touch in progress (a scene change); claimed listeners get
    // no further events for them.
    void cancelAllTouches();
    size_t listenerCount() const { return listeners_.size(); }
    // Claimed touches still down, or ended and not yet heard.
    size_t claimedTouchCount() const;
    // Delivers, as cancels, the ends of claimed touches whose owners can
    // hear again. The director calls it every frame; every dispatch does
    // too, so that an end comes before the next touch.
    void deliverUnheardEnds();

private:
    struct ActiveTouch {
        std::shared_ptr<Touch> touch;                 // shared: a handler may end the touch under us
        EventListenerTouchOneByOne* owner = nullptr;  // retained
    };

    bool canDeliver(const EventListener* l) const;
    bool canHearEnd(const EventListener* l) const;
    // Input is dropped while the switch is off or a transition runs.
    bool inputOpen() const;
    std::vector<RefPtr<EventListener>> orderedListeners(EventListener::Kind kind) const;
    void finishTouch(int id, const Vec2& windowPixel, bool cancelled);
    void dropTouchesOwnedBy(const EventListener* l);
    void releaseUnheard();
    void compact();

    std::vector<EventListener*> listeners_;  // one reference each
    std::map<int, ActiveTouch> touches_;
    std::vector<ActiveTouch> unheard_;  // ended while their owners could not hear
    bool enabled_ = true;
    Scene* switchOwner_ = nullptr;
    int dispatching_ = 0;
    unsigned long long nextOrder_ = 1;
};

}  // namespace eng
