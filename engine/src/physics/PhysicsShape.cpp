/*
 * Builds circles, boxes and closed edge chains from engine units and keeps the matching Chipmunk
 * shapes in step with them. The create functions only validate input and store unscaled geometry;
 * the Chipmunk shapes come into being in attachTo, once a body exists to own them. From then on
 * applyScale derives the live geometry from the stored one, so repeated scaling does not
 * accumulate. Material and filter changes are pushed to each Chipmunk shape, while density acts
 * through the body's mass. The world queries at the end need the body to be in a world, whose
 * frame-to-scene transform they apply.
 */
#include "engine/physics/PhysicsShape.h"

#include <chipmunk/chipmunk.h>
// After chipmunk.h, which defines what it needs: setters that resize shapes already in a space.
#include <chipmunk/chipmunk_unsafe.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "PhysicsMath.h"

namespace engine {

using physics::applyPoint;
using physics::isFinite;
using physics::isIdentity;
using physics::kMinExtent;
using physics::kTag;
using physics::toCp;
using physics::toVec2;

namespace {

// One bad field rejects the whole material, so callers never store a partly valid one. NaN has to
// stop here because it would spread through mass and solver values.
bool checkMaterial(const PhysicsMaterial& m, const char* what)
{
    if (isFinite(m.density) && isFinite(m.restitution) && isFinite(m.friction)) return true;
    ENGINE_LOGE(kTag, "%s: rejected a non-finite material (density %f, restitution %f, friction %f)", what,
                m.density, m.restitution, m.friction);
    return false;
}

// Sign is dropped and small values are raised to the minimum: -40 gives 40, 0.25 gives 1.
float clampExtent(float v) { return std::max(std::fabs(v), kMinExtent); }

// The corner order matters beyond winding: applyScale takes points 0 and 2 as opposite corners to
// recover the half extents.
std::vector<Vec2> rectanglePoints(const Size& size, const Vec2& offset)
{
    const float hw = clampExtent(size.width) * 0.5f;
    const float hh = clampExtent(size.height) * 0.5f;
    // Counter-clockwise, as Chipmunk expects polygon winding.
    return {offset + Vec2(-hw, -hh), offset + Vec2(hw, -hh), offset + Vec2(hw, hh), offset + Vec2(-hw, hh)};
}

// Measures a closed chain, so the edge from the last point back to the first counts too: two
// points 10 apart give 20. An empty list gives 0, as the loop with its modulo never runs.
float chainLength(const std::vector<Vec2>& points)
{
    float length = 0.f;
    for (size_t i = 0; i < points.size(); ++i) length += points[i].distance(points[(i + 1) % points.size()]);
    return length;
}

} // namespace

PhysicsShape::PhysicsShape(Type type, const PhysicsMaterial& material) : _type(type), _material(material) {}

PhysicsShape::~PhysicsShape()
{
    // The body removes its shapes from the space before it lets them go.
    for (cpShape* shape : _shapes) cpShapeFree(shape);
}

PhysicsShape* PhysicsShape::createCircle(float radius, const PhysicsMaterial& material, const Vec2& offset)
{
    if (!isFinite(radius) || !isFinite(offset) || !checkMaterial(material, "createCircle")) {
        ENGINE_LOGE(kTag, "createCircle: rejected radius %f offset (%f, %f)", radius, offset.x, offset.y);
        return nullptr;
    }
    auto* shape = new PhysicsShape(Type::Circle, material);
    shape->_offset = offset;
    shape->_radius = std::max(std::fabs(radius), kMinExtent * 0.5f);
    shape->_area = static_cast<float>(M_PI) * shape->_radius * shape->_radius;
    shape->autorelease();
    return shape;
}

PhysicsShape* PhysicsShape::createBox(const Size& size, const PhysicsMaterial& material, const Vec2& offset)
{
    if (!isFinite(size) || !isFinite(offset) || !checkMaterial(material, "createBox")) {
        ENGINE_LOGE(kTag, "createBox: rejected size %f x %f offset (%f, %f)", size.width, size.height, offset.x,
                    offset.y);
        return nullptr;
    }
    auto* shape = new PhysicsShape(Type::Box, material);
    shape->_offset = offset;
    shape->_points = rectanglePoints(size, offset);
    // The area uses the same clamped extents as the corners, so a 0 x 20 box counts as 1 x 20 and
    // still has an area of 20.
    shape->_area = clampExtent(size.width) * clampExtent(size.height);
    shape->autorelease();
    return shape;
}

PhysicsShape* PhysicsShape::createEdgeBox(const Size& size, const PhysicsMaterial& material, float border,
                                          const Vec2& offset)
{
    if (!isFinite(size) || !isFinite(offset) || !isFinite(border) || !checkMaterial(material, "createEdgeBox")) {
        ENGINE_LOGE(kTag, "createEdgeBox: rejected size %f x %f border %f", size.width, size.height, border);
        return nullptr;
    }
    auto* shape = new PhysicsShape(Type::EdgeBox, material);
    shape->_offset = offset;
    shape->_points = rectanglePoints(size, offset);
    // A Chipmunk segment is thickened by its radius on both sides, hence half the border. For a
    // 100 x 50 box with border 2 the radius is 1, the chain length 300 and the area 600.
    shape->_radius = std::fabs(border) * 0.5f;
    shape->_area = chainLength(shape->_points) * std::fabs(border);
    shape->autorelease();
    return shape;
}

PhysicsShape* PhysicsShape::createEdgePolygon(const Vec2* points, int count, const PhysicsMaterial& material,
                                              float border)
{
    if (!points || count < 2) {
        ENGINE_LOGE(kTag, "createEdgePolygon: needs at least 2 points, got %d", points ? count : 0);
        return nullptr;
    }
    if (!isFinite(border) || !checkMaterial(material, "createEdgePolygon")) {
        ENGINE_LOGE(kTag, "createEdgePolygon: rejected border %f", border);
        return nullptr;
    }
    // Only neighbouring repeats are dropped, so a chain may still pass through the same point
    // twice at different places. A, A, B, A is first reduced to A, B, A, and the check after the
    // loop then removes the closing A, because the chain closes itself.
    std::vector<Vec2> kept;
    kept.reserve(static_cast<size_t>(count));
    Vec2 sum;
    for (int i = 0; i < count; ++i) {
        if (!isFinite(points[i])) {
            ENGINE_LOGE(kTag, "createEdgePolygon: point %d of %d is not finite", i, count);
            return nullptr;
        }
        // Repeated points would make zero-length edges, whose normals Chipmunk cannot compute.
        if (kept.empty() || kept.back() != points[i]) kept.push_back(points[i]);
        sum += points[i];
    }
    if (kept.size() > 1 && kept.back() == kept.front()) kept.pop_back();
    if (kept.size() < 2) {
        ENGINE_LOGW(kTag, "createEdgePolygon: all %d points coincide; using a %g pixel edge", count, kMinExtent);
        // The loop keeps at least the first point, so front() is valid here. The replacement is a
        // horizontal edge centred on it: (5, 5) becomes (4.5, 5) to (5.5, 5).
        const Vec2 centre = kept.front();
        kept = {centre - Vec2(kMinExtent * 0.5f, 0.f), centre + Vec2(kMinExtent * 0.5f, 0.f)};
    }
    auto* shape = new PhysicsShape(Type::EdgePolygon, material);
    shape->_offset = sum / static_cast<float>(count);
    shape->_points = std::move(kept);
    shape->_radius = std::fabs(border) * 0.5f;
    shape->_area = chainLength(shape->_points) * std::fabs(border);
    shape->autorelease();
    return shape;
}

// Creates the Chipmunk shapes on the body but does not add them to a space;
// PhysicsWorld::addMissingShapes does that. New shapes are appended to _shapes, so the list is
// expected to be empty on entry.
void PhysicsShape::attachTo(PhysicsBody* body)
{
    // Must be set before applyFilter, which returns early without a body.
    _body = body;
    cpBody* cpb = body->chipmunkBody();
    switch (_type) {
    case Type::Circle:
        _shapes.push_back(cpCircleShapeNew(cpb, _radius, toCp(_offset)));
        break;
    case Type::Box: {
        cpVect verts[4];
        for (int i = 0; i < 4; ++i) verts[i] = toCp(_points[static_cast<size_t>(i)]);
        // The raw variant takes the vertices as they are, without building a hull, so it relies on
        // the winding from rectanglePoints. The same holds for the raw setter in applyScale.
        _shapes.push_back(cpPolyShapeNewRaw(cpb, 4, verts, 0.0));
        break;
    }
    case Type::EdgeBox:
    case Type::EdgePolygon:
        for (size_t i = 0; i < _points.size(); ++i) {
            const Vec2& a = _points[i];
            const Vec2& b = _points[(i + 1) % _points.size()];
            _shapes.push_back(cpSegmentShapeNew(cpb, toCp(a), toCp(b), _radius));
        }
        break;
    }
    // The contact callbacks find their way back from a Chipmunk shape through this pointer; a pair
    // whose shape lacks it is refused in PhysicsWorld::onBegin.
    for (cpShape* shape : _shapes) cpShapeSetUserData(shape, this);
    applyFilter();
    applyMaterialToChipmunk();
    // The shapes above were made at their unscaled size; this brings them to the body's current
    // scale and, for chains, also sets the segment neighbours.
    applyScale(body->_shapeScaleX, body->_shapeScaleY);
}

void PhysicsShape::applyScale(float scaleX, float scaleY)
{
    _scaleX = scaleX;
    _scaleY = scaleY;
    // A circle or a border has one radius, so uneven scales are averaged by magnitude: (2, -1)
    // gives 1.5, and a radius of 10 becomes 15.
    const float radiusScale = (std::fabs(scaleX) + std::fabs(scaleY)) * 0.5f;
    auto scaled = [&](const Vec2& p) { return cpv(p.x * scaleX, p.y * scaleY); };
    switch (_type) {
    case Type::Circle:
        if (_shapes.empty()) return;
        cpCircleShapeSetRadius(_shapes[0], std::max(_radius * radiusScale, kMinExtent * 0.5f));
        cpCircleShapeSetOffset(_shapes[0], scaled(_offset));
        break;
    case Type::Box: {
        if (_shapes.empty()) return;
        const cpVect centre = scaled(_offset);
        const Vec2 half = (_points[2] - _points[0]) * 0.5f;
        // Taking the magnitude keeps the corners counter-clockwise under a mirroring scale. A 40 x
        // 20 box at offset (10, 0) scaled by (-2, 1) gets centre (-20, 0) and half extents 40 and
        // 10. The minimum is applied again because scaling can shrink a valid box below it.
        const double hw = std::max(std::fabs(half.x * scaleX), kMinExtent * 0.5f);
        const double hh = std::max(std::fabs(half.y * scaleY), kMinExtent * 0.5f);
        cpVect verts[4] = {cpv(centre.x - hw, centre.y - hh), cpv(centre.x + hw, centre.y - hh),
                           cpv(centre.x + hw, centre.y + hh), cpv(centre.x - hw, centre.y + hh)};
        cpPolyShapeSetVertsRaw(_shapes[0], 4, verts);
        break;
    }
    case Type::EdgeBox:
    case Type::EdgePolygon:
        for (size_t i = 0; i < _shapes.size(); ++i) {
            const size_t n = _points.size();
            cpSegmentShapeSetEndpoints(_shapes[i], scaled(_points[i]), scaled(_points[(i + 1) % n]));
            cpSegmentShapeSetRadius(_shapes[i], _radius * radiusScale);
            // Neighbouring edges share their ends; without this a body sliding along the chain catches
            // on the joints between segments.
            cpSegmentShapeSetNeighbors(_shapes[i], scaled(_points[(i + n - 1) % n]), scaled(_points[(i + 2) % n]));
        }
        break;
    }
}

// Moment of inertia about the body's origin for the unscaled geometry. The offset is either passed
// in or already part of the vertices, which is why the polygon call gets a zero offset.
double PhysicsShape::momentFor(double mass) const
{
    switch (_type) {
    case Type::Circle:
        return cpMomentForCircle(mass, 0.0, _radius, toCp(_offset));
    case Type::Box: {
        cpVect verts[4];
        for (int i = 0; i < 4; ++i) verts[i] = toCp(_points[static_cast<size_t>(i)]);
        return cpMomentForPoly(mass, 4, verts, cpvzero, 0.0);
    }
    case Type::EdgeBox:
    case Type::EdgePolygon: {
        const double length = chainLength(_points);
        double moment = 0.0;
        for (size_t i = 0; i < _points.size(); ++i) {
            const Vec2& a = _points[i];
            const Vec2& b = _points[(i + 1) % _points.size()];
            // Mass is spread along the chain by edge length, and the moments add up because they
            // share the body's origin. A 30 x 10 edge box has length 80, so its edges take 0.375,
            // 0.125, 0.375 and 0.125 of the mass. A zero length would divide by zero, so the edges
            // then share equally.
            const double share = length > 0.0 ? a.distance(b) / length : 1.0 / static_cast<double>(_points.size());
            moment += cpMomentForSegment(mass * share, toCp(a), toCp(b), _radius);
        }
        return moment;
    }
    }
    return 0.0;
}

// Does nothing before attachTo, which calls it once the shapes exist. Density is not passed on,
// since mass belongs to the body.
void PhysicsShape::applyMaterialToChipmunk()
{
    for (cpShape* shape : _shapes) {
        cpShapeSetElasticity(shape, _material.restitution);
        cpShapeSetFriction(shape, _material.friction);
    }
}

void PhysicsShape::applyFilter()
{
    if (!_body) return;
    // A pair passes the broad phase when each one's category meets the other's mask: exactly the
    // pairs that could collide or report; the begin callback decides which of the two.
    const auto bits = [](int mask) { return static_cast<cpBitmask>(static_cast<uint32_t>(mask)); };
    const cpShapeFilter filter = cpShapeFilterNew(
        CP_NO_GROUP, bits(_body->getCategoryBitmask()),
        bits(_body->getCollisionBitmask()) | bits(_body->getContactTestBitmask()));
    for (cpShape* shape : _shapes) cpShapeSetFilter(shape, filter);
}

void PhysicsShape::setDensity(float density)
{
    if (!isFinite(density)) {
        ENGINE_LOGE(kTag, "setDensity: rejected %f", density);
        return;
    }
    _material.density = density;
    // Mass follows from density, so an attached body must recompute it; a detached shape just
    // keeps the value.
    if (_body) _body->updateMass();
}

void PhysicsShape::setRestitution(float restitution)
{
    if (!isFinite(restitution)) {
        ENGINE_LOGE(kTag, "setRestitution: rejected %f", restitution);
        return;
    }
    _material.restitution = restitution;
    applyMaterialToChipmunk();
}

void PhysicsShape::setFriction(float friction)
{
    if (!isFinite(friction)) {
        ENGINE_LOGE(kTag, "setFriction: rejected %f", friction);
        return;
    }
    _material.friction = friction;
    applyMaterialToChipmunk();
}

void PhysicsShape::setMaterial(const PhysicsMaterial& material)
{
    if (!checkMaterial(material, "setMaterial")) return;
    _material = material;
    applyMaterialToChipmunk();
    if (_body) _body->updateMass();
}

bool PhysicsShape::isInWorld() const { return _body && _body->getWorld(); }

// Empty unless the shape is in a world. A circle yields its centre, a box its four corners and a
// chain its corners without repeating the first. Each point goes from body space to the world's
// frame and then to the scene.
std::vector<Vec2> PhysicsShape::getWorldPoints() const
{
    std::vector<Vec2> out;
    if (!isInWorld()) return out;
    cpBody* cpb = _body->chipmunkBody();
    const AffineTransform toScene = _body->getWorld()->getFrameToSceneTransform();
    auto toWorld = [&](const cpVect& local) { return toVec2(applyPoint(toScene, cpBodyLocalToWorld(cpb, local))); };
    if (_type == Type::Circle) {
        out.push_back(toWorld(cpv(_offset.x * _scaleX, _offset.y * _scaleY)));
        return out;
    }
    if (_type == Type::Box) {
        // Read back from Chipmunk rather than scaled from _points, because applyScale may have
        // raised the extents to the minimum.
        for (int i = 0; i < cpPolyShapeGetCount(_shapes[0]); ++i) out.push_back(toWorld(cpPolyShapeGetVert(_shapes[0], i)));
        return out;
    }
    for (const Vec2& p : _points) out.push_back(toWorld(cpv(p.x * _scaleX, p.y * _scaleY)));
    return out;
}

// Gives the circle's radius or, for chains, half the border; a box has none and returns 0. Outside
// a world the result is scaled by the body alone.
float PhysicsShape::getWorldRadius() const
{
    if (_shapes.empty() || _type == Type::Box) return 0.f;
    double radius = _type == Type::Circle ? cpCircleShapeGetRadius(_shapes[0]) : cpSegmentShapeGetRadius(_shapes[0]);
    if (isInWorld()) {
        const AffineTransform toScene = _body->getWorld()->getFrameToSceneTransform();
        // The square root of the determinant is the mean scale by area: a frame scaling by 2 and 8
        // has determinant 16, so the radius grows by 4.
        if (!physics::isTranslation(toScene)) radius *= std::sqrt(std::fabs(static_cast<double>(toScene.determinant())));
    }
    return static_cast<float>(radius);
}

bool PhysicsShape::containsPoint(const Vec2& scenePoint) const
{
    if (!isInWorld() || !isFinite(scenePoint)) return false;
    const AffineTransform toScene = _body->getWorld()->getFrameToSceneTransform();
    // The query runs in the world's frame, so the scene point is taken back through the inverse.
    const cpVect point = isIdentity(toScene) ? toCp(scenePoint) : applyPoint(toScene.inverse(), toCp(scenePoint));
    for (cpShape* shape : _shapes) {
        // Refreshes the shape's cached world geometry from its body; without it the query would
        // use the position of the last update.
        cpShapeCacheBB(shape);
        cpPointQueryInfo info;
        // The query returns a signed distance, negative inside and 0 on the outline. Chains are
        // tested segment by segment, so a point in the hollow middle of an edge box is not
        // contained.
        if (cpShapePointQuery(shape, point, &info) <= 0.0) return true;
    }
    return false;
}

} // namespace engine
