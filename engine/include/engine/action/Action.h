#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

/// Base of everything a node can run with `Node::runAction`.
///
/// An action is driven by the ActionManager: `startWithTarget` when it is added, `step(dt)` once a frame
/// while its target is not paused, `stop` when it finishes or is removed. The target is not retained by the
/// action (the manager keeps it alive while the action is registered); `getOriginalTarget` survives `stop`.
/// One action object runs on one target at a time; composites (Sequence, RepeatForever, ...) retain their
/// inner actions and restart the same objects, so state captured by an inner action persists.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    /// Remembers the target and reads whatever start values the action needs from it.
    virtual void startWithTarget(Node* target);
    /// Ends the run: restores what the action promises to restore, then forgets the target.
    virtual void stop();
    virtual bool isDone() const;
    /// Advances by `dt` seconds.
    virtual void step(float dt);
    /// Applies progress `t` in 0..1 (1 = finished). Instants and leaves of the action tree do their work here.
    virtual void update(float t);

    /// Null before start and after stop.
    Node* getTarget() const { return _target; }
    /// The node passed to the latest startWithTarget; kept after stop.
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;

    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;

private:
    friend class ActionManager;
    /// Set while an ActionManager holds this action; guards against running one object twice.
    bool _managed = false;
};

} // namespace engine
