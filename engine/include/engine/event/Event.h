#pragma once

namespace engine {

class Node;

/// Base of everything the EventDispatcher delivers. Events are plain values owned by whoever
/// dispatches them (usually on the stack); listeners must not keep pointers to them after the call.
class Event {
public:
    enum class Type { Touch, Keyboard, Custom };

    virtual ~Event() = default;
    Type getType() const { return _type; }
    /// Stops delivery to the listeners that have not seen the event yet.
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    /// The node of the listener being called (null for fixed-priority listeners).
    Node* getCurrentTarget() const { return _currentTarget; }

protected:
    explicit Event(Type type) : _type(type) {}

private:
    friend class EventDispatcher;
    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

} // namespace engine
