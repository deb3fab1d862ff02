#pragma once
// The target finder of the player's homing rocket. At start it picks a target among the
// colliders of layers 10 and then 1 within 200 units (the one most nearly ahead within 30
// degrees; failing that the first one in front; failing that the first one at all) and hands
// it to the rocket's LockOntoTarget, which does the turning. While it holds no live target it
// searches again every second; a target that dies leaves the rocket flying straight until then.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/CustomComponent.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/GameObjectHandle.h"

namespace ComponentNames
{
inline constexpr char PlayerProj_Rocket[] = "PlayerProj_Rocket";
}

class PlayerProj_Rocket : public GameComponent<PlayerProj_Rocket, ComponentNames::PlayerProj_Rocket>
{
public:
    static constexpr int32_t CandidateLayers[2] = {10, 1};

    // Takes the own LockOntoTarget and searches once.
    void Init() override;
    // Without a live target: a new search once RetryInterval has passed.
    void Update(float dt) override;

    // One search; a target found is stored and given to the LockOntoTarget. Nothing changes
    // when no candidate is in range.
    void FindTarget();

    float RetryInterval = 1.0f;
    float RetryTimer = 0.0f;
    CompHandle<CustomComponent> LockHandle; // LockOntoTarget
    GameObjectHandle TargetHandle;
    float MaxRangeSquared = 40000.0f;
    float MinConeCosine = 0.8660254f;
};
