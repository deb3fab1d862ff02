#pragma once
// The damage an attack object or projectile carries: data only. The object it touches reads it
// ("Projectile Damage"; 0 or less does nothing).

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

#include <cstdint>

namespace ComponentNames
{
inline constexpr char DamageStat[] = "DamageStat";
}

class DamageStat : public GameComponent<DamageStat, ComponentNames::DamageStat>
{
public:
    // "Projectile Damage" after "Active", in decimal.
    static void BuildFields();

    int32_t GetProjectileDamage() const { return ProjectileDamage; }
    void SetProjectileDamage(int32_t damage) { ProjectileDamage = damage; }

    int32_t ProjectileDamage = 0;
};
