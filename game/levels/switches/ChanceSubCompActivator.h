#pragma once
// Switches its own object and every descendant on when it starts, with PercentageChance percent
// chance (one draw: on when the chance is strictly above rand / 32767 x 100).

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

namespace ComponentNames
{
inline constexpr char ChanceSubCompActivator[] = "ChanceSubCompActivator";
}

class ChanceSubCompActivator : public GameComponent<ChanceSubCompActivator, ComponentNames::ChanceSubCompActivator>
{
public:
    void Init() override;

    float GetPercentageChance() const { return PercentageChance; }
    void SetPercentageChance(float percent) { PercentageChance = percent; }

    // "PercentageChance" after "Active".
    static void BuildFields();

    float PercentageChance = 20.0f;
};
