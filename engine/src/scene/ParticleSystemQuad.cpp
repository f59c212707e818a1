/*
 * Draws the live particles of the base system as one batch of rotated, tinted quads. The draw
 * method converts each stored position to node space, because the renderer is given the node's
 * transform for the whole batch, then builds corners and colours. The quad buffer is refilled on
 * each draw and holds live particles only.
 */
#include "engine/scene/ParticleSystemQuad.h"

#include <cmath>

#include "engine/render/GLProgramCache.h"
#include "engine/render/Texture2D.h"

namespace engine {

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int numberOfParticles)
{
    auto* system = new ParticleSystemQuad();
    if (!system->initWithTotalParticles(numberOfParticles)) {
        system->release();
        return nullptr;
    }
    system->autorelease();
    return system;
}

Vec2 ParticleSystemQuad::nodeSpacePosition(const Particle& p, const AffineTransform& worldToNode,
                                           const AffineTransform& parentToNode) const
{
    switch (_positionType) {
    case PositionType::FREE:
        // Undoes the node transform that drawing applies again, so the particle stays put in the
        // world. Born at x 100 with pos 5, it is drawn at 105 even if the emitter has moved to
        // 130: the result here is -25.
        return worldToNode.apply(p.startPos + p.pos);
    case PositionType::RELATIVE:
        // Cancels only the node's own transform, so the particle still follows movement of the
        // parent.
        return parentToNode.apply(p.startPos + p.pos);
    case PositionType::GROUPED:
        break;
    }
    return p.pos;
}

Vec2 ParticleSystemQuad::getParticlePositionInNodeSpace(size_t index) const
{
    return nodeSpacePosition(getParticle(index), getWorldToNodeTransform(), getParentToNodeTransform());
}

void ParticleSystemQuad::draw(Renderer* renderer, const AffineTransform& transform, uint32_t /*flags*/)
{
    if (!renderer || _particleCount == 0) return;
    const AffineTransform worldToNode = transform.inverse();
    const AffineTransform parentToNode = getParentToNodeTransform();
    // The same test as in getBlendFunc; the two must agree, or colours would be multiplied by
    // alpha twice or not at all.
    const bool premultiplied = !_texture || _texture->hasPremultipliedAlpha();
    const float opacity = static_cast<float>(getDisplayedOpacity()) / 255.f;
    constexpr float DEG_TO_RAD = 3.14159265358979f / 180.f;

    _quads.resize(_particleCount);
    for (size_t i = 0; i < _particleCount; ++i) {
        const Particle& p = _particles[i];
        const Vec2 centre = nodeSpacePosition(p, worldToNode, parentToNode);
        const float half = p.size * 0.5f;
        // Spin is clockwise like node rotation, so the corners turn by -rotation.
        const float radians = -p.rotation * DEG_TO_RAD;
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        // Turns a corner offset about the particle's centre. At rotation 90, c is 0 and s is -1,
        // so the top right corner moves to the bottom right.
        auto corner = [&](float x, float y, float u, float v, Vertex2D* out) {
            out->x = centre.x + x * c - y * s;
            out->y = centre.y + x * s + y * c;
            out->u = u;
            out->v = v;
        };
        Quad& quad = _quads[i];
        corner(-half, -half, 0.f, 1.f, &quad.bl);
        corner(half, -half, 1.f, 1.f, &quad.br);
        corner(-half, half, 0.f, 0.f, &quad.tl);
        corner(half, half, 1.f, 0.f, &quad.tr);

        Color4F colour = p.color.clamped();
        // Opacity goes in before the colour channels are multiplied, so they fade with it. Alpha
        // 0.5 at opacity 0.5 gives 0.25, and red 0.8 becomes 0.2.
        colour.a *= opacity;
        if (premultiplied) {
            colour.r *= colour.a;
            colour.g *= colour.a;
            colour.b *= colour.a;
        }
        const Color4B packed(colour);
        quad.bl.color = quad.br.color = quad.tl.color = quad.tr.color = packed;
    }
    GLProgram* program =
        GLProgramCache::getInstance()->getGLProgram(GLProgramCache::SHADER_POSITION_TEXTURE_COLOR);
    renderer->addQuads(_globalZOrder, _texture, program, getBlendFunc(), transform, _quads.data(), _quads.size());
}

} // namespace engine
