#pragma once
// On the player's tank: entering a shield drop (layer 8, with a DefenseDrop) spawns the shield
// prefab it names and consumes the drop. No key is needed, and nothing limits how many shields
// are spawned. A drop whose shield cannot be made stays, reported once.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

namespace ComponentNames
{
inline constexpr char TankDefensePickUp[] = "TankDefensePickUp";
}

class TankDefensePickUp : public GameComponent<TankDefensePickUp, ComponentNames::TankDefensePickUp>
{
public:
    static constexpr int32_t DropLayer = 8;

    void OnCollisionEnter(Collision3D* other) override;
};
