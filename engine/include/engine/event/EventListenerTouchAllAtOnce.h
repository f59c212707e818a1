#pragma once

#include <functional>
#include <vector>

#include "engine/event/EventListener.h"

namespace engine {

class Touch;

/// All touches of a phase in one call (multi-touch), minus those a swallowing one-by-one listener
/// claimed. Each Touch carries its id and start location. At least one callback is required.
class EventListenerTouchAllAtOnce : public EventListener {
public:
    static const char* const LISTENER_ID;
    using Callback = std::function<void(const std::vector<Touch*>&, Event*)>;

    static EventListenerTouchAllAtOnce* create();

    Callback onTouchesBegan;
    Callback onTouchesMoved;
    Callback onTouchesEnded;
    Callback onTouchesCancelled;

    bool checkAvailable() const override
    {
        return onTouchesBegan || onTouchesMoved || onTouchesEnded || onTouchesCancelled;
    }

protected:
    EventListenerTouchAllAtOnce();
    void onEvent(Event*) override {}
};

} // namespace engine
