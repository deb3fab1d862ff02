#pragma once
// The damage sphere of a ground wave. The weapon that places the wave arms it at the wave's
// position; on the first continuing contact after that (with anything, the ground included) it
// takes its damage from every enemy body (layer 12 with a GenericHealth) in its own contact
// list and goes. Unarmed or untouched, it goes 0.5 s after it was made. The player tank is hurt
// through its own contacts with the sphere's collider (layer 2), not by this component.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/base/math/Vec3.h"

#include <cstdint>

namespace ComponentNames
{
inline constexpr char DamageAOESphere[] = "DamageAOESphere";
}

class DamageAOESphere : public GameComponent<DamageAOESphere, ComponentNames::DamageAOESphere>
{
public:
    static constexpr int32_t AttackLayer = 2;
    static constexpr int32_t EnemyBodyLayer = 12;

    // Lifetime -= dt; at 0 or less the object is queued for destruction (once).
    void Update(float dt) override;
    // Only while armed: every layer-12 collider in the own contact list whose object has a
    // GenericHealth loses the damage (Health never below 0); then the sphere is queued for
    // destruction and disarmed. The collider passed in is not consulted.
    void OnCollisionStay(Collision3D* other) override;

    // Own collider onto layer 2, scale radius x 0.5 on each axis, placed at the world position,
    // damage 1, armed; the lifetime keeps counting from the sphere's creation. A radius that is
    // not above 0 reaches nothing: the sphere is placed but stays unarmed.
    void Arm(float radius, const Vec3& worldPosition);

    int32_t Damage = 0;
    float Lifetime = 0.5f; // seconds left
    bool Armed = false;
};
