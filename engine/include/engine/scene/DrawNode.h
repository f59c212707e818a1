#pragma once

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

/// A node that draws filled and outlined shapes in its own space, kept until clear().
/// Colours are straight (not premultiplied) RGBA 0..1; the node premultiplies them and draws with the
/// premultiplied blend. Outlines and segments are triangles of the given width (no line primitives),
/// so they look the same on every GL. Polygons fill as a fan: convex outlines only.
/// Anchor (0, 0), content size zero unless set.
class DrawNode : public Node {
public:
    static DrawNode* create();

    void drawDot(const Vec2& position, float radius, const Color4F& color);
    /// Thin (line width) segment.
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    /// Thick segment of half-width `radius` with round ends.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    /// Outline of the axis-aligned rectangle with corners `origin` and `destination`.
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    /// Filled (fillColor) with an outline of `borderWidth` (0 = none).
    void drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidPoly(const Vec2* vertices, int count, const Color4F& color);
    /// `angle` in radians turns the start of the segments; `drawLineToCenter` adds a radius line.
    void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                    const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                         const Color4F& color);
    void clear();

    /// Width of outlines, lines and rectangle edges in node units (default 1).
    void setLineWidth(float width) { _lineWidth = width; }
    float getLineWidth() const { return _lineWidth; }
    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    /// Triangles held, for tests and statistics.
    size_t getTriangleCount() const;

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    DrawNode() = default;

private:
    struct Chunk {
        std::vector<Vertex2D> vertices;
        std::vector<uint16_t> indices;
    };
    /// Chunk with room for `vertexCount` more vertices (16-bit indices).
    Chunk& chunkFor(size_t vertexCount);
    void addTriangleFan(const Vec2* points, size_t count, const Color4B& color);
    void addQuadLine(const Vec2& from, const Vec2& to, float halfWidth, const Color4B& color);

    std::vector<Chunk> _chunks;
    float _lineWidth = 1.f;
    BlendFunc _blendFunc = BlendFunc::alphaPremultiplied();
};

} // namespace engine
