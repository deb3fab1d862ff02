#pragma once
// A rocket pod of the plain heli-shark ("HSharkPodLeft", "HSharkPodRight"): each Fire launches
// one "HomingRocket" from the pod, pointed as the pod points and homing on "TankPlayer", and
// plays the pod's sound. Only the heli-shark fires it.

#include "engine/core/audio/Audio.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

#include <cstdint>

namespace ComponentNames
{
inline constexpr char HeliSharkWeap[] = "HeliSharkWeap";
}

class HeliSharkWeap : public GameComponent<HeliSharkWeap, ComponentNames::HeliSharkWeap>
{
public:
    static constexpr const char* RocketPrefab = "HomingRocket";

    // Keeps the pod's own Audio (empty without one).
    void Init() override;

    // Nothing when the prefab does not instantiate; a rocket without BasicRocket is not placed,
    // one without LockOntoTarget (or with no "TankPlayer" about) flies without a target.
    void Fire();

    // "Weapon" after "Active".
    static void BuildFields();

    uint32_t GetWeapon() const { return Weapon; }
    void SetWeapon(uint32_t hash) { Weapon = hash; }

    uint32_t Weapon = 0; // kept with the pod; the shot is always "HomingRocket"
    CompHandle<Audio> Sound;
};
