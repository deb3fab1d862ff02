#pragma once
// The hit points of a damageable object: data only. It sits on the object whose collider takes
// the hits (an enemy's body "CBody", a target); dealers lower it, the owner's behaviour watches
// for 0. "Health" never goes below 0, so 0 is dead and any positive value alive.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

namespace ComponentNames
{
inline constexpr char GenericHealth[] = "GenericHealth";
}

class GenericHealth : public GameComponent<GenericHealth, ComponentNames::GenericHealth>
{
public:
    // The rule every damage dealer follows: Health - amount, stored as exactly 0 when the
    // result is 0 or less.
    void ApplyDamage(float amount);

    // "Health" after "Active".
    static void BuildFields();

    float GetHealth() const { return Health; }
    void SetHealth(float health) { Health = health; }

    float Health = 0.0f;
};
