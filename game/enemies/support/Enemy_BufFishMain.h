#pragma once
// The support fish: picks the first switched-on collider of layer 1 within 100 units and 3
// units of height of it, swims horizontally to that object until their bounding spheres touch,
// and then, once 7 s have passed since its last state change, puffs beside it: it rises 5 and
// swells while tilting forward (Inflate), sinks to 2 below its start while shrinking and tilting
// back (Deflate), waits one frame (Pause), rises back to its start with its rotation restored
// (Settle), and waits again. It moves its own Transform directly; all its numbers are fixed.
//
// Its own collider is never a candidate, so a fish placed on layer 1 does not pick itself.

#include "engine/core/collision/Collision3D.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/GameObjectHandle.h"
#include "engine/core/objects/Transform.h"
#include "engine/base/math/Quaternion.h"
#include "engine/base/math/Vec3.h"

#include <cstdint>

namespace ComponentNames
{
inline constexpr char Enemy_BufFishMain[] = "Enemy_BufFishMain";
}

enum class BufFishState : int32_t
{
    Search = 0,
    Approach = 1,
    Inflate = 2,
    Deflate = 3,
    Pause = 4,
    Settle = 5,
};

class Enemy_BufFishMain : public GameComponent<Enemy_BufFishMain, ComponentNames::Enemy_BufFishMain>
{
public:
    // The own collider and Transform, the state timer at 0, then the search.
    void Init() override;
    // The state timer grows every frame, then the state's step.
    void Update(float dt) override;

    // The first candidate in the layer's collider order becomes the target (Approach, true);
    // none clears the target (Search, false).
    bool Search();

    CompHandle<Collision3D> OwnCollider;
    CompHandle<Transform> Own;
    GameObjectHandle Target;
    BufFishState State = BufFishState::Search;
    float StateTimer = 0.0f;
    float ContactDistanceSquared = 0.0f;
    Quaternion SavedRotation;
    Vec3 SavedScale = {0.0f, 0.0f, 0.0f};
    float BaseHeight = 0.0f;

    const int32_t SearchLayer = 1;
    const float SwimSpeed = 10.0f;
    const float Band = 3.0f;
    const float SearchRadiusSquared = 10000.0f;
    const float Wait = 7.0f;
    const float SwellFactor = 2.0f;
    const float PitchFactor = 0.5f;
    const float RiseHeight = 5.0f;
    const float InflateSpeed = 1.0f;
    const float DeflateSpeed = 1.5f;
    const float SinkDepth = 7.0f;
    const float DeflatePitch = 0.25f;
    const float SettleSpeed = 1.5f;

private:
    void StepApproach(Transform& own, float dt);
    void StepInflate(Transform& own, float dt);
    void StepDeflate(Transform& own, float dt);
    void StepSettle(Transform& own, float dt);
    void ChangeState(BufFishState state);
};
