/*
 * Passes a keyboard event to the pressed or the released callback, depending on the key's state;
 * an unset callback is skipped.
 */
#include "engine/event/EventListenerKeyboard.h"

namespace engine {

const char* const EventListenerKeyboard::LISTENER_ID = "__keyboard";

EventListenerKeyboard::EventListenerKeyboard() : EventListener(Type::Keyboard, LISTENER_ID) {}

EventListenerKeyboard* EventListenerKeyboard::create()
{
    auto* listener = new EventListenerKeyboard();
    listener->autorelease();
    return listener;
}

void EventListenerKeyboard::onEvent(Event* event)
{
    // The cast is unchecked, so this listener must only be handed events that really are
    // EventKeyboard objects.
    auto* key = static_cast<EventKeyboard*>(event);
    // Copies: the callback may replace itself or free this listener's last outside reference.
    if (key->isPressed()) {
        if (onKeyPressed) {
            Callback callback = onKeyPressed;
            callback(key->getKeyCode(), event);
        }
    } else if (onKeyReleased) {
        Callback callback = onKeyReleased;
        callback(key->getKeyCode(), event);
    }
}

} // namespace engine
