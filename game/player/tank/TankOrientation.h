#pragma once
// Kept so that tank scenes and prefabs that name it load: it finds the tank's ground probes and
// nothing reads them (the controllers align the tank themselves).

#include "engine/core/CompHandle.h"
#include "engine/core/ComponentNames.h"
#include "engine/core/GameComponent.h"
#include "engine/core/Transform.h"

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
