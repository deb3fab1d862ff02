/*
 * Builds a burst of debris once, in Init, and afterwards only counts down to its removal. Init
 * runs SpawnBatch for each of the two prefabs, and SpawnBatch calls SpawnPiece once per piece. The
 * settings therefore have to be in place before Init; later changes do not reach pieces already
 * made, though DestroyTime stays live.
 */
#include "game/enemies/attacks/Explosion_Debris.h"

#include "engine/core/scene/FieldText.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/core/util/RandomHelpers.h"
#include "engine/core/components/Registration.h"
#include "engine/core/physics/RigidBody.h"
#include "engine/core/objects/Transform.h"
#include "engine/base/math/MathUtil.h"
#include "game/rules/EffectLifetime.h"

#include <algorithm>

REGISTER_COMPONENT(Explosion_Debris);

namespace
{
// A new body for the object; null when it already has one (that body is then left as it is).
RigidBody* AddBody(GameObject& object)
{
    return static_cast<RigidBody*>(object.AddComponent(RigidBody::ClassTypeId));
}
} // namespace

void Explosion_Debris::Init()
{
    SpawnBatch(Debris1);
    SpawnBatch(Debris2);
}

void Explosion_Debris::SpawnBatch(uint32_t prefab)
{
    // Checked once before the loop, so a reference that resolves to no name leaves no empty
    // carriers behind.
    const std::string* name = PrefabCache::FindNameByHash(prefab);
    if (!name || name->empty())
        return;
    // A count of 250 becomes 100, while -3 stays -3 and the loop does not run. The limit holds for
    // each batch, so one explosion makes at most 200 pieces.
    const int32_t pieces = std::min(SpawnNumber, MaxPiecesPerPrefab);
    for (int32_t i = 0; i < pieces; ++i)
        SpawnPiece(prefab);
}

void Explosion_Debris::SpawnPiece(uint32_t prefab)
{
    const GameObjectHandle carrierHandle = CreateGameObject("DebrisParent", Vec3());
    GameObject* carrier = carrierHandle.Get();
    if (!carrier)
        return;
    if (GameObject* piece = PrefabCache::InstantiateByHash(prefab))
    {
        // The three draws are separate statements, which fixes their order; as arguments of one
        // call their order would be unspecified. They also come before the body checks, so a
        // missing body does not shift the random sequence for later pieces.
        const Vec3 direction = RandomConeDirection(Vec3(0.0f, 1.0f, 0.0f), AngleFromUpDeg * DegToRad);
        const float speed = RandomRange(MinSpeed, MaxSpeed);
        const Vec3 spinAxis = RandomUnitVec3();
        // The carrier gets the flight: velocity, constant force and drag. The spin goes to the
        // piece's body further down.
        if (RigidBody* body = AddBody(*carrier))
        {
            body->Velocity = direction * speed;
            body->ConstantForce = ConstantForce;
            body->Drag = ObjDrag;
        }
        // A piece whose prefab already brings a body gets null here, so that body keeps its own
        // settings and no spin is set. Otherwise 90 degrees per second becomes about 1.571 radians
        // per second.
        if (RigidBody* body = AddBody(*piece))
            body->AngularVelocity = spinAxis * (RotationSpeedDeg * DegToRad);
        if (Transform* pieceTransform = piece->GetTransform())
            pieceTransform->SetParentHandle(carrierHandle);
    }
    // Stands outside the block above so that a carrier without a piece is also attached, and so
    // goes when the explosion does.
    if (Transform* carrierTransform = carrier->GetTransform())
        carrierTransform->SetParentObject(GetOwner());
}

void Explosion_Debris::Update(float dt)
{
    // The field itself is the counter, so GetDestroyTime returns the seconds left and not the
    // value first set.
    RunDownLifetime(DestroyTime, dt, GetOwner());
}

void Explosion_Debris::BuildFields()
{
    using T = Explosion_Debris;
    using namespace FieldText;
    AddField(MakeFieldDescriptor<T>("DestroyTime", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetDestroyTime, &T::SetDestroyTime));
    AddField(MakeFieldDescriptor<T>("MinSpeed", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetMinSpeed, &T::SetMinSpeed));
    AddField(MakeFieldDescriptor<T>("MaxSpeed", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetMaxSpeed, &T::SetMaxSpeed));
    AddField(MakeFieldDescriptor<T>("RotationSpeedDeg", FieldKind::Plain, &FloatToText<T>,
                                    &FloatByValueFromText<T>, &T::GetRotationSpeedDeg, &T::SetRotationSpeedDeg));
    AddField(MakeFieldDescriptor<T>("ObjDrag", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetObjDrag, &T::SetObjDrag));
    AddField(MakeFieldDescriptor<T>("AngleFromUpDeg", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetAngleFromUpDeg, &T::SetAngleFromUpDeg));
    AddField(MakeFieldDescriptor<T>("SpawnNumber", FieldKind::Plain, &IntToText<T>, &IntByValueFromText<T>,
                                    &T::GetSpawnNumber, &T::SetSpawnNumber));
    AddField(MakeFieldDescriptor<T>("ConstantForce", FieldKind::Vec3, &Vec3ToText<T>, &Vec3RefFromText<T>,
                                    &T::GetConstantForce, &T::SetConstantForce));
    AddField(MakeFieldDescriptor<T>("Debris1", FieldKind::PrefabReference, &PrefabRefToText<T>,
                                    &PrefabRefFromText<T>, &T::GetDebris1, &T::SetDebris1));
    AddField(MakeFieldDescriptor<T>("Debris2", FieldKind::PrefabReference, &PrefabRefToText<T>,
                                    &PrefabRefFromText<T>, &T::GetDebris2, &T::SetDebris2));
}
