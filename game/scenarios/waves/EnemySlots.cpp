/*
 * Keeps only slots whose hash has a cached name, so the map's size is the number of prefabs a draw
 * can choose from.
 */
#include "game/scenarios/waves/EnemySlots.h"

#include "engine/core/scene/PrefabCache.h"
#include "engine/platform/system/Random.h"

#include <iterator>

const char* const EnemySlots::FieldNames[Count] = {"EnemyTypeOne", "EnemyTypeTwo", "EnemyTypeThree", "EnemyTypeFour",
                                                   "EnemyTypeFive"};

void EnemySlots::Set(int32_t slot, uint32_t hash)
{
    const std::string* name = hash ? PrefabCache::FindNameByHash(hash) : nullptr;
    if (name && !name->empty())
        Filled[slot] = hash;
    else
        Filled.erase(slot);
}

uint32_t EnemySlots::Get(int32_t slot) const
{
    auto it = Filled.find(slot);
    return it == Filled.end() ? 0u : it->second;
}

void EnemySlots::SetFromName(int32_t slot, const std::string& name)
{
    const uint32_t hash = FieldText::PrefabReferenceFromName(name);
    // An empty name just clears the slot; only a given name that yields no hash is remembered, and
    // a later good name does not erase it.
    if (hash == 0 && !name.empty())
        Missing = name;
    Set(slot, hash);
}

GameObject* EnemySlots::DrawAndInstantiate() const
{
    if (Filled.empty())
        return nullptr;
    // With slots 0, 2 and 4 filled, a draw of 7 gives k = 1 and so slot 2.
    const auto k = static_cast<uint32_t>(platform::GameRand()) % FilledCount();
    return PrefabCache::InstantiateByHash(std::next(Filled.begin(), k)->second);
}
