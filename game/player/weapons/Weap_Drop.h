#pragma once
// A weapon drop lying in the world (its collider on layer 8): names the weapon prefab that the
// tank's weapon mount installs when the player picks it up, and removes itself after "Duration"
// seconds (a negative Duration keeps it until it is picked up).

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

#include <cstdint>

namespace ComponentNames
{
inline constexpr char Weap_Drop[] = "Weap_Drop";
}

class Weap_Drop : public GameComponent<Weap_Drop, ComponentNames::Weap_Drop>
{
public:
    // Only while Duration >= 0: Time += dt; at Duration the drop's object is destroyed.
    void Update(float dt) override;

    // "PickUp", "Duration", "Time" after "Active".
    static void BuildFields();

    uint32_t GetPickUp() const { return PickUp; }
    void SetPickUp(uint32_t hash) { PickUp = hash; }
    float GetDuration() const { return Duration; }
    void SetDuration(float seconds) { Duration = seconds; }
    float GetTime() const { return Time; }
    void SetTime(float seconds) { Time = seconds; }

    uint32_t PickUp = 0; // HashName of the weapon prefab's name; 0 for none
    float Time = 0.0f;
    float Duration = 60.0f;
    // Set once the mount has said that this drop's weapon cannot be made, so it says it once.
    bool ReportedUnusable = false;
};
