#pragma once

namespace engine {

/// Surface and mass properties of a physics shape: density in mass units per square pixel,
/// restitution (0 = no bounce, 1 = elastic) and friction coefficient. A plain value.
struct PhysicsMaterial {
    float density = 0.1f;
    float restitution = 0.5f;
    float friction = 0.5f;

    constexpr PhysicsMaterial() = default;
    constexpr PhysicsMaterial(float aDensity, float aRestitution, float aFriction)
        : density(aDensity), restitution(aRestitution), friction(aFriction)
    {
    }
};

/// The material used when a factory gets none.
inline constexpr PhysicsMaterial PHYSICSBODY_MATERIAL_DEFAULT{0.1f, 0.5f, 0.5f};

} // namespace engine
