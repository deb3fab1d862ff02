#pragma once
// A shield drop lying in the world (its collider on layer 8): names the shield prefab that the
// tank's TankDefensePickUp spawns on contact, and removes itself "Duration" seconds after its
// start. Unlike a weapon drop no value keeps it for ever.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

#include <cstdint>

namespace ComponentNames
{
inline constexpr char DefenseDrop[] = "DefenseDrop";
}

class DefenseDrop : public GameComponent<DefenseDrop, ComponentNames::DefenseDrop>
{
public:
    void Init() override;
    // Remaining -= dt; at 0 or below the drop's object is destroyed.
    void Update(float dt) override;

    // "PickUp", "Duration" after "Active".
    static void BuildFields();

    uint32_t GetPickUp() const { return PickUp; }
    void SetPickUp(uint32_t hash) { PickUp = hash; }
    float GetDuration() const { return Duration; }
    void SetDuration(float seconds) { Duration = seconds; }

    uint32_t PickUp = 0; // HashName of the shield prefab's name; 0 for none
    float Remaining = 0.0f;
    float Duration = 0.0f;
    // Set once the pick-up has said that this drop's shield cannot be made, so it says it once.
    bool ReportedUnusable = false;
};
