#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vector.h"

namespace engine {

class Action;
class Renderer;
class Scene;
class Scheduler;
class ActionManager;
class EventDispatcher;
class PhysicsBody;

/// Base of everything in the scene graph.
///
/// Ownership: a parent retains its children; `removeFromParent` releases. Children are ordered by
/// local z, then by order of arrival; drawing follows the global z-order first (see Renderer).
/// Life cycle: `onEnter` runs when the node joins a running scene (at once if the parent runs,
/// else when it starts to), `onExit` when it leaves. While a node is not running its actions,
/// schedules and event listeners are paused. `cleanup` (remove with clean-up) stops them for good.
/// Geometry: position in the parent's space, anchor (0, 0) by default, rotation in degrees clockwise,
/// independent x/y scales (negative mirrors), content size in the node's own space.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    /// Type tags for run-time tests that the game uses instead of dynamic_cast chains.
    enum class Kind : uint32_t {
        Node = 0,
        Scene = 1u << 0,
        Layer = 1u << 1,
        Menu = 1u << 2,
        MenuItem = 1u << 3,
        ScrollView = 1u << 4,
        Dialog = 1u << 5,
        Sprite = 1u << 6,
        Label = 1u << 7,
    };

    static Node* create();
    virtual bool init();
    ~Node() override;

    // ---- tree -------------------------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const Vector<Node*>& getChildren() const { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    /// The scene this node is in, or null.
    Scene* getScene() const;
    /// Changes local z; the parent re-sorts before its next visit. The node then counts as the latest
    /// arrival among siblings of equal z.
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    /// Drawing order across branches; 0 keeps tree order.
    virtual void setGlobalZOrder(float z);
    float getGlobalZOrder() const { return _globalZOrder; }
    /// Sorts children by local z then arrival, if something changed.
    void sortAllChildren();

    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    /// Free slot for game code; not retained.
    void* getUserData() const { return _userData; }
    void setUserData(void* data) { _userData = data; }
    /// Optional Ref the node retains for game code.
    Ref* getUserObject() const { return _userObject; }
    void setUserObject(Ref* object);

    uint32_t getKindMask() const { return _kindMask; }
    bool isKind(Kind kind) const { return (_kindMask & static_cast<uint32_t>(kind)) != 0; }

    // ---- geometry ---------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    /// Normalised anchor: (0, 0) lower-left, (0.5, 0.5) centre.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }
    virtual void setScale(float scale);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    /// The x scale; callers that need both read each.
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    /// Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }
    /// When set, the position is the lower-left corner whatever the anchor (layers and scenes).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }

    /// Local transform into the parent's space.
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// As above, measured from the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    /// Content rectangle through the local transform: the box in the parent's space.
    Rect getBoundingBox() const;
    /// Bumped on every change of this node's own transform; ancestors' changes are not counted.
    uint32_t getTransformVersion() const { return _transformVersion; }

    // ---- colour -----------------------------------------------------------------------------
    virtual void setOpacity(uint8_t opacity);
    /// Virtual with setOpacity: a node that keeps its opacity elsewhere (handing it to its children, say)
    /// answers its own value, so fades start from it.
    virtual uint8_t getOpacity() const { return _realOpacity; }
    uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _realColor; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    /// When on, children multiply their opacity (colour) by this node's displayed one.
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // ---- life cycle ---------------------------------------------------------------------------
    /// Called when the node joins a running scene. Overrides must call Node::onEnter, which runs the
    /// on-enter callback, resumes this node's actions, schedules and listeners, then enters the children.
    virtual void onEnter();
    /// Called after onEnter of the node and all its children (transitions are not used here).
    virtual void onEnterTransitionDidFinish();
    /// Called when the node leaves a running scene. Overrides must call Node::onExit, which runs the
    /// on-exit callback, marks the node not running, pauses its actions, schedules and listeners,
    /// then exits the children.
    virtual void onExit();
    /// Stops this node's actions and schedules and removes its listeners, then cleans the children.
    virtual void cleanup();
    bool isRunning() const { return _running; }
    /// One callback slot each; setting replaces, an empty function clears.
    void setOnEnterCallback(std::function<void()> callback) { _onEnterCallback = std::move(callback); }
    void setOnExitCallback(std::function<void()> callback) { _onExitCallback = std::move(callback); }
    const std::function<void()>& getOnEnterCallback() const { return _onEnterCallback; }
    const std::function<void()>& getOnExitCallback() const { return _onExitCallback; }

    // ---- actions ----------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // ---- schedules --------------------------------------------------------------------------
    /// Per-frame `update(dt)`.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    /// Interval schedule under `key`; interval 0 = every frame. repeat = number of extra runs
    /// after the first (REPEAT_FOREVER for no end); delay before the first run.
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    /// Pauses or resumes this node's actions, schedules and listeners without leaving the scene.
    void pause();
    void resume();

    // ---- physics ----------------------------------------------------------------------------
    /// Attaches a body (retained); null detaches. Attaching puts the anchor in the node's middle.
    /// On a running node the old body gets onNodeExit before onDetach and the new one onNodeEnter
    /// after onAttach, so a body is in a world exactly while its node runs.
    void setPhysicsBody(PhysicsBody* body);
    PhysicsBody* getPhysicsBody() const { return _physicsBody; }

    // ---- drawing ----------------------------------------------------------------------------
    /// Visits the subtree: sorts children, computes the world transform, draws children with
    /// local z < 0, then this node, then the rest. Skipped entirely while invisible.
    virtual void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags);
    /// Emits this node's own draw commands; default draws nothing. `transform` is node to world.
    virtual void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags);

    /// Flag passed down visit: the transform of this node or an ancestor changed since the last visit.
    static constexpr uint32_t FLAGS_TRANSFORM_DIRTY = 1u;

protected:
    Node();
    void addKind(Kind kind) { _kindMask |= static_cast<uint32_t>(kind); }
    void markTransformDirty();
    /// Inserts without any check; used by addChild overloads.
    virtual void addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag);
    void detachChild(Node* child, long index, bool cleanup);
    Scheduler* scheduler() const;
    ActionManager* actionManager() const;
    EventDispatcher* eventDispatcher() const;

    Node* _parent = nullptr;
    Vector<Node*> _children;
    int _localZOrder = 0;
    float _globalZOrder = 0.f;
    /// Tie-break among equal local z; global counter, increasing with each add.
    uint64_t _orderOfArrival = 0;
    bool _reorderChildDirty = false;
    int _tag = INVALID_TAG;
    std::string _name;
    void* _userData = nullptr;
    Ref* _userObject = nullptr;
    uint32_t _kindMask = 0;

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1.f;
    float _scaleY = 1.f;
    float _rotation = 0.f;
    bool _ignoreAnchorPointForPosition = false;
    bool _visible = true;
    mutable AffineTransform _transform;
    mutable bool _transformDirty = true;
    bool _transformChangedSinceVisit = true;
    uint32_t _transformVersion = 0;

    uint8_t _realOpacity = 255;
    uint8_t _displayedOpacity = 255;
    Color3B _realColor;
    Color3B _displayedColor;
    bool _cascadeOpacityEnabled = false;
    bool _cascadeColorEnabled = false;

    bool _running = false;
    std::function<void()> _onEnterCallback;
    std::function<void()> _onExitCallback;

    PhysicsBody* _physicsBody = nullptr;

    friend class Scene;
};

} // namespace engine
