/*
 * Creates one ground wave and its damage sphere on a common spot, worked out from the shell-fish's
 * position and the given rotation.
 */
#include "game/enemies/shellfish/ShellFishWeapBase.h"

#include "engine/core/objects/TransformSystem.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/base/math/Matrix4.h"
#include "game/enemies/attacks/DamageAOESphere.h"

Vec3 PlaceGroundWave(uint32_t wavePrefab, uint32_t spherePrefab, const Transform& shellFish, const Quaternion& rotation,
                     float distance, float radius)
{
    const Vec3 base = shellFish.GetWorldPosition();
    const Vec3 forward = QuaternionRotate(rotation, Vec3(0.0f, 0.0f, 1.0f));
    // Worked out apart from the wave, so the sphere can be armed without one. From (3, 5, 4),
    // facing +z at distance 26, it is (3, 0, 30).
    const Vec3 point = Vec3(base.x, 0.0f, base.z) + forward * distance;
    if (GameObject* wave = PrefabCache::InstantiateByHash(wavePrefab))
        if (Transform* transform = wave->GetTransform())
        {
            transform->SetWorldPosition(Vec3(base.x, 0.0f, base.z));
            transform->SetRotation(rotation);
            transform->TranslateLocal(0.0f, 0.0f, distance);
            // Brings the new wave's world matrix up to date now instead of at the next transform
            // pass.
            if (TransformSystem* transforms = TransformSystem::Instance())
                transforms->UpdateWorldMatrixNow(transform);
        }
    if (GameObject* sphere = PrefabCache::InstantiateByHash(spherePrefab))
        if (DamageAOESphere* damage = sphere->Get<DamageAOESphere>())
            damage->Arm(radius, point);
    return point;
}
