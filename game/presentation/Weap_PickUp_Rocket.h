#pragma once
// A weapon the tank holds in a socket: every trigger pull (a contact Enter, with or without a
// collider, as the weapon mount sends one to each held weapon) launches one rocket of the
// "Projectile" prefab from the weapon's world position along its world orientation, on the
// player projectiles' layer 4. No cool-down, ammunition or sound of its own.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

#include <cstdint>

namespace ComponentNames
{
inline constexpr char Weap_PickUp_Rocket[] = "Weap_PickUp_Rocket";
}

class GameObject;

class Weap_PickUp_Rocket : public GameComponent<Weap_PickUp_Rocket, ComponentNames::Weap_PickUp_Rocket>
{
public:
    // The collider is not read.
    void OnCollisionEnter(Collision3D* other) override;

    // Instantiates the projectile and places it; the new root, or null when "Projectile" names
    // no cached prefab. A root without a BasicRocket is not placed, one without a Collision3D
    // keeps no layer.
    GameObject* Launch();

    // "Projectile" (a prefab reference) after "Active".
    static void BuildFields();

    uint32_t GetProjectile() const { return Projectile; }
    void SetProjectile(uint32_t hash) { Projectile = hash; }

    uint32_t Projectile = 0; // HashName of the prefab's name; 0 for none
};
