/*
 * Hands out listeners already autoreleased, so one that is neither registered nor retained goes
 * when the pool drains.
 */
#include "engine/run/EventListener.h"

namespace eng {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new EventListenerKeyboard();
    l->autorelease();
    return l;
}

}  // namespace eng
