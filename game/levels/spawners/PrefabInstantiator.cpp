/*
 * Runs a small state machine in Update: waiting for a trigger, counting down the start delay,
 * placing copies, then finishing. A trigger volume only sets Triggered; Start turns that into a
 * drawn Remaining count, and PlaceCopy works it off one at a time. Points are kept as offsets from
 * an origin fixed at Init, and the list of them is what DrawPoint measures new candidates against.
 */
#include "game/levels/spawners/PrefabInstantiator.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/platform/system/Random.h"
#include "game/levels/spawners/SpawnPlacement.h"
#include "game/levels/triggers/SpawnTrigger.h"
#include "game/rules/LevelEvent.h"

#include <algorithm>
#include <cmath>
#include <limits>

REGISTER_COMPONENT(PrefabInstantiator);

namespace
{
// A trigger volume that switches a child instantiator on also starts it.
const bool StartedByTriggerVolumes = [] {
    // The bool exists only so that this registration runs during static initialisation. The hook
    // merely raises a flag, leaving the start to Update, where StartDelay is applied.
    SpawnTrigger::SetChildStarter([](GameObject& child) {
        if (PrefabInstantiator* spawner = child.Get<PrefabInstantiator>())
            spawner->Triggered = true;
    });
    return true;
}();
} // namespace

void PrefabInstantiator::Init()
{
    // Taken once, so copies stay around this spot even if the object moves later.
    Origin = WorldPositionNow(GetOwner());
}

void PrefabInstantiator::Start()
{
    // An inverted range counts as its minimum, so the draw never takes a remainder by 0 or less.
    const int32_t span = std::max(SpawnQtyMax - SpawnQtyMin, 0) + 1;
    // Both bounds can be drawn: with 1 and 2 the span is 2, and a draw of 7 gives 1 + 7 % 2 = 2. A
    // trigger during a run replaces the remaining count and does not add to it.
    Remaining = SpawnQtyMin + static_cast<int32_t>(static_cast<uint32_t>(platform::GameRand()) % static_cast<uint32_t>(span));
    Spawning = true;
    Triggered = false;
    QueueLevelEvent(LEVEL_EVENT_START, ScenarioStringId);
}

Vec2 PrefabInstantiator::DrawPoint() const
{
    Vec2 best;
    float bestGap = -1.0f;
    for (int32_t attempt = 0; attempt < MaxPointTries; ++attempt)
    {
        const Vec2 p = DrawDiscOffset(SpawnRadius);
        // With no earlier points the gap stays at this maximum, so the first candidate is normally
        // accepted at once.
        float gap = std::numeric_limits<float>::max();
        for (const Vec2& q : Offsets)
            gap = std::min(gap, std::hypot(p.x - q.x, p.y - q.y));
        if (gap > DistanceOffset)
            return p;
        // Since bestGap begins at -1, the first rejected candidate is kept. With a DistanceOffset
        // of 2.5, a gap of 1.8 is rejected but remembered, and a later 2.1 replaces it.
        if (gap > bestGap)
        {
            bestGap = gap;
            best = p;
        }
    }
    return best;
}

void PrefabInstantiator::PlaceCopy()
{
    const Vec2 offset = DrawPoint();
    // Recorded before the prefab is tried, so a copy that fails to appear still reserves its
    // point.
    Offsets.push_back(offset);
    if (GameObject* copy = PrefabCache::InstantiateByHash(TargetPrefab))
        if (Transform* t = copy->GetTransform())
        {
            t->SetPosition(Vec3(Origin.x + offset.x, SpawnHeight, Origin.z + offset.y));
            t->Dirty = 1;
        }
    // Counted down even when no copy appeared; otherwise a missing prefab would keep the
    // all-at-once loop in Update running for ever.
    --Remaining;
}

void PrefabInstantiator::Update(float dt)
{
    if (Triggered)
    {
        // A delay of 0 still goes through the timer but passes in the same update; a negative one
        // skips the timer.
        if (StartDelay >= 0.0f)
        {
            StartTimer += dt;
            if (StartTimer >= StartDelay)
            {
                StartTimer -= StartDelay;
                Start();
            }
        }
        else
            Start();
    }
    if (!Spawning)
        return;
    if (IntervalDelay >= 0.0f)
    {
        IntervalTimer += dt;
        // At most one copy is placed per update, and surplus time is carried over: with a delay of
        // 0.5 and a dt of 1.2, one copy appears and 0.7 is left for the next update. A delay of 0
        // thus gives one copy per update, while a negative one places all in the loop below.
        if (IntervalTimer >= IntervalDelay && Remaining > 0)
        {
            IntervalTimer -= IntervalDelay;
            PlaceCopy();
        }
    }
    else
        while (Remaining > 0)
            PlaceCopy();
    // A drawn count of 0 or less ends at once rather than counting below 0 for ever.
    if (Remaining > 0)
        return;
    // Cleared so the end event goes out once per run, including a run that drew no copies.
    Spawning = false;
    QueueLevelEvent(LEVEL_EVENT_END, ScenarioStringId);
    GameObject* owner = GetOwner();
    if (DestroyWhenDone && owner && !owner->DestroyPending)
        owner->Destroy();
}

// Only settings are registered; run state such as Triggered, Remaining and the timers is not part
// of the field text.
void PrefabInstantiator::BuildFields()
{
    using namespace FieldText;
    using T = PrefabInstantiator;
    AddField(MakeFieldDescriptor<T>("ScenarioStringId", FieldKind::Plain, &StringToText<T>, &StringFromText<T>,
                                    &T::GetScenarioStringId, &T::SetScenarioStringId));
    AddField(MakeFieldDescriptor<T>("TargetPrefab", FieldKind::PrefabReference, &PrefabRefToText<T>,
                                    &PrefabRefFromText<T>, &T::GetTargetPrefab, &T::SetTargetPrefab));
    AddField(MakeFieldDescriptor<T>("SpawnRadius", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetSpawnRadius, &T::SetSpawnRadius));
    AddField(MakeFieldDescriptor<T>("DistanceOffset", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetDistanceOffset, &T::SetDistanceOffset));
    AddField(MakeFieldDescriptor<T>("StartDelay", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetStartDelay, &T::SetStartDelay));
    AddField(MakeFieldDescriptor<T>("IntervalDelay", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetIntervalDelay, &T::SetIntervalDelay));
    AddField(MakeFieldDescriptor<T>("SpawnQtyMin", FieldKind::Plain, &IntToText<T>, &IntByValueFromText<T>,
                                    &T::GetSpawnQtyMin, &T::SetSpawnQtyMin));
    AddField(MakeFieldDescriptor<T>("SpawnQtyMax", FieldKind::Plain, &IntToText<T>, &IntByValueFromText<T>,
                                    &T::GetSpawnQtyMax, &T::SetSpawnQtyMax));
    AddField(MakeFieldDescriptor<T>("SpawnHeight", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetSpawnHeight, &T::SetSpawnHeight));
    AddField(MakeFieldDescriptor<T>("DestroyWhenDone", FieldKind::Bool, &BoolToText<T>, &BoolFromText<T>,
                                    &T::GetDestroyWhenDone, &T::SetDestroyWhenDone));
}
