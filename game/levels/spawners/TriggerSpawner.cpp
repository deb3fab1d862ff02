/*
 * Spawns a batch of enemies after a body on the player's layer leaves the volume. The collision
 * callback only sets Armed; the next Update clears it and calls Spawn, which keeps creation and
 * destruction of objects out of the callback. Several exits before one Update therefore give a
 * single batch. Spawn ends by destroying the owner or by leaving the spawner ready to be armed
 * again.
 */
#include "game/levels/spawners/TriggerSpawner.h"

#include "engine/core/collision/Collision3D.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/scene/FieldText.h"
#include "engine/platform/system/Random.h"
#include "game/levels/spawners/EnemySpawning.h"
#include "game/levels/spawners/SpawnPlacement.h"

REGISTER_COMPONENT(TriggerSpawner);

void TriggerSpawner::Init()
{
    // The zero vector serves as "not set", so a centre at the world origin cannot be asked for
    // unless the object itself stands there. A centre with even one non-zero component is kept.
    if (SpawnCtr.x == 0.0f && SpawnCtr.y == 0.0f && SpawnCtr.z == 0.0f)
        SpawnCtr = WorldPositionNow(GetOwner());
}

void TriggerSpawner::OnCollisionExit(Collision3D* other)
{
    if (other && other->MaskLayer == 3)
        Armed = true;
}

void TriggerSpawner::Update(float)
{
    if (!Armed)
        return;
    // Cleared before spawning, so each arming gives one batch and a new exit is needed for the
    // next.
    Armed = false;
    Spawn();
}

void TriggerSpawner::Spawn()
{
    // When EnemyQtyMax is below EnemyQtyMin the count is simply EnemyQtyMin and no number is
    // drawn; the test also keeps the modulus at 1 or more. With 2 and 4, a draw of 8 leaves 8 % 3
    // = 2 and gives 4 enemies.
    int32_t count = EnemyQtyMin;
    if (EnemyQtyMax >= EnemyQtyMin)
        count += static_cast<int32_t>(static_cast<uint32_t>(platform::GameRand()) %
                                      static_cast<uint32_t>(EnemyQtyMax - EnemyQtyMin + 1));
    GameObject* owner = GetOwner();
    // The height is the owner's present one, while SpawnCtr stays as Init left it. It is read
    // before the owner may be destroyed below.
    const float rise = WorldPositionNow(owner).y;
    // The flags and the hashes both go fish tank first, the reverse of the order in which the
    // kinds' flags are registered in BuildFields.
    SpawnEnemies(count, SpawnCtr, SpawnRadius, {FishTanks, HeliSharks, FishTankPF, HeliSharkPF}, rise);
    if (TriggerOnce)
    {
        // An object already waiting for destruction is not asked to go a second time.
        if (owner && !owner->DestroyPending)
            owner->Destroy();
    }
    else
        Delay = SpawnIntervalAfterTrigger;
}

// Armed is not registered: it is run-time state that starts false and changes only through an exit
// and the Update after it.
void TriggerSpawner::BuildFields()
{
    using namespace FieldText;
    using T = TriggerSpawner;
    AddField(MakeFieldDescriptor<T>("SpawnCtr", FieldKind::Vec3, &Vec3ToText<T>, &Vec3FromText<T>, &T::GetSpawnCtr,
                                    &T::SetSpawnCtr));
    AddField(MakeFieldDescriptor<T>("SpawnRadius", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetSpawnRadius, &T::SetSpawnRadius));
    AddField(MakeFieldDescriptor<T>("Delay", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>, &T::GetDelay,
                                    &T::SetDelay));
    AddField(MakeFieldDescriptor<T>("EnemyQtyMin", FieldKind::Plain, &IntToText<T>, &IntByValueFromText<T>,
                                    &T::GetEnemyQtyMin, &T::SetEnemyQtyMin));
    AddField(MakeFieldDescriptor<T>("EnemyQtyMax", FieldKind::Plain, &IntToText<T>, &IntByValueFromText<T>,
                                    &T::GetEnemyQtyMax, &T::SetEnemyQtyMax));
    AddField(MakeFieldDescriptor<T>("TriggerOnce", FieldKind::Bool, &BoolToText<T>, &BoolFromText<T>,
                                    &T::GetTriggerOnce, &T::SetTriggerOnce));
    AddField(MakeFieldDescriptor<T>("SpawnIntervalAfterTrigger", FieldKind::Plain, &FloatToText<T>,
                                    &FloatByValueFromText<T>, &T::GetSpawnIntervalAfterTrigger,
                                    &T::SetSpawnIntervalAfterTrigger));
    AddField(MakeFieldDescriptor<T>("KillTime", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetKillTime, &T::SetKillTime));
    AddField(MakeFieldDescriptor<T>("HeliSharks", FieldKind::Bool, &BoolToText<T>, &BoolFromText<T>,
                                    &T::GetHeliSharks, &T::SetHeliSharks));
    AddField(MakeFieldDescriptor<T>("FishTanks", FieldKind::Bool, &BoolToText<T>, &BoolFromText<T>, &T::GetFishTanks,
                                    &T::SetFishTanks));
    // The prefab fields are held as 32-bit hashes but use the prefab-reference converters, not the
    // integer ones.
    AddField(MakeFieldDescriptor<T>("FishTankPF", FieldKind::PrefabReference, &PrefabRefToText<T>,
                                    &PrefabRefFromText<T>, &T::GetFishTankPF, &T::SetFishTankPF));
    AddField(MakeFieldDescriptor<T>("HeliSharkPF", FieldKind::PrefabReference, &PrefabRefToText<T>,
                                    &PrefabRefFromText<T>, &T::GetHeliSharkPF, &T::SetHeliSharkPF));
}
