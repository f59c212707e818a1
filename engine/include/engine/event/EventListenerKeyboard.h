#pragma once

#include <functional>

#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListener.h"

namespace engine {

/// Key presses and releases. Every active keyboard listener hears every key (unless one stops
/// the event's propagation). At least one callback is required.
class EventListenerKeyboard : public EventListener {
public:
    static const char* const LISTENER_ID;
    using Callback = std::function<void(EventKeyboard::KeyCode, Event*)>;

    static EventListenerKeyboard* create();

    Callback onKeyPressed;
    Callback onKeyReleased;

    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }

protected:
    EventListenerKeyboard();
    void onEvent(Event* event) override;
};

} // namespace engine
