#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Event;
class EventCustom;
class EventListener;
class EventListenerCustom;
class EventTouch;
class Node;

/// Delivers touch, keyboard and custom events to registered listeners.
///
/// Order: fixed priorities below 0 (lowest first), then scene-graph listeners in reverse draw order
/// (global z, then tree order with children of negative local z before their parent), then fixed
/// priorities above 0. Listeners added or removed while a dispatch runs take effect after the outermost
/// dispatch returns, except that a removed listener is never called again. The listener and its node
/// are retained for the duration of each call, so a callback may remove both.
/// The Director owns the instance; main thread only.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    /// Registers `listener` on `node`: it works while the node runs. Returns false (logged) when the
    /// listener is already registered or lacks a required callback.
    bool addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /// `priority` must not be 0.
    bool addEventListenerWithFixedPriority(EventListener* listener, int priority);
    /// Shortcut: a custom listener at fixed priority 1. Returns it (owned by the dispatcher).
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeEventListenersForListenerID(const std::string& listenerID);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    /// A disabled dispatcher drops every event.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    bool isDispatching() const { return _dispatchDepth > 0; }
    /// Registered listeners (including those waiting to be added) under an id.
    size_t getListenerCount(const std::string& listenerID) const;

    /// The tree changed (add, remove, z-order): scene-graph order must be recomputed. Called by Node.
    void markSceneGraphDirty() { ++_sceneGraphVersion; }

private:
    struct ListenerList {
        std::vector<EventListener*> listeners; // retained
        /// Sorted dispatch order cache; valid while both versions match.
        std::vector<EventListener*> sorted;
        uint64_t sortedGraphVersion = ~0ull;
        uint64_t sortedListVersion = ~0ull;
        uint64_t listVersion = 0;
    };

    bool addListener(EventListener* listener);
    void forceAdd(EventListener* listener);
    /// Unregisters now; the slot is erased at once or after the outermost dispatch.
    void unregister(EventListener* listener);
    void purgeRemoved();
    void applyPendingAdds();
    /// Listeners of `id` in dispatch order, filtered to registered ones (not yet availability).
    const std::vector<EventListener*>& sortedListeners(const std::string& id);
    void computeNodeOrder(const std::vector<EventListener*>& listeners);
    void visitForOrder(Node* node);
    static bool isAvailable(const EventListener* listener);

    void dispatchTouchEvent(EventTouch* event);
    void dispatchToListeners(Event* event, const std::string& id);

    std::unordered_map<std::string, ListenerList> _lists;
    std::vector<EventListener*> _toAdd; // retained
    std::unordered_map<const Node*, uint64_t> _nodeOrder;
    uint64_t _nodeOrderCounter = 0;
    uint64_t _sceneGraphVersion = 0;
    int _dispatchDepth = 0;
    bool _enabled = true;
    bool _hasRemoved = false;
};

} // namespace engine
