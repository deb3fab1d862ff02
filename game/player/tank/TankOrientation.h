#pragma once
// Kept so that tank scenes and prefabs that name it load: it finds the tank's ground probes and
// nothing reads them (the controllers align the tank themselves).

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"

namespace ComponentNames
{
inline constexpr char TankOrientation[] = "TankOrientation";
}

class TankOrientation : public GameComponent<TankOrientation, ComponentNames::TankOrientation>
{
public:
    // The own Transform and "CollPt1" to "CollPt4" below it (empty handles for those not found).
    void Init() override;

    CompHandle<Transform> Probes[4];
    CompHandle<Transform> Own;
};
