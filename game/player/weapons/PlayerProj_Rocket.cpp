/*
 * Searches collider lists for something to chase and passes the find to a steering component. Init
 * resolves LockHandle before its first FindTarget, because the search delivers its result through
 * that handle. Update then watches TargetHandle and starts another search when it stops resolving.
 * FindTarget tracks three grades of candidate in one pass, so a weaker choice is ready without a
 * second scan.
 */
#include "game/player/weapons/PlayerProj_Rocket.h"

#include "engine/core/collision/Collision3D.h"
#include "engine/core/collision/Collision3DSystem.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/Transform.h"
#include "game/presentation/LockOntoTarget.h"

#include <cmath>

REGISTER_COMPONENT(PlayerProj_Rocket);

void PlayerProj_Rocket::Init()
{
    RetryTimer = 0.0f;
    const GameObject* owner = GetOwner();
    LockHandle = CompHandle<CustomComponent>(owner ? owner->Get<LockOntoTarget>() : nullptr);
    FindTarget();
}

void PlayerProj_Rocket::Update(float dt)
{
    if (TargetHandle.Get())
        return;
    // Time counts only while there is no target, and a retry zeroes it first, so losing a target
    // costs a full interval: with 1.0 and a dt of 0.25, the fourth update searches.
    RetryTimer += dt;
    if (RetryTimer < RetryInterval)
        return;
    RetryTimer = 0.0f;
    FindTarget();
}

void PlayerProj_Rocket::FindTarget()
{
    const GameObject* owner = GetOwner();
    Collision3DSystem* collisions = Collision3DSystem::Instance();
    if (!owner || !collisions)
        return;
    const Transform* own = owner->GetTransform();
    const Vec3 p = own->GetWorldPosition();
    const Vec3 forward = own->GetWorldForward();
    const Collision3D* best = nullptr;
    const Collision3D* inFront = nullptr;
    const Collision3D* inRange = nullptr;
    float bestCosine = 0.0f;
    for (const int32_t layer : CandidateLayers)
        for (const int32_t index : collisions->GetLayerList(layer))
        {
            const Collision3D* candidate = index >= 0 ? collisions->GetAt(index) : nullptr;
            if (!candidate || !candidate->IsAliveAndActive())
                continue;
            const Vec3 d = Matrix4GetTranslation(candidate->GetWorldMatrix()) - p;
            const float d2 = Vec3Dot(d, d);
            // A candidate at the rocket's own centre has no direction: it is passed over.
            if (d2 > MaxRangeSquared || d2 <= 0.0f)
                continue;
            if (!inRange)
                inRange = candidate;
            // Dividing by the distance leaves the cosine, given a unit forward. Forward (0,0,1)
            // and d (3,0,4) give 4 / 5 = 0.8: in front, but outside the 0.866 cone.
            const float c = Vec3Dot(forward, d) / std::sqrt(d2);
            if (c < 0.0f)
                continue;
            if (!inFront)
                inFront = candidate;
            // The strict comparison keeps the earlier candidate on a tie, so layer 10 wins over
            // layer 1.
            if (c >= MinConeCosine && c > bestCosine)
            {
                best = candidate;
                bestCosine = c;
            }
        }
    const Collision3D* chosen = best ? best : inFront ? inFront : inRange;
    GameObject* target = chosen ? chosen->GetOwner() : nullptr;
    if (!target)
        return;
    TargetHandle = GameObjectHandle(target);
    if (auto* lock = static_cast<LockOntoTarget*>(LockHandle.Get()))
        lock->SetTarget(TargetHandle);
}
