/*
 * Turns dots, lines, rectangles, polygons and circles into coloured triangles that stay in the
 * node until clear. Shapes end up in addTriangleFan, which appends vertices and 16-bit indices to
 * the last chunk. Colours are premultiplied by alpha once, on the way in; draw then scales them by
 * the node's opacity and hands the chunks to the renderer with the node's transform.
 */
#include "engine/scene/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {
// 16-bit indices run from 0 to 65535, so one chunk can address at most 65536 vertices.
constexpr size_t MAX_CHUNK_VERTICES = 65536;

// Red at half alpha, (1, 0, 0, 0.5), becomes (0.5, 0, 0, 0.5) before the conversion to bytes.
Color4B premultiplied(const Color4F& c)
{
    const Color4F k = c.clamped();
    return Color4B(Color4F(k.r * k.a, k.g * k.a, k.b * k.a, k.a));
}

unsigned int segmentsFor(float radius)
{
    // About one segment per 4 units of circumference, within sane bounds.
    const auto n = static_cast<unsigned int>(std::fabs(radius) * 2.f * 3.14159265f / 4.f);
    // Radius 10 gives 62.8 / 4, cut to 15 segments; radius 5 gives 7 and is raised to 12; from
    // about radius 230 the count stays at 360.
    return std::max(12u, std::min(n, 360u));
}
} // namespace

DrawNode* DrawNode::create()
{
    auto* node = new DrawNode();
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

DrawNode::Chunk& DrawNode::chunkFor(size_t vertexCount)
{
    // A shape is kept whole in one chunk, because its indices can't reach into another: with 65534
    // vertices stored, a quad would need 65538 and so starts a new chunk. Don't keep the returned
    // reference across another call, which may grow the list.
    if (_chunks.empty() || _chunks.back().vertices.size() + vertexCount > MAX_CHUNK_VERTICES) _chunks.emplace_back();
    return _chunks.back();
}

// Fans triangles out from the first point, so the outline has to be convex, or at least fully
// visible from that point, to be filled exactly. Fewer than 3 points, or more than a chunk holds,
// add nothing.
void DrawNode::addTriangleFan(const Vec2* points, size_t count, const Color4B& color)
{
    if (count < 3 || count > MAX_CHUNK_VERTICES) return;
    Chunk& chunk = chunkFor(count);
    // Indices count from the start of the chunk, so the base must be read before the new vertices
    // are pushed.
    const auto base = static_cast<uint16_t>(chunk.vertices.size());
    for (size_t i = 0; i < count; ++i) {
        Vertex2D v;
        v.x = points[i].x;
        v.y = points[i].y;
        v.color = color;
        chunk.vertices.push_back(v);
    }
    // Five points give (0,1,2), (0,2,3) and (0,3,4), each offset by base: count - 2 triangles.
    for (size_t i = 1; i + 1 < count; ++i) {
        chunk.indices.push_back(base);
        chunk.indices.push_back(static_cast<uint16_t>(base + i));
        chunk.indices.push_back(static_cast<uint16_t>(base + i + 1));
    }
}

void DrawNode::addQuadLine(const Vec2& from, const Vec2& to, float halfWidth, const Color4B& color)
{
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    // Also keeps the divisions below from running with a zero length.
    if (len <= 0.f || halfWidth <= 0.f) return;
    // (nx, ny) is the line's direction turned by 90 degrees and scaled to halfWidth. From (0,0) to
    // (10,0) with halfWidth 1 it is (0,1), which gives the corners (0,1), (0,-1), (10,-1), (10,1),
    // in order round the quad as the fan needs.
    const float nx = -dy / len * halfWidth;
    const float ny = dx / len * halfWidth;
    const Vec2 corners[4] = {Vec2(from.x + nx, from.y + ny), Vec2(from.x - nx, from.y - ny),
                             Vec2(to.x - nx, to.y - ny), Vec2(to.x + nx, to.y + ny)};
    addTriangleFan(corners, 4, color);
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color)
{
    drawSolidCircle(position, radius, 0.f, segmentsFor(radius), color);
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color)
{
    addQuadLine(from, to, _lineWidth * 0.5f, premultiplied(color));
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color)
{
    const Color4B c = premultiplied(color);
    addQuadLine(from, to, radius, c);
    const unsigned int segments = segmentsFor(radius);
    // The caps take the original colour, because drawSolidCircle premultiplies it itself.
    drawSolidCircle(from, radius, 0.f, segments, color);
    drawSolidCircle(to, radius, 0.f, segments, color);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color)
{
    const Color4B c = premultiplied(color);
    // With corners (0,0) and (10,6) and a line width of 2, h is 1: the horizontal edges run from x
    // -1 to 11, the vertical ones from y 1 to 5.
    const float h = _lineWidth * 0.5f;
    const float x0 = std::min(origin.x, destination.x), x1 = std::max(origin.x, destination.x);
    const float y0 = std::min(origin.y, destination.y), y1 = std::max(origin.y, destination.y);
    // Horizontal edges span the corners; vertical ones fit between them, so nothing is drawn twice.
    addQuadLine(Vec2(x0 - h, y0), Vec2(x1 + h, y0), h, c);
    addQuadLine(Vec2(x0 - h, y1), Vec2(x1 + h, y1), h, c);
    addQuadLine(Vec2(x0, y0 + h), Vec2(x0, y1 - h), h, c);
    addQuadLine(Vec2(x1, y0 + h), Vec2(x1, y1 - h), h, c);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color)
{
    // The corners run round the rectangle, as the fan needs; the two opposite corners may be given
    // in either order.
    const Vec2 corners[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    addTriangleFan(corners, 4, premultiplied(color));
}

void DrawNode::drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor)
{
    if (!vertices || count < 2) return;
    // The fill goes in first so that the border, added later, lies over it. Two points enclose no
    // area and get only the border.
    if (count >= 3 && fillColor.a > 0.f) addTriangleFan(vertices, static_cast<size_t>(count), premultiplied(fillColor));
    if (borderWidth <= 0.f || borderColor.a <= 0.f) return;
    const Color4B c = premultiplied(borderColor);
    const float h = borderWidth * 0.5f;
    for (int i = 0; i < count; ++i) {
        const Vec2& a = vertices[i];
        // The modulo closes the outline by joining the last point to the first.
        const Vec2& b = vertices[(i + 1) % count];
        addQuadLine(a, b, h, c);
    }
    // Round joints fill the wedges between edge quads.
    for (int i = 0; i < count; ++i) drawSolidCircle(vertices[i], h, 0.f, 12, borderColor);
}

void DrawNode::drawSolidPoly(const Vec2* vertices, int count, const Color4F& color)
{
    if (!vertices || count < 3) return;
    addTriangleFan(vertices, static_cast<size_t>(count), premultiplied(color));
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                          const Color4F& color)
{
    if (segments < 3 || radius <= 0.f) return;
    const Color4B c = premultiplied(color);
    const float step = 2.f * 3.14159265f / static_cast<float>(segments);
    const float h = _lineWidth * 0.5f;
    // Each segment as a ring slice between radius - h and radius + h.
    for (unsigned int i = 0; i < segments; ++i) {
        // angle is in radians and turns the starting point, which shows at low segment counts and
        // in the line to the centre.
        const float a0 = angle + step * static_cast<float>(i);
        const float a1 = a0 + step;
        const Vec2 slice[4] = {
            Vec2(center.x + (radius - h) * std::cos(a0), center.y + (radius - h) * std::sin(a0)),
            Vec2(center.x + (radius + h) * std::cos(a0), center.y + (radius + h) * std::sin(a0)),
            Vec2(center.x + (radius + h) * std::cos(a1), center.y + (radius + h) * std::sin(a1)),
            Vec2(center.x + (radius - h) * std::cos(a1), center.y + (radius - h) * std::sin(a1))};
        addTriangleFan(slice, 4, c);
    }
    if (drawLineToCenter)
        addQuadLine(center, Vec2(center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)), h, c);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                               const Color4F& color)
{
    if (segments < 3 || radius <= 0.f) return;
    std::vector<Vec2> points;
    points.reserve(segments);
    const float step = 2.f * 3.14159265f / static_cast<float>(segments);
    for (unsigned int i = 0; i < segments; ++i) {
        const float a = angle + step * static_cast<float>(i);
        points.emplace_back(center.x + radius * std::cos(a), center.y + radius * std::sin(a));
    }
    addTriangleFan(points.data(), points.size(), premultiplied(color));
}

void DrawNode::clear()
{
    _chunks.clear();
}

size_t DrawNode::getTriangleCount() const
{
    size_t n = 0;
    for (const Chunk& chunk : _chunks) n += chunk.indices.size() / 3;
    return n;
}

void DrawNode::draw(Renderer* renderer, const AffineTransform& transform, uint32_t /*flags*/)
{
    if (!renderer) return;
    const uint8_t opacity = _displayedOpacity;
    for (const Chunk& chunk : _chunks) {
        if (chunk.indices.empty()) continue;
        if (opacity == 255) {
            renderer->addTriangles(_globalZOrder, nullptr, nullptr, _blendFunc, transform, chunk.vertices.data(),
                                   chunk.vertices.size(), chunk.indices.data(), chunk.indices.size());
            continue;
        }
        // Node opacity scales the premultiplied colours as a whole.
        std::vector<Vertex2D> faded(chunk.vertices);
        // Works on a copy, so the stored colours survive for later frames with another opacity.
        // Adding 127 rounds to nearest: 200 at opacity 128 gives 25727 / 255 = 100.
        for (Vertex2D& v : faded) {
            v.color.r = static_cast<uint8_t>((v.color.r * opacity + 127) / 255);
            v.color.g = static_cast<uint8_t>((v.color.g * opacity + 127) / 255);
            v.color.b = static_cast<uint8_t>((v.color.b * opacity + 127) / 255);
            v.color.a = static_cast<uint8_t>((v.color.a * opacity + 127) / 255);
        }
        renderer->addTriangles(_globalZOrder, nullptr, nullptr, _blendFunc, transform, faded.data(), faded.size(),
                               chunk.indices.data(), chunk.indices.size());
    }
}

} // namespace engine
