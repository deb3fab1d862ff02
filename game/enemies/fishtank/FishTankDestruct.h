#pragma once
// The root of a prefab of loose fish-tank pieces: at start every direct child piece gets a
// RigidBody (when it has none), so the physics step carries the pieces from then on. The four
// velocity fields are kept with the component and written back with it; nothing reads them, so
// the pieces start with their prefab's body values or the engine's defaults.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

namespace ComponentNames
{
inline constexpr char FishTankDestruct[] = "FishTankDestruct";
}

class FishTankDestruct : public GameComponent<FishTankDestruct, ComponentNames::FishTankDestruct>
{
public:
    // Direct children only, in child order; a child with a body keeps it unchanged.
    void Init() override;

    // "MinAngularVel", "MaxAngularVel", "MinVelocity", "MaxVelocity" after "Active".
    static void BuildFields();

    float GetMinAngularVel() const { return MinAngularVel; }
    void SetMinAngularVel(float v) { MinAngularVel = v; }
    float GetMaxAngularVel() const { return MaxAngularVel; }
    void SetMaxAngularVel(float v) { MaxAngularVel = v; }
    float GetMinVelocity() const { return MinVelocity; }
    void SetMinVelocity(float v) { MinVelocity = v; }
    float GetMaxVelocity() const { return MaxVelocity; }
    void SetMaxVelocity(float v) { MaxVelocity = v; }

    float MinAngularVel = 0.0f;
    float MaxAngularVel = 0.0f;
    float MinVelocity = 0.0f;
    float MaxVelocity = 0.0f;
};
