/*
 * Keeps event listeners grouped by listener ID and hands each event to them in priority order.
 * Registration appends to a per-ID list and bumps its version; sortedListeners() rebuilds the
 * cached order only when that version or the scene graph version has moved. Dispatching raises
 * _dispatchDepth, and while it is above zero new listeners wait in _toAdd and removed ones are
 * merely flagged as unregistered. When the outermost dispatch ends, purgeRemoved() and
 * applyPendingAdds() bring the lists up to date. The dispatcher holds one reference per registered
 * listener and gives it back on removal or in its destructor.
 */
#include "engine/event/EventDispatcher.h"

#include <algorithm>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/base/Vector.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchAllAtOnce.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/EventTouch.h"
#include "engine/event/Touch.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
constexpr const char* kTag = "EventDispatcher";

/// Holds a node (may be null) for the duration of one listener call.
class NodeGuard {
public:
    explicit NodeGuard(Node* node) : _node(node)
    {
        if (_node) _node->retain();
    }
    ~NodeGuard()
    {
        if (_node) _node->release();
    }
    // A copy would release the node a second time without having retained it.
    NodeGuard(const NodeGuard&) = delete;
    NodeGuard& operator=(const NodeGuard&) = delete;

private:
    Node* _node;
};

/// The node itself, or its whole subtree. Most calls are for one node (every node's destructor and
/// clean-up makes one), so that case allocates nothing.
class NodeSet {
public:
    NodeSet(Node* node, bool recursive) : _single(node)
    {
        // Without recursion the set stays empty and contains() decides by comparing with _single
        // alone.
        if (recursive) collect(node);
    }
    // Null never matches, so fixed-priority listeners, whose _node is null, are untouched by calls
    // made for a node.
    bool contains(const Node* node) const { return node && (node == _single || _subtree.count(node) != 0); }

private:
    void collect(Node* node)
    {
        _subtree.insert(node);
        for (Node* child : node->getChildren()) collect(child);
    }
    const Node* _single;
    std::unordered_set<const Node*> _subtree;
};
} // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher()
{
    // Entries flagged as removed but not yet purged still hold their reference, so the lists are
    // released without looking at _registered.
    for (auto& entry : _lists) {
        for (EventListener* listener : entry.second.listeners) {
            listener->_registered = false;
            listener->release();
        }
    }
    for (EventListener* listener : _toAdd) {
        listener->_registered = false;
        listener->release();
    }
}

// ---- registration ---------------------------------------------------------------------------

bool EventDispatcher::addListener(EventListener* listener)
{
    if (!listener) {
        ENGINE_LOGE(kTag, "add: null listener");
        return false;
    }
    // A second registration would put the listener in the lists twice and deliver each event to it
    // twice.
    if (listener->_registered) {
        ENGINE_LOGE(kTag, "add: listener '%s' is already registered", listener->_listenerID.c_str());
        return false;
    }
    if (!listener->checkAvailable()) {
        ENGINE_LOGE(kTag, "add: listener '%s' lacks a required callback", listener->_listenerID.c_str());
        return false;
    }
    listener->_registered = true;
    // This is the dispatcher's own reference. It is given back by unregister(), purgeRemoved() or
    // the destructor.
    listener->retain();
    // A listener added from inside a callback does not hear the event in progress; it joins its
    // list once the outermost dispatch has finished.
    if (_dispatchDepth > 0) {
        _toAdd.push_back(listener);
    } else {
        forceAdd(listener);
    }
    return true;
}

void EventDispatcher::forceAdd(EventListener* listener)
{
    // The first listener for an ID creates its list here.
    ListenerList& list = _lists[listener->_listenerID];
    list.listeners.push_back(listener);
    // Makes the cached order stale, so the next sortedListeners() call includes the new entry.
    ++list.listVersion;
}

bool EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    if (!node) {
        ENGINE_LOGE(kTag, "add: scene-graph listener without a node");
        return false;
    }
    // Checked here as well as in addListener(), because the fields below would otherwise be
    // overwritten on a listener that is already in use. A null listener passes through and is
    // refused by addListener().
    if (listener && listener->_registered) {
        ENGINE_LOGE(kTag, "add: listener '%s' is already registered", listener->_listenerID.c_str());
        return false;
    }
    if (listener) {
        listener->_node = node;
        // Zero marks a scene-graph listener: sortedListeners() then orders it by its node, and
        // isAvailable() requires that node to be running.
        listener->_fixedPriority = 0;
        listener->_paused = false;
    }
    return addListener(listener);
}

bool EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority)
{
    // With priority 0 and no node, sortedListeners() would put the listener in none of its three
    // groups and it would never be called.
    if (priority == 0) {
        ENGINE_LOGE(kTag, "add: fixed priority 0 is reserved for scene-graph listeners");
        return false;
    }
    if (listener && listener->_registered) {
        ENGINE_LOGE(kTag, "add: listener '%s' is already registered", listener->_listenerID.c_str());
        return false;
    }
    if (listener) {
        // A node left from an earlier scene-graph registration would let calls made for that node
        // pause or remove this listener.
        listener->_node = nullptr;
        listener->_fixedPriority = priority;
        listener->_paused = false;
    }
    return addListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback)
{
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    // Priority 1 places it after the scene-graph listeners. The caller gets a borrowed pointer,
    // backed by the dispatcher's reference while registered, or null if registration was refused.
    return addEventListenerWithFixedPriority(listener, 1) ? listener : nullptr;
}

void EventDispatcher::unregister(EventListener* listener)
{
    // Makes a repeated removal harmless: the dispatcher's reference is given back only once.
    if (!listener->_registered) return;
    listener->_registered = false;
    // The node may be freed right after; nothing may reach it through the listener.
    listener->_node = nullptr;
    if (listener->_type == EventListener::Type::TouchOneByOne) {
        // Claims end with the registration, so a touch in progress is not picked up again if the
        // listener is added later.
        static_cast<EventListenerTouchOneByOne*>(listener)->unclaimAll();
    }

    // A listener still waiting in _toAdd is in no list yet, so it can be dropped at once even
    // during a dispatch.
    auto pending = std::find(_toAdd.begin(), _toAdd.end(), listener);
    if (pending != _toAdd.end()) {
        _toAdd.erase(pending);
        listener->release();
        return;
    }
    // The list keeps the entry and its reference until purgeRemoved(). Until then isAvailable()
    // skips it because _registered is already false.
    if (_dispatchDepth > 0) {
        // Erased after the outermost dispatch: the running loops hold copies of the lists.
        _hasRemoved = true;
        return;
    }
    auto found = _lists.find(listener->_listenerID);
    if (found == _lists.end()) return;
    auto& listeners = found->second.listeners;
    auto it = std::find(listeners.begin(), listeners.end(), listener);
    if (it == listeners.end()) return;
    listeners.erase(it);
    ++found->second.listVersion;
    // Comes last because it may destroy the listener, which must be out of the list by then.
    listener->release();
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    if (listener) unregister(listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive)
{
    if (!node) return;
    const NodeSet nodes(node, recursive);
    // Collected first and removed afterwards, since unregister() erases from the very vectors
    // being walked here.
    std::vector<EventListener*> doomed;
    for (auto& entry : _lists) {
        for (EventListener* listener : entry.second.listeners) {
            if (listener->_registered && nodes.contains(listener->_node)) doomed.push_back(listener);
        }
    }
    for (EventListener* listener : _toAdd) {
        if (nodes.contains(listener->_node)) doomed.push_back(listener);
    }
    for (EventListener* listener : doomed) unregister(listener);
}

void EventDispatcher::removeEventListenersForListenerID(const std::string& listenerID)
{
    std::vector<EventListener*> doomed;
    auto found = _lists.find(listenerID);
    if (found != _lists.end()) {
        for (EventListener* listener : found->second.listeners) {
            if (listener->_registered) doomed.push_back(listener);
        }
    }
    for (EventListener* listener : _toAdd) {
        if (listener->_listenerID == listenerID) doomed.push_back(listener);
    }
    for (EventListener* listener : doomed) unregister(listener);
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName)
{
    // A custom listener uses its event name as its listener ID, so the two removals are the same.
    removeEventListenersForListenerID(eventName);
}

void EventDispatcher::removeAllEventListeners()
{
    std::vector<EventListener*> doomed;
    for (auto& entry : _lists) {
        for (EventListener* listener : entry.second.listeners) {
            if (listener->_registered) doomed.push_back(listener);
        }
    }
    // Copied rather than walked directly, because unregister() erases each one from _toAdd.
    doomed.insert(doomed.end(), _toAdd.begin(), _toAdd.end());
    for (EventListener* listener : doomed) unregister(listener);
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive)
{
    if (!node) return;
    const NodeSet nodes(node, recursive);
    for (auto& entry : _lists) {
        for (EventListener* listener : entry.second.listeners) {
            // A plain flag, not a count: after two pauses a single resume makes the listener
            // available again.
            if (nodes.contains(listener->_node)) listener->_paused = true;
        }
    }
    // Listeners added during the running dispatch are included, so they enter their list already
    // paused.
    for (EventListener* listener : _toAdd) {
        if (nodes.contains(listener->_node)) listener->_paused = true;
    }
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive)
{
    if (!node) return;
    const NodeSet nodes(node, recursive);
    for (auto& entry : _lists) {
        for (EventListener* listener : entry.second.listeners) {
            if (nodes.contains(listener->_node)) listener->_paused = false;
        }
    }
    for (EventListener* listener : _toAdd) {
        if (nodes.contains(listener->_node)) listener->_paused = false;
    }
}

size_t EventDispatcher::getListenerCount(const std::string& listenerID) const
{
    size_t count = 0;
    auto found = _lists.find(listenerID);
    if (found != _lists.end()) {
        // Listeners awaiting purge are left out, while paused and disabled ones still count.
        for (const EventListener* listener : found->second.listeners) count += listener->_registered ? 1 : 0;
    }
    for (const EventListener* listener : _toAdd) count += listener->_listenerID == listenerID ? 1 : 0;
    return count;
}

void EventDispatcher::purgeRemoved()
{
    if (!_hasRemoved) return;
    _hasRemoved = false;
    std::vector<EventListener*> released;
    for (auto& entry : _lists) {
        auto& listeners = entry.second.listeners;
        // Stable, because registration order decides between listeners of equal priority.
        auto split = std::stable_partition(listeners.begin(), listeners.end(),
                                           [](const EventListener* l) { return l->_registered; });
        if (split == listeners.end()) continue;
        released.insert(released.end(), split, listeners.end());
        listeners.erase(split, listeners.end());
        // The cached order still contains the pointers about to be released; the new version
        // forces a rebuild before it is used again.
        ++entry.second.listVersion;
    }
    // Released last: a destructor run from here may call back into the dispatcher.
    for (EventListener* listener : released) listener->release();
}

void EventDispatcher::applyPendingAdds()
{
    std::vector<EventListener*> pending;
    pending.swap(_toAdd);
    for (EventListener* listener : pending) forceAdd(listener);
}

// ---- order ----------------------------------------------------------------------------------

void EventDispatcher::visitForOrder(Node* node)
{
    // Same walk as drawing: children with negative z, the node, then the rest.
    node->sortAllChildren();
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children.at(i)->getLocalZOrder() < 0; ++i) visitForOrder(children.at(i));
    // Ranks rise in visit order. For a node P with children A (z -1) and B (z 0), A gets 1, P gets
    // 2 and B gets 3, so touches reach B first, then P, then A.
    _nodeOrder[node] = ++_nodeOrderCounter;
    for (; i < children.size(); ++i) visitForOrder(children.at(i));
}

void EventDispatcher::computeNodeOrder(const std::vector<EventListener*>& listeners)
{
    _nodeOrder.clear();
    _nodeOrderCounter = 0;
    std::vector<Node*> roots;
    for (const EventListener* listener : listeners) {
        Node* node = listener->_node;
        if (!node) continue;
        while (node->getParent()) node = node->getParent();
        // Each tree is walked once however many listeners it has. The counter runs on across
        // roots, so nodes of a later root rank above those of an earlier one.
        if (std::find(roots.begin(), roots.end(), node) == roots.end()) roots.push_back(node);
    }
    for (Node* root : roots) visitForOrder(root);
}

const std::vector<EventListener*>& EventDispatcher::sortedListeners(const std::string& id)
{
    // Static, so the returned reference stays valid for an ID that has no list.
    static const std::vector<EventListener*> kEmpty;
    auto found = _lists.find(id);
    if (found == _lists.end()) return kEmpty;
    ListenerList& list = found->second;
    // Both versions must match: the first covers added and purged listeners, the second changes in
    // the scene graph.
    if (list.sortedListVersion == list.listVersion && list.sortedGraphVersion == _sceneGraphVersion) return list.sorted;

    std::vector<EventListener*> before;
    std::vector<EventListener*> graph;
    std::vector<EventListener*> after;
    for (EventListener* listener : list.listeners) {
        // Entries flagged for removal have lost their node and must not reach the sort.
        if (!listener->_registered) continue;
        if (listener->_fixedPriority < 0) {
            before.push_back(listener);
        } else if (listener->_fixedPriority > 0) {
            after.push_back(listener);
        } else if (listener->_node) {
            graph.push_back(listener);
        }
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        return a->_fixedPriority < b->_fixedPriority;
    };
    // Lower numbers go first in both groups: -5 runs before -1, and 1 before 10. Ties keep
    // registration order.
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);
    if (!graph.empty()) {
        // Must run before the sort, which reads the ranks from _nodeOrder. Listeners on the same
        // node have equal ranks and keep registration order.
        computeNodeOrder(graph);
        // Reverse draw order: higher global z first, then the later-visited node first.
        std::stable_sort(graph.begin(), graph.end(), [this](const EventListener* a, const EventListener* b) {
            const float za = a->_node->getGlobalZOrder();
            const float zb = b->_node->getGlobalZOrder();
            if (za != zb) return za > zb;
            return _nodeOrder[a->_node] > _nodeOrder[b->_node];
        });
    }
    list.sorted.clear();
    list.sorted.insert(list.sorted.end(), before.begin(), before.end());
    list.sorted.insert(list.sorted.end(), graph.begin(), graph.end());
    list.sorted.insert(list.sorted.end(), after.begin(), after.end());
    list.sortedListVersion = list.listVersion;
    list.sortedGraphVersion = _sceneGraphVersion;
    return list.sorted;
}

bool EventDispatcher::isAvailable(const EventListener* listener)
{
    if (!listener->_registered || !listener->_enabled || listener->_paused) return false;
    // Fixed-priority listeners depend on no node; scene-graph listeners hear events only while
    // their node is running.
    if (listener->_fixedPriority != 0) return true;
    return listener->_node && listener->_node->isRunning();
}

// ---- dispatch -------------------------------------------------------------------------------

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData)
{
    // The event lives on this stack frame, so listeners may use it only until their callback
    // returns.
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchEvent(Event* event)
{
    if (!_enabled || !event) return;
    // Callbacks may dispatch further events. An inner dispatch returns to a depth of at least 1,
    // so the lists are not edited until the outermost one is done.
    ++_dispatchDepth;
    switch (event->getType()) {
    case Event::Type::Touch:
        dispatchTouchEvent(static_cast<EventTouch*>(event));
        break;
    case Event::Type::Keyboard:
        dispatchToListeners(event, EventListenerKeyboard::LISTENER_ID);
        break;
    case Event::Type::Custom:
        dispatchToListeners(event, static_cast<EventCustom*>(event)->getEventName());
        break;
    }
    --_dispatchDepth;
    if (_dispatchDepth == 0) {
        purgeRemoved();
        applyPendingAdds();
    }
}

void EventDispatcher::dispatchToListeners(Event* event, const std::string& id)
{
    // The copy retains every listener for the whole pass, so one may free another.
    Vector<EventListener*> listeners;
    // Copied before the first callback, because a nested dispatch for the same ID may rebuild the
    // cached vector that sortedListeners() refers to.
    for (EventListener* listener : sortedListeners(id)) listeners.pushBack(listener);
    for (EventListener* listener : listeners) {
        // Tested right before each call, since an earlier listener may have removed, disabled or
        // paused this one.
        if (!isAvailable(listener)) continue;
        // Read once into a local: a callback that removes its own listener sets listener->_node to
        // null, while the guard still has to release this node.
        Node* node = listener->_node;
        NodeGuard guard(node);
        event->_currentTarget = node;
        listener->onEvent(event);
        if (event->isStopped()) break;
    }
    event->_currentTarget = nullptr;
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event)
{
    using Code = EventTouch::EventCode;
    const Code code = event->getEventCode();
    // Keeps the touches alive through all callbacks and leaves out null entries; the raw pointers
    // in remaining rely on it.
    Vector<Touch*> heldTouches;
    for (Touch* touch : event->getTouches()) {
        if (touch) heldTouches.pushBack(touch);
    }
    Vector<EventListener*> oneByOne;
    for (EventListener* listener : sortedListeners(EventListenerTouchOneByOne::LISTENER_ID)) {
        oneByOne.pushBack(listener);
    }
    // Both lists are fixed before any callback runs, so changes made by one-by-one listeners show
    // up only through isAvailable().
    Vector<EventListener*> allAtOnce;
    for (EventListener* listener : sortedListeners(EventListenerTouchAllAtOnce::LISTENER_ID)) {
        allAtOnce.pushBack(listener);
    }

    // Touches that nobody swallowed. If touches 1 and 2 arrive and a one-by-one listener swallows
    // 1, the all-at-once listeners receive only 2.
    std::vector<Touch*> remaining(heldTouches.begin(), heldTouches.end());
    for (Touch* touch : heldTouches) {
        bool swallowed = false;
        for (EventListener* base : oneByOne) {
            if (!isAvailable(base)) continue;
            auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
            Node* node = listener->_node;
            NodeGuard guard(node);
            event->_currentTarget = node;
            bool claimed = false;
            switch (code) {
            case Code::Began:
                if (listener->onTouchBegan) {
                    // Called through a copy, so the callback may replace or clear the listener's
                    // own member while it runs.
                    auto callback = listener->onTouchBegan;
                    claimed = callback(touch, event);
                    // A listener removed by its own began callback does not keep the touch.
                    if (claimed && listener->_registered) listener->claim(touch);
                }
                break;
            case Code::Moved:
                // Moves go only to listeners whose began callback returned true for this touch.
                if (listener->hasClaimed(touch)) {
                    claimed = true;
                    if (listener->onTouchMoved) {
                        auto callback = listener->onTouchMoved;
                        callback(touch, event);
                    }
                }
                break;
            case Code::Ended:
            case Code::Cancelled:
                // The claim is dropped before the callback runs, and the result tells whether
                // there was one. Listeners that never claimed the touch are not told of its end.
                if (listener->unclaim(touch)) {
                    claimed = true;
                    auto callback = code == Code::Ended ? listener->onTouchEnded : listener->onTouchCancelled;
                    if (callback) callback(touch, event);
                }
                break;
            }
            // A listener that removed itself during the callback no longer swallows, so the touch
            // goes on to the next one.
            if (claimed && listener->_registered && listener->_swallowTouches) swallowed = true;
            // Swallowing ends the pass for this touch only; stopping the event also ends the outer
            // loop and skips the all-at-once listeners.
            if (swallowed || event->isStopped()) break;
        }
        if (code == Code::Ended || code == Code::Cancelled) {
            // Claimers that were paused or left the scene meanwhile hear nothing but must let go.
            for (EventListener* base : oneByOne) static_cast<EventListenerTouchOneByOne*>(base)->unclaim(touch);
        }
        if (swallowed) {
            auto it = std::find(remaining.begin(), remaining.end(), touch);
            if (it != remaining.end()) remaining.erase(it);
        }
        if (event->isStopped()) break;
    }

    if (!remaining.empty() && !event->isStopped()) {
        for (EventListener* base : allAtOnce) {
            if (!isAvailable(base)) continue;
            auto* listener = static_cast<EventListenerTouchAllAtOnce*>(base);
            EventListenerTouchAllAtOnce::Callback callback;
            switch (code) {
            case Code::Began: callback = listener->onTouchesBegan; break;
            case Code::Moved: callback = listener->onTouchesMoved; break;
            case Code::Ended: callback = listener->onTouchesEnded; break;
            case Code::Cancelled: callback = listener->onTouchesCancelled; break;
            }
            // A listener without a handler for this phase is passed over and the rest still get
            // the touches.
            if (!callback) continue;
            Node* node = listener->_node;
            NodeGuard guard(node);
            event->_currentTarget = node;
            callback(remaining, event);
            if (event->isStopped()) break;
        }
    }
    // The event may outlive this call, but the node is guarded only during a callback, so no
    // pointer to it is left behind.
    event->_currentTarget = nullptr;
}

} // namespace engine
