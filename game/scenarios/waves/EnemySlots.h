#pragma once
// The five enemy slots of the spawning scenarios ("EnemyTypeOne" to "EnemyTypeFive"): slot
// number to the name hash of a cached prefab, an empty slot being absent. A draw picks among the
// filled slots in ascending slot order, so a gap between filled slots (or "EnemyTypeThree"
// filled alone) still draws a prefab that exists.

#include "engine/core/components/FieldDescriptor.h"
#include "engine/core/scene/FieldText.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

class GameObject;

class EnemySlots
{
public:
    static constexpr int32_t Count = 5;
    static const char* const FieldNames[Count];

    // Holds the hash when a cached prefab of that hash has a name; otherwise empties the slot.
    void Set(int32_t slot, uint32_t hash);
    // The slot's hash, or 0 when it is empty.
    uint32_t Get(int32_t slot) const;
    // The field text: the prefab is preloaded; a name whose file cannot be read empties the slot
    // and is remembered, so the owner can say which prefab it is missing.
    void SetFromName(int32_t slot, const std::string& name);

    uint32_t FilledCount() const { return static_cast<uint32_t>(Filled.size()); }
    // A name a scene gave whose prefab could not be read (the last one), or empty.
    const std::string& MissingName() const { return Missing; }

    // One enemy: draws k = GameRand() % filled slots (one draw) and instantiates the k-th filled
    // slot's prefab. Null when no slot is filled (no draw then) or the prefab builds nothing.
    GameObject* DrawAndInstantiate() const;

private:
    std::map<int32_t, uint32_t> Filled;
    std::string Missing;
};

// A class holding its slots as Slots adds the five fields with these.
template <typename C, int32_t Slot>
void EnemySlotToText(const FieldDescriptor&, Component* c, std::string& out, std::stringstream&)
{
    out = FieldText::PrefabReferenceText(static_cast<C*>(c)->Slots.Get(Slot));
}
template <typename C, int32_t Slot>
void EnemySlotFromText(const FieldDescriptor&, Component* c, std::string_view text, std::stringstream&)
{
    static_cast<C*>(c)->Slots.SetFromName(Slot, std::string(text));
}

// C declares, for its field table:
//     template <int32_t S> uint32_t GetEnemyType() const { return Slots.Get(S); }
//     template <int32_t S> void SetEnemyType(uint32_t hash) { Slots.Set(S, hash); }
template <typename C, int32_t Slot> FieldDescriptor MakeEnemySlotField()
{
    return MakeFieldDescriptor<C>(EnemySlots::FieldNames[Slot], FieldKind::PrefabReference,
                                  &EnemySlotToText<C, Slot>, &EnemySlotFromText<C, Slot>,
                                  &C::template GetEnemyType<Slot>, &C::template SetEnemyType<Slot>);
}

// The five fields in slot order.
template <typename C> void AddEnemySlotFields()
{
    C::AddField(MakeEnemySlotField<C, 0>());
    C::AddField(MakeEnemySlotField<C, 1>());
    C::AddField(MakeEnemySlotField<C, 2>());
    C::AddField(MakeEnemySlotField<C, 3>());
    C::AddField(MakeEnemySlotField<C, 4>());
}
