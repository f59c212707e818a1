/*
 * Wraps a function as a listener whose ID is the event name, by which the dispatcher finds it.
 */
#include "engine/event/EventListenerCustom.h"

#include "engine/event/EventCustom.h"

namespace engine {

EventListenerCustom::EventListenerCustom(const std::string& eventName, Callback callback)
    : EventListener(Type::Custom, eventName), _callback(std::move(callback))
{
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, Callback callback)
{
    auto* listener = new EventListenerCustom(eventName, std::move(callback));
    listener->autorelease();
    return listener;
}

void EventListenerCustom::onEvent(Event* event)
{
    if (!_callback) return;
    // The copy keeps the function alive if it replaces _callback while running.
    Callback callback = _callback;
    callback(static_cast<EventCustom*>(event));
}

} // namespace engine
