#pragma once

#include <functional>
#include <string>

#include "engine/event/EventListener.h"

namespace engine {

class EventCustom;

/// Hears the custom events dispatched under its name. Subclasses (e.g. physics contacts) may
/// deliver their own event types by overriding onEvent.
class EventListenerCustom : public EventListener {
public:
    using Callback = std::function<void(EventCustom*)>;

    static EventListenerCustom* create(const std::string& eventName, Callback callback);

    bool checkAvailable() const override { return static_cast<bool>(_callback); }

protected:
    EventListenerCustom(const std::string& eventName, Callback callback);
    void onEvent(Event* event) override;

    Callback _callback;
};

} // namespace engine
