#pragma once
// Kept so that tank scenes and prefabs that name it load. It finds its slot "TankHoldItemSlot",
// the tank's controller and the weapon mount of "GunEmplacSys", and while it holds nothing (no
// part of the game hands it anything) it only stays armed: no key and no contact moves it.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/CustomComponent.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/GameObjectHandle.h"
#include "engine/core/objects/Transform.h"

namespace ComponentNames
{
inline constexpr char TankHoldItem[] = "TankHoldItem";
}

class TankHoldItem : public GameComponent<TankHoldItem, ComponentNames::TankHoldItem>
{
public:
    // Finds the slot below the own object, the own TankController and the TankWeapPickUp of
    // "GunEmplacSys"; clears both flags.
    void Init() override;
    // While nothing is held: armed.
    void Update(float dt) override;

    bool Armed = false;
    bool Holding = false;
    CompHandle<CustomComponent> Controller;  // TankController on the own object
    CompHandle<CustomComponent> WeaponMount; // TankWeapPickUp of "GunEmplacSys"
    CompHandle<Transform> Slot;
    GameObjectHandle Held;
};
