/*
 * Flies its object from keyboard and mouse and drops prefabs in front of it. Each update builds a
 * move from the held keys, applies it, then sets the rotation afresh from the accumulated yaw and
 * pitch. Those two start at zero, so the rotation the object had in the scene is replaced at the
 * first update.
 */
#include "game/presentation/cinecam/FirstPersonFreeFly.h"

#include "engine/core/components/Registration.h"
#include "engine/core/input/Input.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/scene/PrefabCache.h"

#include <algorithm>

REGISTER_COMPONENT(FirstPersonFreeFly);

namespace
{
// Keyboard scan codes, not character codes: W is 0x11 here, while the letter 'W' is 0x57.
constexpr int KeyW = 0x11, KeyS = 0x1F, KeyA = 0x1E, KeyD = 0x20, KeyQ = 0x10, KeyE = 0x12, KeyR = 0x13;
constexpr float Speed = 30.0f;
// A quarter turn in radians; past it the view would tip over backwards.
constexpr float PitchLimit = 1.5707964f;
} // namespace

void FirstPersonFreeFly::Update(float dt)
{
    const GameObject* owner = GetOwner();
    Transform* transform = owner ? owner->GetTransform() : nullptr;
    // Cleared before anything can return, so a value set through the field never moves the object.
    TranslationVector = Vec3();
    if (!transform)
        return;
    if (Input::IsKeyDown(KeyR))
    {
        // Level while R is down; yaw and pitch are kept, so the old facing returns on release.
        transform->TranslateLocal(0.0f, 0.0f, 0.0f);
        transform->SetEulerRadians(0.0f, 0.0f, 0.0f);
        // Leaving here also skips moving, spawning and the mouse, so turning the mouse while R is
        // down does not change the kept angles.
        return;
    }
    // At dt 0.02 each key gives 0.6 units. Opposite keys cancel out, and keys on different axes
    // add up without being normalised.
    const float s = Speed * dt;
    if (Input::IsKeyDown(KeyW))
        TranslationVector.z += s;
    if (Input::IsKeyDown(KeyS))
        TranslationVector.z -= s;
    if (Input::IsKeyDown(KeyA))
        TranslationVector.x = -s;
    if (Input::IsKeyDown(KeyD))
        TranslationVector.x += s;
    if (Input::IsKeyDown(KeyQ))
        TranslationVector.y += s;
    if (Input::IsKeyDown(KeyE))
        TranslationVector.y -= s;
    // The move comes before the turn, so it still follows the facing set by the previous update.
    transform->TranslateLocal(TranslationVector.x, TranslationVector.y, TranslationVector.z);
    // Mouse movement is already an amount per frame and is not multiplied by dt: 100 counts at the
    // default factor turn the view by 1 radian.
    Yaw += static_cast<float>(Input::MouseDeltaX) * RotationFactor;
    Pitch = std::clamp(Pitch + static_cast<float>(Input::MouseDeltaY) * RotationFactor, -PitchLimit, PitchLimit);
    transform->SetEulerRadians(Pitch, Yaw, 0.0f);
    if (Input::WasButtonPressed(0))
        Spawn();
}

void FirstPersonFreeFly::Spawn() const
{
    const GameObject* owner = GetOwner();
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    GameObject* spawned = SpawnObj != 0 ? PrefabCache::InstantiateByHash(SpawnObj) : nullptr;
    Transform* placed = spawned ? spawned->GetTransform() : nullptr;
    if (!placed || !own)
        return;
    // From (0, 2, 0) facing (0, 0, 1), a distance of 5 places the prefab at (0, 2, 5).
    placed->SetPosition(own->GetWorldPosition() + own->GetWorldForward() * SpawnDist);
}

void FirstPersonFreeFly::BuildFields()
{
    using namespace FieldText;
    using C = FirstPersonFreeFly;
    AddField(MakeFieldDescriptor<C>("TranslationVector", FieldKind::Vec3, &Vec3ToText<C>, &Vec3RefFromText<C>,
                                    &C::GetTranslationVector, &C::SetTranslationVector));
    AddField(MakeFieldDescriptor<C>("RotationFactor", FieldKind::Plain, &FloatToText<C>, &FloatByValueFromText<C>,
                                    &C::GetRotationFactor, &C::SetRotationFactor));
    AddField(MakeFieldDescriptor<C>("SpawnObj", FieldKind::PrefabReference, &PrefabRefToText<C>,
                                    &PrefabRefFromText<C>, &C::GetSpawnObj, &C::SetSpawnObj));
    AddField(MakeFieldDescriptor<C>("SpawnDist", FieldKind::Plain, &FloatToText<C>, &FloatByValueFromText<C>,
                                    &C::GetSpawnDist, &C::SetSpawnDist));
}
