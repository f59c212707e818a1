#pragma once

#include <vector>

#include "engine/event/Event.h"

namespace engine {

class Touch;

/// A phase of one or more touches. The touches are not retained by the event; the dispatcher keeps
/// them alive while it delivers the event.
class EventTouch : public Event {
public:
    enum class EventCode { Began, Moved, Ended, Cancelled };

    EventTouch(EventCode code, std::vector<Touch*> touches)
        : Event(Type::Touch), _code(code), _touches(std::move(touches))
    {
    }
    EventCode getEventCode() const { return _code; }
    const std::vector<Touch*>& getTouches() const { return _touches; }

private:
    EventCode _code;
    std::vector<Touch*> _touches;
};

} // namespace engine
