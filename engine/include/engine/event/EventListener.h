#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace engine {

class Event;
class Node;

/// Base of the listeners the EventDispatcher calls.
///
/// A listener is registered once, either with scene-graph priority on a node (it then works only
/// while that node runs and is not paused; nodes drawn later hear first) or with a fixed priority
/// (negative before the scene graph, positive after, lower first). The dispatcher retains it while
/// registered; the node does not own it, but removing or cleaning up the node removes its listeners.
/// A listener removed during a dispatch gets no further calls, not even for a later phase of a touch.
class EventListener : public Ref {
public:
    enum class Type { Unknown, TouchOneByOne, TouchAllAtOnce, Keyboard, Custom };

    Type getType() const { return _type; }
    /// Key the dispatcher files the listener under: an event name for custom listeners.
    const std::string& getListenerID() const { return _listenerID; }
    /// A disabled listener stays registered but hears nothing.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    /// Paused by the dispatcher while its node is out of the running scene or paused.
    bool isPaused() const { return _paused; }
    bool isRegistered() const { return _registered; }
    /// Null for fixed-priority listeners.
    Node* getAssociatedNode() const { return _node; }
    /// 0 for scene-graph listeners.
    int getFixedPriority() const { return _fixedPriority; }
    /// False when a callback the type needs is missing; such a listener is not registered.
    virtual bool checkAvailable() const = 0;

protected:
    EventListener(Type type, std::string listenerID) : _type(type), _listenerID(std::move(listenerID)) {}
    /// Delivers a non-touch event (touch listeners are driven by the dispatcher directly).
    virtual void onEvent(Event* event) = 0;

private:
    friend class EventDispatcher;
    Type _type;
    std::string _listenerID;
    bool _enabled = true;
    bool _paused = false;
    bool _registered = false;
    Node* _node = nullptr;
    int _fixedPriority = 0;
};

} // namespace engine
