/*
 * Sets up a listener with the all-at-once touch type and its fixed ID; create() returns it
 * autoreleased, for the caller to retain.
 */
#include "engine/event/EventListenerTouchAllAtOnce.h"

namespace engine {

const char* const EventListenerTouchAllAtOnce::LISTENER_ID = "__touch_all_at_once";

EventListenerTouchAllAtOnce::EventListenerTouchAllAtOnce() : EventListener(Type::TouchAllAtOnce, LISTENER_ID) {}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create()
{
    auto* listener = new EventListenerTouchAllAtOnce();
    listener->autorelease();
    return listener;
}

} // namespace engine
