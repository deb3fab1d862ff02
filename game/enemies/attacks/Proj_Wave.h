#pragma once
// A ground wave that widens as it travels: its object's scale grows by 1 per second on every
// axis, for as long as the object lives (something else removes it, a TimedDestroy in the
// wave's prefab).

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"

namespace ComponentNames
{
inline constexpr char Proj_Wave[] = "Proj_Wave";
}

class Proj_Wave : public GameComponent<Proj_Wave, ComponentNames::Proj_Wave>
{
public:
    void Init() override;
    void Update(float dt) override;

    CompHandle<Transform> Own;
    float GrowthRate = 1.0f; // scale units per second
};
