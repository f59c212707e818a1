#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/Vec2.h"

struct cpArbiter;

namespace engine {

class Node;
class PhysicsBody;
class PhysicsShape;

/// Where two shapes touch, in scene coordinates. With one contact point, points[1] repeats points[0].
struct PhysicsContactData {
    static constexpr int POINT_MAX = 2;
    Vec2 points[POINT_MAX];
    int count = 0;
    /// Unit normal pointing from shape A towards shape B.
    Vec2 normal;
};

/// One touching pair of shapes, from the begin callback to the separate callback.
/// Owned by the world; listeners get it by reference and must not keep it past the callback.
/// Shape A and B keep their order for the whole life of the contact. The separate callback carries
/// the last points seen while the shapes touched.
class PhysicsContact {
public:
    enum class EventCode { None, Begin, PreSolve, PostSolve, Separate };

    PhysicsShape* getShapeA() const { return _shapeA; }
    PhysicsShape* getShapeB() const { return _shapeB; }
    PhysicsBody* getBodyA() const;
    PhysicsBody* getBodyB() const;
    Node* getNodeA() const;
    Node* getNodeB() const;
    const PhysicsContactData* getContactData() const { return &_data; }
    EventCode getEventCode() const { return _eventCode; }

    PhysicsContact(const PhysicsContact&) = delete;
    PhysicsContact& operator=(const PhysicsContact&) = delete;

private:
    friend class PhysicsWorld;

    PhysicsContact(PhysicsShape* a, PhysicsShape* b) : _shapeA(a), _shapeB(b) {}
    /// Refreshes the points from Chipmunk's arbiter (kept as they are when it has none), taking them
    /// from the simulation frame into the scene.
    void readPoints(const cpArbiter* arbiter, const AffineTransform& frameToScene);

    enum class State {
        /// Begin not yet decided: one body left the simulation during the step it touched in.
        Deferred,
        /// Masks do not ask for a report: no listener hears of this pair.
        Silent,
        /// Listeners got begin; they also get separate.
        Reported,
    };

    PhysicsShape* _shapeA;
    PhysicsShape* _shapeB;
    PhysicsContactData _data;
    EventCode _eventCode = EventCode::None;
    State _state = State::Silent;
    bool _collide = false;
};

} // namespace engine
