/*
 * Implements the scene tree: ownership of children, transforms, inherited colour and opacity,
 * enter and exit, and the drawing walk. Changes mostly set dirty flags, and the work is done
 * later: sortAllChildren() orders siblings, and getNodeToParentTransform() rebuilds the cached
 * matrix. Actions, schedules and event listeners live in managers reached through the Director,
 * keyed by the node. They are registered as paused while the node is not running, and onEnter()
 * and onExit() resume and pause them. Callbacks may change the tree while it is being walked, so
 * the life cycle methods iterate over copies of the child list and recheck each child's state.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/base/Assert.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// Global so that re-added or re-ordered nodes sort after every earlier arrival, whatever their parent.
uint64_t g_orderOfArrival = 0;
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;

// Scales one channel by another, with 255 as 1.0, rounding down. A factor of 255 returns the value
// unchanged, which callers use to mean "no parent influence"; 128 by 128 gives 16384 / 255 = 64.
uint8_t multiplyChannel(uint8_t value, uint8_t factor)
{
    return static_cast<uint8_t>(static_cast<unsigned>(value) * factor / 255u);
}
} // namespace

Node::Node() = default;

Node* Node::create()
{
    Node* node = new Node();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool Node::init() { return true; }

Node::~Node()
{
    ENGINE_ASSERT(!_running, "a running node was destroyed: its parent must retain it");
    // A child may outlive this node if something else retains it, so its back pointer must not be
    // left dangling. Children get neither onExit() nor cleanup() from here.
    for (Node* child : _children) child->_parent = nullptr;
    _children.clear();
    if (_userObject) {
        _userObject->release();
        _userObject = nullptr;
    }
    if (_physicsBody) {
        _physicsBody->onDetach();
        _physicsBody->release();
        _physicsBody = nullptr;
    }
    // Nothing may keep a pointer to this node once it is gone.
    Director* director = Director::getInstance();
    director->getScheduler()->unscheduleAllForTarget(this);
    director->getActionManager()->removeAllActionsFromTarget(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
}

Scheduler* Node::scheduler() const { return Director::getInstance()->getScheduler(); }
ActionManager* Node::actionManager() const { return Director::getInstance()->getActionManager(); }
EventDispatcher* Node::eventDispatcher() const { return Director::getInstance()->getEventDispatcher(); }

// ---- tree -----------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChildHelper(child, child ? child->_localZOrder : 0, 0, "", false); }

void Node::addChild(Node* child, int localZOrder)
{
    addChildHelper(child, localZOrder, 0, child ? child->_name : std::string(), false);
}

void Node::addChild(Node* child, int localZOrder, int tag) { addChildHelper(child, localZOrder, tag, "", true); }

void Node::addChild(Node* child, int localZOrder, const std::string& name)
{
    addChildHelper(child, localZOrder, 0, name, false);
}

// Common path of the addChild() overloads. The order matters: the child is linked first, then
// takes over inherited colour and opacity, and enters last, so its enter callbacks see a finished
// parent link and final displayed values.
void Node::addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag)
{
    ENGINE_ASSERT(child != nullptr, "addChild of null");
    ENGINE_ASSERT(child->_parent == nullptr, "child already has a parent");
    ENGINE_ASSERT(child != this, "a node cannot be its own child");
    if (setTag) {
        child->_tag = tag;
    } else if (!name.empty() || child->_name.empty()) {
        child->_name = name;
    }
    _children.pushBack(child);
    child->_parent = this;
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = ++g_orderOfArrival;
    // The child's own matrix may be unchanged, but its world transform now depends on a new
    // parent, so the next visit must report it as changed.
    child->_transformChangedSinceVisit = true;
    _reorderChildDirty = true;
    eventDispatcher()->markSceneGraphDirty();

    if (_cascadeOpacityEnabled) child->updateDisplayedOpacity(_displayedOpacity);
    if (_cascadeColorEnabled) child->updateDisplayedColor(_displayedColor);

    if (_running && !child->_running) {
        child->onEnter();
        // Checked again because the child's enter callbacks may have taken it out of the tree.
        if (child->_running) child->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanup)
{
    // Null, or a child of some other node, is ignored.
    if (!child || child->_parent != this) return;
    detachChild(child, _children.getIndex(child), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup)
{
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    // The copy keeps every child alive while exit and clean-up callbacks run, whatever they remove.
    Vector<Node*> children = _children;
    for (Node* child : children) {
        // An earlier child's callback may already have removed or moved this one.
        if (child->_parent != this) continue;
        // The child is still linked to this node here, so its exit and clean-up code can reach its
        // parent and siblings.
        if (child->_running) child->onExit();
        if (cleanup) child->cleanup();
    }
    // Children added by those callbacks arrived later than every child of the copy and stay.
    uint64_t lastArrival = 0;
    for (Node* child : children) lastArrival = std::max(lastArrival, child->_orderOfArrival);
    Vector<Node*> kept;
    for (Node* child : _children) {
        if (child->_orderOfArrival > lastArrival) {
            kept.pushBack(child);
        } else {
            child->_parent = nullptr;
        }
    }
    // After the swap the old list sits in the local vector. Its references, and those of the copy,
    // are dropped on return, so any child destroyed then finds this node's list already settled.
    _children.swap(kept);
    eventDispatcher()->markSceneGraphDirty();
}

void Node::detachChild(Node* child, long /*index*/, bool cleanup)
{
    // Held until the end: exit callbacks may drop the last other reference.
    child->retain();
    if (child->_running) child->onExit();
    if (cleanup) child->cleanup();
    // An exit callback may already have moved the child elsewhere.
    if (child->_parent == this) {
        child->_parent = nullptr;
        _children.eraseObject(child);
    }
    eventDispatcher()->markSceneGraphDirty();
    child->release();
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (_parent) _parent->removeChild(this, cleanup);
}

// Looks at direct children and returns the first match in list order. With duplicate tags, the
// match can change once sortAllChildren() has reordered the list.
Node* Node::getChildByTag(int tag) const
{
    for (Node* child : _children) {
        if (child->_tag == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const
{
    if (name.empty()) return nullptr;
    for (Node* child : _children) {
        if (child->_name == name) return child;
    }
    return nullptr;
}

Scene* Node::getScene() const
{
    const Node* root = this;
    while (root->_parent) root = root->_parent;
    // The root may be this node itself. A tree not attached to a scene yields null, and the kind
    // check is what makes the downcast valid.
    return root->isKind(Kind::Scene) ? static_cast<Scene*>(const_cast<Node*>(root)) : nullptr;
}

void Node::setLocalZOrder(int z)
{
    // Setting the same value keeps the node's place among its equals, whereas a real change moves
    // it behind them. With A, B and C all at 0, setting B to 1 and back to 0 gives A, C, B.
    if (_localZOrder == z) return;
    _localZOrder = z;
    if (_parent) {
        _orderOfArrival = ++g_orderOfArrival;
        _parent->_reorderChildDirty = true;
        eventDispatcher()->markSceneGraphDirty();
    }
}

// Does not affect the order among siblings, which depends on the local value, so the parent needs
// no re-sort.
void Node::setGlobalZOrder(float z)
{
    if (_globalZOrder == z) return;
    _globalZOrder = z;
    eventDispatcher()->markSceneGraphDirty();
}

void Node::sortAllChildren()
{
    if (!_reorderChildDirty) return;
    // Arrival numbers break ties between equal local values, so later additions come later in the
    // list and are drawn later.
    _children.stableSort([](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _reorderChildDirty = false;
}

void Node::setUserObject(Ref* object) { assignRetained(_userObject, object); }

// ---- geometry -------------------------------------------------------------------------------

void Node::markTransformDirty()
{
    _transformDirty = true;
    _transformChangedSinceVisit = true;
    ++_transformVersion;
}

void Node::setPosition(const Vec2& position)
{
    if (_position == position) return;
    _position = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor)
{
    if (_anchorPoint == anchor) return;
    _anchorPoint = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const
{
    return Vec2(_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height);
}

// The anchor is a fraction of the size, so a resize moves the anchor offset and the matrix has to
// be rebuilt.
void Node::setContentSize(const Size& size)
{
    if (_contentSize == size) return;
    _contentSize = size;
    markTransformDirty();
}

void Node::setScale(float scale)
{
    if (_scaleX == scale && _scaleY == scale) return;
    _scaleX = scale;
    _scaleY = scale;
    markTransformDirty();
}

void Node::setScaleX(float scaleX)
{
    if (_scaleX == scaleX) return;
    _scaleX = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY)
{
    if (_scaleY == scaleY) return;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees)
{
    if (_rotation == degrees) return;
    _rotation = degrees;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore)
{
    if (_ignoreAnchorPointForPosition == ignore) return;
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

// Rebuilds the cached matrix on the first query after a change. The returned reference is to that
// cache, so its contents change when a later query rebuilds it.
const AffineTransform& Node::getNodeToParentTransform() const
{
    if (!_transformDirty) return _transform;
    // T(position) * R(clockwise) * S * T(-anchor): scale and rotation pivot on the anchor point.
    float cosR = 1.f;
    float sinR = 0.f;
    if (_rotation != 0.f) {
        const float radians = _rotation * kDegToRad;
        cosR = std::cos(radians);
        sinR = std::sin(radians);
    }
    AffineTransform t;
    t.a = cosR * _scaleX;
    // The signs make positive degrees turn clockwise with y pointing up: at 90 degrees and scale
    // 1, the point (1, 0) maps to (0, -1).
    t.b = -sinR * _scaleX;
    t.c = sinR * _scaleY;
    t.d = cosR * _scaleY;
    const Vec2 anchor = getAnchorPointInPoints();
    Vec2 origin = _position;
    if (_ignoreAnchorPointForPosition) origin += anchor;
    // Chosen so that the anchor lands exactly on the origin. With size 100 by 50, a middle anchor,
    // position (200, 100) and scale 2, the anchor is (50, 25) and the translation is (200 - 100,
    // 100 - 50) = (100, 50).
    t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
    _transform = t;
    _transformDirty = false;
    return _transform;
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }

AffineTransform Node::getNodeToWorldTransform() const
{
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor goes on the left, so the node's own transform applies first and the root's
    // last. This is the same order visit() uses on the way down.
    for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const
{
    // Measures from the anchor instead of the lower-left corner. For a 100 by 50 node with a
    // middle anchor, its centre is (50, 25) in node space and (0, 0) here.
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const
{
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// The result is in the parent's space and covers this node's content size; children that reach
// beyond it are not counted.
Rect Node::getBoundingBox() const
{
    return getNodeToParentTransform().apply(Rect(0.f, 0.f, _contentSize.width, _contentSize.height));
}

// ---- colour ---------------------------------------------------------------------------------

void Node::setOpacity(uint8_t opacity)
{
    _realOpacity = opacity;
    const uint8_t parentOpacity =
        (_parent && _parent->_cascadeOpacityEnabled) ? _parent->_displayedOpacity : static_cast<uint8_t>(255);
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity)
{
    _displayedOpacity = multiplyChannel(_realOpacity, parentOpacity);
    if (_cascadeOpacityEnabled) {
        // Passes on the displayed value, not the real one, so each level adds its own factor. The
        // walk stops at a node that does not cascade.
        for (Node* child : _children) child->updateDisplayedOpacity(_displayedOpacity);
    }
}

void Node::setColor(const Color3B& color)
{
    _realColor = color;
    const Color3B parentColor =
        (_parent && _parent->_cascadeColorEnabled) ? _parent->_displayedColor : Color3B::white();
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor)
{
    _displayedColor = Color3B(multiplyChannel(_realColor.r, parentColor.r),
                              multiplyChannel(_realColor.g, parentColor.g),
                              multiplyChannel(_realColor.b, parentColor.b));
    if (_cascadeColorEnabled) {
        for (Node* child : _children) child->updateDisplayedColor(_displayedColor);
    }
}

void Node::setCascadeOpacityEnabled(bool enabled)
{
    if (_cascadeOpacityEnabled == enabled) return;
    _cascadeOpacityEnabled = enabled;
    // Switching off passes 255, which returns the children to their own opacity at once.
    const uint8_t passed = enabled ? _displayedOpacity : static_cast<uint8_t>(255);
    for (Node* child : _children) child->updateDisplayedOpacity(passed);
}

void Node::setCascadeColorEnabled(bool enabled)
{
    if (_cascadeColorEnabled == enabled) return;
    _cascadeColorEnabled = enabled;
    const Color3B passed = enabled ? _displayedColor : Color3B::white();
    for (Node* child : _children) child->updateDisplayedColor(passed);
}

// ---- life cycle -----------------------------------------------------------------------------

void Node::onEnter()
{
    // The callback runs before the node counts as running, so children it adds enter once, below.
    if (_onEnterCallback) {
        // Called through a copy so that a callback may replace or clear the stored one without
        // destroying the function that is executing.
        std::function<void()> callback = _onEnterCallback;
        callback();
    }
    _running = true;
    // Lifts the pause from actions and schedules added before entering. It is unconditional, so a
    // pause() made before the node enters does not last beyond this point.
    resume();
    if (_physicsBody) _physicsBody->onNodeEnter();
    sortAllChildren();
    Vector<Node*> children = _children;
    // The node's own running state is rechecked too, since a child's enter may take this node out
    // of the tree and the remaining children must then stay out.
    for (Node* child : children) {
        // Children added (and so entered) by an earlier child's enter are skipped.
        if (child->_parent == this && !child->_running && _running) child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish()
{
    Vector<Node*> children = _children;
    for (Node* child : children) {
        if (child->_parent == this && child->_running) child->onEnterTransitionDidFinish();
    }
}

// Unlike in onEnter(), the callback runs while the node still counts as running. The flag is
// cleared before the children exit, so a child added to this node during their exit is not
// entered.
void Node::onExit()
{
    if (_onExitCallback) {
        std::function<void()> callback = _onExitCallback;
        callback();
    }
    _running = false;
    pause();
    if (_physicsBody) _physicsBody->onNodeExit();
    sortAllChildren();
    Vector<Node*> children = _children;
    for (Node* child : children) {
        if (child->_parent == this && child->_running) child->onExit();
    }
}

// Drops the actions, schedules and listeners of the whole subtree. Exiting without cleanup only
// pauses them, so a child removed with cleanup set to false can be added again and carry on.
void Node::cleanup()
{
    stopAllActions();
    unscheduleAllCallbacks();
    eventDispatcher()->removeEventListenersForTarget(this);
    Vector<Node*> children = _children;
    for (Node* child : children) child->cleanup();
}

// ---- actions --------------------------------------------------------------------------------

Action* Node::runAction(Action* action)
{
    ENGINE_ASSERT(action != nullptr, "runAction of null");
    // The last argument starts the action paused when the node is not running; onEnter() resumes
    // it later.
    actionManager()->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() { actionManager()->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { actionManager()->removeAction(action); }

void Node::stopActionByTag(int tag) { actionManager()->removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) { actionManager()->removeAllActionsByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return actionManager()->getActionByTag(tag, this); }

size_t Node::getNumberOfRunningActions() const { return actionManager()->getNumberOfRunningActionsInTarget(this); }

// ---- schedules ------------------------------------------------------------------------------

void Node::scheduleUpdate()
{
    scheduler()->scheduleUpdate([this](float dt) { update(dt); }, this, 0, !_running);
}

void Node::unscheduleUpdate() { scheduler()->unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key)
{
    scheduler()->schedule(callback, this, interval, Scheduler::REPEAT_FOREVER, 0.f, !_running, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key)
{
    scheduler()->schedule(callback, this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key)
{
    // No repeats and a zero interval, so the delay alone decides when the single call comes.
    scheduler()->schedule(callback, this, 0.f, 0, delay, !_running, key);
}

void Node::unschedule(const std::string& key) { scheduler()->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return scheduler()->isScheduled(key, this); }

void Node::unscheduleAllCallbacks() { scheduler()->unscheduleAllForTarget(this); }

// Acts on this node alone and does not descend to its children. onExit() reaches them because each
// child's own onExit() calls pause().
void Node::pause()
{
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
    eventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume()
{
    scheduler()->resumeTarget(this);
    actionManager()->resumeTarget(this);
    eventDispatcher()->resumeEventListenersForTarget(this);
}

// ---- physics --------------------------------------------------------------------------------

void Node::setPhysicsBody(PhysicsBody* body)
{
    if (body == _physicsBody) return;
    // Retained before the old body is let go, in case releasing the old one would drop the last
    // other reference to the new one.
    if (body) body->retain();
    if (_physicsBody) {
        PhysicsBody* old = _physicsBody;
        _physicsBody = nullptr;
        // The old body gets its exit before its detach, and the exit only if the node is running,
        // mirroring attach and then enter below.
        if (_running) old->onNodeExit();
        old->onDetach();
        old->release();
    }
    _physicsBody = body;
    if (body) {
        // Attaching a body replaces whatever anchor was set; removing the body later does not
        // bring the old anchor back.
        setAnchorPoint(Vec2::anchorMiddle());
        body->onAttach(this);
        if (_running) body->onNodeEnter();
    }
}

// ---- drawing --------------------------------------------------------------------------------

void Node::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags)
{
    // Skips the whole subtree. The change flag stays set, so a move made while hidden is still
    // reported on the first visible visit.
    if (!_visible) return;
    // The parent's flags are passed on, so a moved parent marks every visited descendant as
    // changed even if its own matrix is the same.
    const uint32_t flags = parentFlags | (_transformChangedSinceVisit ? FLAGS_TRANSFORM_DIRTY : 0u);
    _transformChangedSinceVisit = false;
    const AffineTransform world = parentTransform.concat(getNodeToParentTransform());

    // Must precede the loops, because the first one stops at the first child that is not negative.
    // With local values -1, 0 and 2, the child at -1 is drawn, then this node, then the children
    // at 0 and 2.
    sortAllChildren();
    // Drawing is not expected to change the tree; the size is re-read so a draw that does cannot
    // step past the end.
    size_t i = 0;
    for (; i < _children.size(); ++i) {
        Node* child = _children.at(i);
        if (child->_localZOrder >= 0) break;
        child->visit(renderer, world, flags);
    }
    draw(renderer, world, flags);
    for (; i < _children.size(); ++i) _children.at(i)->visit(renderer, world, flags);
}

void Node::draw(Renderer*, const AffineTransform&, uint32_t) {}

} // namespace engine
