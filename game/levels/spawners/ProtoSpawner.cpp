/*
 * Waits for a key press, draws an enemy count and hands it to SpawnEnemies with the centre and
 * prefab hashes that Init prepared. Init decides Enabled once from the field values, so the fields
 * must be set before it runs. Update relies on that decision for a valid range and does not check
 * the limits again.
 */
#include "game/levels/spawners/ProtoSpawner.h"

#include "engine/base/HashName.h"
#include "engine/core/components/Registration.h"
#include "engine/core/input/Input.h"
#include "engine/core/input/KeyNames.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/platform/system/Random.h"
#include "game/levels/spawners/EnemySpawning.h"
#include "game/levels/spawners/SpawnPlacement.h"

#include <string_view>

REGISTER_COMPONENT(ProtoSpawner);

namespace
{
// A prefab that fails to preload is passed on as hash 0, so its name is hashed only after a
// successful load.
uint32_t PreloadedHash(const char* name)
{
    return PrefabCache::Preload(name) ? HashName(std::string_view(name)) : 0u;
}
} // namespace

void ProtoSpawner::Init()
{
    // The centre is fixed here: if the object moves later, the disc stays where the object was at
    // Init.
    Centre = WorldPositionNow(GetOwner());
    // Requiring MinEnemies <= MaxEnemies keeps the modulus in Update at 1 or more, so it never
    // divides by zero.
    Enabled = (HasHeliSharks || HasFishTanks) && MinEnemies >= 1 && MinEnemies <= MaxEnemies;
    if (!Enabled)
        return;
    // Both prefabs are loaded even when only one kind is switched on; the flags passed to
    // SpawnEnemies tell the kinds apart.
    HeliSharkPrefab = PreloadedHash("HeliShark");
    FishTankPrefab = PreloadedHash("SpawnedFishTankMk2");
}

void ProtoSpawner::Update(float)
{
    if (!Enabled || !Input::WasKeyPressed(CharToScanCode(InputKeyToSpawn)))
        return;
    // Both limits are included. With 3 and 5 the modulus is 3, so a draw of 7 leaves 1 and gives 4
    // enemies. The unsigned casts keep the remainder from being negative.
    const int32_t count = MinEnemies + static_cast<int32_t>(static_cast<uint32_t>(platform::GameRand()) %
                                                            static_cast<uint32_t>(MaxEnemies - MinEnemies + 1));
    // Unlike the centre, the height is read at each press, so it follows the object.
    const float rise = WorldPositionNow(GetOwner()).y;
    // The braces hold two flags and then two hashes, fish tanks before heli-sharks in both pairs;
    // swapping two of the same type would still compile.
    SpawnEnemies(count, Centre, SpawnRadius, {HasFishTanks, HasHeliSharks, FishTankPrefab, HeliSharkPrefab}, rise);
}

// Each entry ties a quoted name to a getter and setter. Enabled, Centre and the two hashes are
// left out because Init works them out.
void ProtoSpawner::BuildFields()
{
    using namespace FieldText;
    using T = ProtoSpawner;
    AddField(MakeFieldDescriptor<T>("SpawnRadius", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetSpawnRadius, &T::SetSpawnRadius));
    AddField(MakeFieldDescriptor<T>("MinEnemies", FieldKind::Plain, &IntToText<T>, &IntByValueFromText<T>,
                                    &T::GetMinEnemies, &T::SetMinEnemies));
    AddField(MakeFieldDescriptor<T>("MaxEnemies", FieldKind::Plain, &IntToText<T>, &IntByValueFromText<T>,
                                    &T::GetMaxEnemies, &T::SetMaxEnemies));
    AddField(MakeFieldDescriptor<T>("HasHeliSharks", FieldKind::Bool, &BoolToText<T>, &BoolFromText<T>,
                                    &T::GetHasHeliSharks, &T::SetHasHeliSharks));
    AddField(MakeFieldDescriptor<T>("HasFishTanks", FieldKind::Bool, &BoolToText<T>, &BoolFromText<T>,
                                    &T::GetHasFishTanks, &T::SetHasFishTanks));
    AddField(MakeFieldDescriptor<T>("ChanceSharks", FieldKind::Plain, &IntToText<T>, &IntByValueFromText<T>,
                                    &T::GetChanceSharks, &T::SetChanceSharks));
    AddField(MakeFieldDescriptor<T>("ChanceFishes", FieldKind::Plain, &IntToText<T>, &IntByValueFromText<T>,
                                    &T::GetChanceFishes, &T::SetChanceFishes));
    AddField(MakeFieldDescriptor<T>("InputKeyToSpawn", FieldKind::Plain, &CharToText<T>, &CharFromText<T>,
                                    &T::GetInputKeyToSpawn, &T::SetInputKeyToSpawn));
    AddField(MakeFieldDescriptor<T>("MinFallDuration", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetMinFallDuration, &T::SetMinFallDuration));
    AddField(MakeFieldDescriptor<T>("MaxFallDuration", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetMaxFallDuration, &T::SetMaxFallDuration));
}
