#pragma once
// The isometric camera rig: keeps its own object on "TankPlayer", closing 4 x dt of the gap each
// frame from afar and snapping onto the tank once the squared gap is 2 or less. Only the position
// changes, so the camera below keeps its view direction while the tank turns.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"

namespace ComponentNames
{
inline constexpr char TankCameraIso[] = "TankCameraIso";
}

class TankCameraIso : public GameComponent<TankCameraIso, ComponentNames::TankCameraIso>
{
public:
    // Finds "TankPlayer" (its Transform; empty when missing) and the own Transform.
    void Init() override;
    // Eases or snaps the rig onto the tank; nothing without a tank.
    void Update(float dt) override;

    CompHandle<Transform> Target;
    CompHandle<Transform> Own;
    float FollowRate = 4.0f;    // of the remaining gap per second
    float SnapThreshold = 2.0f; // squared distance
};
