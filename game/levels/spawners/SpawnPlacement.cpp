/*
 * Works out where spawners put things: an offset that takes two random draws, angle first, and a
 * world position refreshed before it is read.
 */
#include "game/levels/spawners/SpawnPlacement.h"

#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/platform/system/Random.h"

#include <cmath>

Vec2 DrawDiscOffset(float radius)
{
    constexpr float TwoPi = 6.28318530718f;
    const float a = TwoPi * static_cast<float>(platform::GameRand()) / 32767.0f;
    // With radius 30, draws of 0 and 16384 give angle 0 and u about 0.5, so the offset is about
    // (15, 0).
    const float u = static_cast<float>(platform::GameRand()) / 32767.0f;
    return Vec2(std::cos(a) * u * radius, std::sin(a) * u * radius);
}

Vec3 WorldPositionNow(GameObject* object)
{
    Transform* t = object ? object->GetTransform() : nullptr;
    if (!t)
        return Vec3();
    // Without a transform system the stored position is returned as it stands.
    if (TransformSystem* transforms = TransformSystem::Instance())
        transforms->UpdateWorldMatrixNow(t);
    return t->GetWorldPosition();
}
