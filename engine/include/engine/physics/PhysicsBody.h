#pragma once

#include <cstdint>

#include "engine/base/AffineTransform.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vector.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsShape.h"

struct cpBody;

namespace engine {

class Node;
class PhysicsWorld;

/// A rigid body attached to one node, made of one or more shapes.
///
/// Ownership: the node retains its body (Node::setPhysicsBody); the body knows its node without owning
/// it. The body takes part in the simulation of its node's scene's world while the node runs and the
/// body is enabled; the world retains it for that time. Each frame the body first takes its node's
/// world transform (when the node or an ancestor moved), and after the step a dynamic body moves its
/// node. A non-dynamic ("static") body never moves by itself: it follows its node.
///
/// Masks are 32-bit (-1 = all bits). A contact between A and B is reported only when
/// (catA & testB) && (catB & testA); they collide only when (catA & collB) && (catB & collA).
/// Defaults: category all, contact-test none, collision all. The shapes' broad-phase filters follow
/// the masks (category bits; collision | contact-test bits), so pairs that can neither collide nor
/// report are never tested for contact.
///
/// Changes that add a body to or remove it from the simulation (enter, exit, enable, disable, type)
/// made inside a contact callback take effect when the step ends.
class PhysicsBody : public Ref {
public:
    /// A body with no shape. Each factory returns an autoreleased body, or null when the shape is
    /// rejected (non-finite input; logged).
    static PhysicsBody* create();
    static PhysicsBody* createCircle(float radius, const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT,
                                     const Vec2& offset = Vec2::zero());
    static PhysicsBody* createBox(const Size& size, const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT,
                                  const Vec2& offset = Vec2::zero());
    static PhysicsBody* createEdgeBox(const Size& size, const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT,
                                      float border = 1.f, const Vec2& offset = Vec2::zero());
    static PhysicsBody* createEdgePolygon(const Vec2* points, int count,
                                          const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT,
                                          float border = 1.f);
    ~PhysicsBody() override;

    /// Adds (retains) a shape; returns it, or null when it is null or already belongs to a body.
    PhysicsShape* addShape(PhysicsShape* shape);
    const Vector<PhysicsShape*>& getShapes() const { return _shapes; }
    PhysicsShape* getFirstShape() const { return _shapes.empty() ? nullptr : _shapes.front(); }

    /// Dynamic bodies fall, are pushed and move their node; others follow their node. Default dynamic.
    void setDynamic(bool dynamic);
    bool isDynamic() const { return _dynamic; }
    /// Overrides the mass computed from the shapes (density x area, 1 when that is not positive).
    void setMass(float mass);
    float getMass() const;
    /// Moment of inertia; infinite while rotation is disabled.
    float getMoment() const;
    void setRotationEnable(bool enable);
    bool isRotationEnabled() const { return _rotationEnabled; }
    void setGravityEnable(bool enable);
    bool isGravityEnabled() const { return _gravityEnabled; }
    /// Pixels per second in scene space. A velocity set before the node enters its scene is kept.
    void setVelocity(const Vec2& velocity);
    Vec2 getVelocity() const;
    /// Speed cap in pixels per second, applied after gravity in every step; 0 holds the body still.
    /// A non-dynamic body ignores it: it follows its node. Default: no limit.
    void setVelocityLimit(float limit);
    float getVelocityLimit() const { return _velocityLimit; }
    /// A disabled body leaves the simulation and keeps its velocity; enabling it again puts it back at
    /// its node's current transform.
    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }

    void setCategoryBitmask(int bitmask);
    int getCategoryBitmask() const { return _categoryBitmask; }
    void setContactTestBitmask(int bitmask);
    int getContactTestBitmask() const { return _contactTestBitmask; }
    void setCollisionBitmask(int bitmask);
    int getCollisionBitmask() const { return _collisionBitmask; }

    Node* getNode() const { return _node; }
    /// The world simulating this body, or null.
    PhysicsWorld* getWorld() const { return _inSpace ? _world : nullptr; }
    /// Centre in scene coordinates as last simulated or synchronised.
    Vec2 getPosition() const;
    /// Rotation as simulated, in degrees clockwise (the node convention).
    float getRotation() const;

    // Hooks the scene graph calls.
    /// The body was attached to `node` (Node::setPhysicsBody); the node's anchor moves to its middle.
    void onAttach(Node* node);
    /// The body is being detached from its node (replaced, null set, or the node is destroyed).
    void onDetach();
    /// The owning node entered a running scene.
    void onNodeEnter();
    /// The owning node left its running scene.
    void onNodeExit();

    /// Used by the physics module; not for game code.
    cpBody* chipmunkBody() const { return _cpBody; }

protected:
    PhysicsBody();

private:
    friend class PhysicsWorld;
    friend class PhysicsShape;

    bool wantsSimulation() const { return _node && _nodeRunning && _enabled; }
    /// Brings the body in or out of its world's space now, or at the end of the step when locked.
    void updateMembership();
    /// The membership (and body type) the body's state asks for, applied now.
    void applyMembership();
    void applyType();
    /// Mass and moment from the shapes (or the override) into Chipmunk; dynamic bodies only.
    void updateMass();
    /// Takes the node's transform into the world's frame. `teleport` places the body exactly (on
    /// entry); otherwise a non-dynamic body also gets the velocity of its node's own move over `dt`.
    void syncFromNode(bool teleport, double dt);
    /// Moves the node to where the simulation put a dynamic body.
    void syncToNode();
    void recordBeforeStep();
    void applyShapeScale(float scaleX, float scaleY);
    /// The body left its world's space: its place, rotation and velocity go from the frame into
    /// scene terms, which is what it keeps outside a world.
    void leaveFrame(const AffineTransform& frameToScene);
    /// Broad-phase filters of every shape from the masks.
    void updateFilters();

    cpBody* _cpBody = nullptr;
    Node* _node = nullptr;
    PhysicsWorld* _world = nullptr;
    Vector<PhysicsShape*> _shapes;

    bool _dynamic = true;
    bool _rotationEnabled = true;
    bool _gravityEnabled = true;
    bool _enabled = true;
    bool _massOverridden = false;
    bool _typeDirty = false;
    float _mass = 1.f;
    float _effectiveMass = 1.f;
    float _velocityLimit;
    int _tag = 0;
    int _categoryBitmask = -1;
    int _contactTestBitmask = 0;
    int _collisionBitmask = -1;

    // Membership: in Chipmunk's space, wanted there, and what happened during the current step.
    bool _nodeRunning = false;
    bool _inSpace = false;
    bool _pending = false;
    bool _leftDuringStep = false;

    // Node synchronisation state.
    float _attachScaleX = 1.f;
    float _attachScaleY = 1.f;
    float _shapeScaleX = 1.f;
    float _shapeScaleY = 1.f;
    bool _synced = false;
    /// Node to frame at the last synchronisation.
    AffineTransform _lastInFrame;
    /// The node's anchor in its parent's space at the last synchronisation.
    Vec2 _lastAnchorInParent;
    uint32_t _nodeVersionBeforeStep = 0;
    double _xBeforeStep = 0.0;
    double _yBeforeStep = 0.0;
    double _angleBeforeStep = 0.0;
};

} // namespace engine
