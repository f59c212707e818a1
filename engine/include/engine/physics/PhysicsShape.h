#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/physics/PhysicsMaterial.h"

struct cpShape;

namespace engine {

class PhysicsBody;

/// One piece of a body's outline: a box, a circle, or a closed chain of edge segments (edge box,
/// edge polygon). Sizes and offsets are pixels in the body's node space at the scale the node had
/// when the body was attached; the simulation scales them with the node's world scale.
/// Lifetime: created unowned (autoreleased); PhysicsBody::addShape retains it, and a shape belongs to
/// at most one body for its whole life. The Chipmunk shapes it wraps live exactly as long as it does.
class PhysicsShape : public Ref {
public:
    enum class Type { Circle, Box, EdgeBox, EdgePolygon };

    /// Each returns null (with a logged reason) for non-finite input; sizes and radii under one pixel
    /// are raised to one pixel.
    static PhysicsShape* createCircle(float radius, const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT,
                                      const Vec2& offset = Vec2::zero());
    static PhysicsShape* createBox(const Size& size, const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT,
                                   const Vec2& offset = Vec2::zero());
    /// Four edges along the rectangle's sides, `border` pixels thick.
    static PhysicsShape* createEdgeBox(const Size& size, const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT,
                                       float border = 1.f, const Vec2& offset = Vec2::zero());
    /// Edges from each point to the next and from the last back to the first.
    static PhysicsShape* createEdgePolygon(const Vec2* points, int count,
                                           const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT,
                                           float border = 1.f);

    ~PhysicsShape() override;

    Type getType() const { return _type; }
    PhysicsBody* getBody() const { return _body; }

    float getDensity() const { return _material.density; }
    float getRestitution() const { return _material.restitution; }
    float getFriction() const { return _material.friction; }
    const PhysicsMaterial& getMaterial() const { return _material; }
    /// Changing the density recomputes the body's mass unless the body's mass was set explicitly.
    void setDensity(float density);
    void setRestitution(float restitution);
    void setFriction(float friction);
    void setMaterial(const PhysicsMaterial& material);

    /// Area in square pixels of the shape as defined (edges count their border as thickness).
    float getArea() const { return _area; }
    const Vec2& getOffset() const { return _offset; }

    /// Outline as simulated, in scene coordinates: a box's four corners, the chain's points in order,
    /// a circle's centre. Empty while the body is not in a world.
    std::vector<Vec2> getWorldPoints() const;
    /// Radius as simulated (circle radius, half the edge border); 0 for a box.
    float getWorldRadius() const;
    /// True when the scene point lies inside the shape as simulated.
    bool containsPoint(const Vec2& scenePoint) const;

    /// Used by the physics module; not for game code.
    const std::vector<cpShape*>& chipmunkShapes() const { return _shapes; }

private:
    friend class PhysicsBody;

    PhysicsShape(Type type, const PhysicsMaterial& material);
    /// Makes the Chipmunk shapes for `body` at the given shape scale.
    void attachTo(PhysicsBody* body);
    /// Rebuilds the simulated geometry for a new shape scale (node world scale over attach scale).
    void applyScale(float scaleX, float scaleY);
    /// Moment of inertia about the body's centre for the given part of the body's mass.
    double momentFor(double mass) const;
    void applyMaterialToChipmunk();
    /// Broad-phase filter from the body's masks.
    void applyFilter();
    bool isInWorld() const;

    Type _type;
    PhysicsBody* _body = nullptr;
    PhysicsMaterial _material;
    Vec2 _offset;
    /// Box corners or chain points, offset included, at scale 1.
    std::vector<Vec2> _points;
    /// Circle radius or half the edge border, at scale 1.
    float _radius = 0.f;
    float _area = 0.f;
    float _scaleX = 1.f;
    float _scaleY = 1.f;
    std::vector<cpShape*> _shapes;
};

} // namespace engine
