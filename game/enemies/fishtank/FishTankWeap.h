#pragma once
// The cannon of the fish tank and the shop fish tank: when the behaviour's charge ends it
// launches one shell of "Cannon Prefab" (a BasicRocket) from the cannon along the cannon's
// forward axis and plays the cannon sound. The shell flies on by its own fields.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

#include <cstdint>

namespace ComponentNames
{
inline constexpr char FishTankWeap[] = "FishTankWeap";
}

class Audio;

class FishTankWeap : public GameComponent<FishTankWeap, ComponentNames::FishTankWeap>
{
public:
    // Keeps the Audio of "SNDcannon" below the cannon (empty when absent).
    void Init() override;

    // A prefab of 0 (or one without a BasicRocket) fires nothing; the sound plays regardless.
    void Fire();

    // "Cannon Prefab" after "Active".
    static void BuildFields();

    uint32_t GetCannonPrefab() const { return CannonPrefab; }
    void SetCannonPrefab(uint32_t hash) { CannonPrefab = hash; }

    uint32_t CannonPrefab = 0; // HashName of the shell prefab; 0 for none
    CompHandle<Audio> CannonSound;
};
