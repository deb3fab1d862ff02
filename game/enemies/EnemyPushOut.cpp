/*
 * Reacts to a contact by filtering out colliders that are no obstacle, lowering the forward speed,
 * then nudging the enemy away by one fixed step. The nudge happens even when the enemy is not
 * moving forward.
 */
#include "game/enemies/EnemyPushOut.h"

#include "engine/core/collision/Collision3D.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "game/rules/GenericStatsChange.h"

#include <cmath>
#include <limits>

namespace
{
constexpr float Step = 0.01f;
} // namespace

bool IsPushOutLayer(int32_t layer)
{
    return layer == 0 || layer == 1 || layer == 12;
}

bool IsInSubtree(const Transform& root, const Transform* transform)
{
    // Starts at the transform itself, so the root counts as inside; a null transform gives false.
    for (const Transform* t = transform; t; t = t->GetParent())
        if (t == &root)
            return true;
    return false;
}

bool EnemyPushOut(Transform& own, const Collision3D* other, float collisionPush, Vec3& desiredVelocity,
                  GenericStatsChange* stats)
{
    if (!other || !IsPushOutLayer(other->MaskLayer))
        return false;
    const GameObject* otherObject = other->GetOwner();
    const Transform* otherTransform = otherObject ? otherObject->GetTransform() : nullptr;
    if (!otherTransform || IsInSubtree(own, otherTransform))
        return false;

    if (desiredVelocity.z > 0.0f)
    {
        // Clamped at 0, so a push never reverses the enemy: speed 0.05 with push 0.2 gives 0.
        const float lowered = desiredVelocity.z - collisionPush;
        desiredVelocity.z = lowered > 0.0f ? lowered : 0.0f;
        if (stats)
            stats->SetVelocity(desiredVelocity);
    }

    const Vec3 position = own.GetWorldPosition();
    Vec3 d = position - otherTransform->GetWorldPosition();
    // Dropping y keeps the slide horizontal and the height unchanged.
    d.y = 0.0f;
    const float length = std::sqrt(d.x * d.x + d.z * d.z);
    if (length > 0.0f)
        d = d / length;
    // After the division d has length about 1, or is still zero when the origins line up. An
    // offset of (3, 0, 4) becomes (0.6, 0, 0.8) and moves the enemy by (0.006, 0, 0.008).
    const bool hasDirection = d.x * d.x + d.z * d.z >= std::numeric_limits<float>::epsilon();
    own.SetWorldPosition(hasDirection ? position + d * Step : position + Vec3(Step, 0.0f, 0.0f));
    return true;
}
