#pragma once

#include <cstddef>
#include <list>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Action;
class Node;

/// Runs the actions of every node, once a frame from the Scheduler (`update(dt)`).
///
/// Ownership: the manager retains each registered action, and each target while it has at least one
/// action, so a node with running actions lives until they end or are removed (remove with clean-up does
/// that). References to removed actions and to targets left without actions go to the autorelease pool,
/// so nothing the manager lets go of is destroyed before the end of the frame. An action may therefore
/// remove, stop or free its own node, stop all its actions or add new ones from inside its step.
/// Actions added during `update` are started at once (start values are read when added) and take their
/// first step in the next frame; removals take effect at once, and a target paused during the pass has
/// its remaining actions wait from then on.
/// Targets are stepped in the order they first got an action, actions in the order they were added.
/// Main thread only. The Director owns the instance.
class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Starts `action` on `target`. `paused` is the target's state when it has no other action yet
    /// (a node that is not running adds its actions paused and resumes them when it enters).
    void addAction(Action* action, Node* target, bool paused);
    /// Stops and drops one action (found through its original target); unknown actions are ignored.
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    /// Stops the first action of `target` with `tag`.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    /// Drops every action of every target (tests and shutdown).
    void removeAllActions();
    /// The first running action of `target` with `tag`, or null.
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    /// Paused targets keep their actions but are not stepped. Targets without actions are ignored.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    /// Steps every action of every unpaused target by `dt` seconds and drops the finished ones.
    void update(float dt);

private:
    struct Element {
        Node* target = nullptr;
        /// Retained; a slot becomes null when its action is removed and is erased once no call is running.
        std::vector<Action*> actions;
        /// Non-null slots; 0 = the element is dropped (and the target let go) once no call is running.
        size_t live = 0;
        /// Slots below this index are stepped in the current pass; later ones were added during it.
        size_t stepLimit = 0;
        std::list<Element*>::iterator position;
        bool paused = false;
        /// Listed in _pending.
        bool pending = false;
    };
    class Busy;

    Element* findElement(const Node* target) const;
    /// Empties `slot`, then stops its action and hands the manager's reference to the autorelease pool.
    void retireSlot(Element* element, size_t slot);
    void retireAll(Element* element);
    /// Erases empty slots of the elements that lost actions and drops the empty elements. Runs only when
    /// the outermost call ends outside a pass, so pointers and indices held by outer calls stay valid.
    void flushPending();

    /// In the order targets got their first action; appended during a pass, never erased during one.
    std::list<Element*> _elements;
    std::unordered_map<const Node*, Element*> _byTarget;
    std::vector<Element*> _pending;
    /// Depth of public calls in progress (they re-enter from stop() and step()).
    int _depth = 0;
    bool _updating = false;
};

} // namespace engine
