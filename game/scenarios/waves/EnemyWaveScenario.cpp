/*
 * Builds a group of enemies from drawn prefabs and switches on an area component once the last is
 * placed. OnInit gathers positions and the area, then StartWave settles size and delay; without a
 * minimum delay it calls PlaceOne in a loop, otherwise Update calls it as time passes. Both routes
 * lead to CompleteWave, which subscribes WaveComplete, and the matching event ends the scenario.
 * CurrentSpawnCounter climbing to CurrentSpawnCount is the shared progress, and the wave counts as
 * placed when the two are equal.
 */
#include "game/scenarios/waves/EnemyWaveScenario.h"

#include "engine/app/Engine.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/Transform.h"
#include "engine/platform/system/Random.h"
#include "game/scenarios/areas/AreaScenario.h"

#include <cstdio>

REGISTER_COMPONENT(EnemyWaveScenario);

void EnemyWaveScenario::OnInit()
{
    // StartWave can place and complete a whole wave before it returns, so the callback, the
    // hotspots and the area must be ready first.
    WaveComplete.Reset(MakeCallbackCell<EnemyWaveScenario>(this, &EnemyWaveScenario::OnWaveComplete));
    CollectHotspots();
    FindAreaScenario();
    if (IsTriggered)
        StartWave();
}

void EnemyWaveScenario::OnTriggered()
{
    StartWave();
}

// Clearing the flag removes nothing already placed; it makes Update pause. Setting it again runs
// StartWave, which keeps a stored size and goes on from the counter.
void EnemyWaveScenario::OnIsTriggeredChanged(bool value)
{
    if (value)
        StartWave();
}

void EnemyWaveScenario::CollectHotspots()
{
    const GameObject* owner = GetOwner();
    Transform* own = owner ? owner->GetTransform() : nullptr;
    if (!own)
        return;
    TransformSystem& transforms = Engine::Instance()->Transforms;
    std::vector<Transform*> children;
    transforms.CollectTransforms(own->GetChildren(), children);
    for (Transform* child : children)
    {
        const GameObject* object = child->GetOwner();
        if (!object || (!HotSpotName.empty() && object->Name != HotSpotName))
            continue;
        // World matrices of a scene just read may not have had their first pass yet.
        transforms.UpdateWorldMatrixNow(child);
        Hotspots.push_back(child->GetWorldPosition());
    }
}

void EnemyWaveScenario::FindAreaScenario()
{
    const GameObject* owner = GetOwner();
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    std::vector<GameObject*> candidates;
    // A parentless object has no siblings to collect, so the scene's root objects are the
    // candidates instead.
    if (const Transform* parent = own ? own->GetParent() : nullptr)
    {
        std::vector<Transform*> siblings;
        Engine::Instance()->Transforms.CollectTransforms(parent->GetChildren(), siblings);
        for (Transform* sibling : siblings)
            if (GameObject* object = sibling->GetOwner())
                candidates.push_back(object);
    }
    else
        GetRootGameObjects(candidates);
    for (GameObject* candidate : candidates)
    {
        if (candidate->Name != AreaScenarioName)
            continue;
        // The search stops at the first object of that name, even when it carries no AreaScenario.
        Area = CompHandle<CustomComponent>(candidate->GetComponent(AreaScenario::ClassTypeId));
        return;
    }
}

void EnemyWaveScenario::SetAreaScenarioName(const std::string& name)
{
    AreaScenarioName = name;
    // Before the start the name is only stored, as OnInit does the lookup itself.
    if (Started)
        FindAreaScenario();
}

void EnemyWaveScenario::StartWave()
{
    Built = 0;
    Failed = 0;
    if (Slots.FilledCount() == 0 && !Slots.MissingName().empty())
    {
        Say("enemy prefab " + Slots.MissingName() + " cannot be loaded; the wave ends");
        EndScenario();
        return;
    }
    // A nonzero CurrentSpawnCount means the size was already settled, so a resumed wave skips both
    // draws and keeps its stored delay.
    if (Slots.FilledCount() > 0 && CurrentSpawnCount == 0 && MinSpawn != 0)
    {
        CurrentSpawnCount = MinSpawn;
        // With 2 and 5 the remainder of 4 adds 0 to 3, giving 2 to 5 enemies; the + 1 is what
        // makes MaxSpawn reachable.
        if (MinSpawn < MaxSpawn)
            CurrentSpawnCount += static_cast<int32_t>(static_cast<uint32_t>(platform::GameRand()) %
                                                      static_cast<uint32_t>(MaxSpawn - MinSpawn + 1));
        ClampWaveSize();
        if (MinSpawnDelay > 0.0f)
        {
            CurrentSpawnDelay = MinSpawnDelay;
            // With delays 1 and 3, a remainder of 2500 adds 0.25 * 2, giving 1.5. The one drawn
            // delay serves the whole wave.
            if (MaxSpawnDelay > MinSpawnDelay)
                CurrentSpawnDelay += static_cast<float>((platform::GameRand() % 10000) / 10000.0 *
                                                        (MaxSpawnDelay - MinSpawnDelay));
        }
        else
            while (CurrentSpawnCounter < CurrentSpawnCount)
                PlaceOne();
    }
    else
        ClampWaveSize();
    // Also true for a wave of size 0 and for a saved one already fully placed, which has to
    // subscribe and arm its area again.
    if (CurrentSpawnCounter == CurrentSpawnCount)
        CompleteWave();
}

void EnemyWaveScenario::ClampWaveSize()
{
    if (CurrentSpawnCount <= MaxWaveSize)
        return;
    Say("a wave of " + std::to_string(CurrentSpawnCount) + " is cut to " + std::to_string(MaxWaveSize));
    CurrentSpawnCount = MaxWaveSize;
    // A saved 300 of 400 becomes 256 of 256; left above the size, the counter would never meet the
    // equality test for completion.
    if (CurrentSpawnCounter > CurrentSpawnCount)
        CurrentSpawnCounter = CurrentSpawnCount;
}

void EnemyWaveScenario::PlaceOne()
{
    // Counted before the build, so a prefab that builds nothing still moves the wave on and the
    // loop in StartWave ends.
    ++CurrentSpawnCounter;
    GameObject* enemy = Slots.DrawAndInstantiate();
    if (!enemy)
    {
        ++Failed;
        return;
    }
    ++Built;
    Vec3 where;
    if (Hotspots.empty())
    {
        // Built is 1 only for the first enemy since StartWave, which keeps this to one line.
        if (Built == 1)
            Say("no hotspot among its children; enemies are placed at its own position");
        Transform* own = GetOwner() ? GetOwner()->GetTransform() : nullptr;
        if (own)
        {
            Engine::Instance()->Transforms.UpdateWorldMatrixNow(own);
            where = own->GetWorldPosition();
        }
    }
    else
        where = Hotspots[static_cast<uint32_t>(platform::GameRand()) % static_cast<uint32_t>(Hotspots.size())];
    // The prefab's own position serves as an offset: hotspot (10, 0, 5) and prefab (0, 1, 0) give
    // (10, 1, 5).
    if (Transform* placed = enemy->GetTransform())
        placed->SetPosition(where + placed->Position);
}

void EnemyWaveScenario::CompleteWave()
{
    // Failed has to be above 0 here, since a wave that had nothing left to place also has Built 0
    // and must still arm its area.
    if (Built == 0 && Failed > 0)
    {
        Say("no enemy of the wave could be built; the wave ends");
        EndScenario();
        return;
    }
    // Subscribed before the area is activated, so the area's end cannot come before there is a
    // listener.
    WaveComplete.Subscribe(LevelEventType::KeyOf(LEVEL_EVENT_END));
    if (CustomComponent* area = Area.Get())
        area->Active = 1;
}

void EnemyWaveScenario::Update(float dt)
{
    if (!IsTriggered || CurrentSpawnCounter >= CurrentSpawnCount)
        return;
    CurrentSpawnDelayTimer += dt;
    if (CurrentSpawnDelayTimer < CurrentSpawnDelay)
        return;
    // With a delay of 1, a timer at 0.9 and a frame of 0.3 reach 1.2: one enemy is placed and 0.2
    // is kept. A long frame still places just one.
    PlaceOne();
    if (CurrentSpawnCounter == CurrentSpawnCount)
    {
        CompleteWave();
        CurrentSpawnDelayTimer = CurrentSpawnDelay;
    }
    else
        CurrentSpawnDelayTimer -= CurrentSpawnDelay;
}

void EnemyWaveScenario::OnWaveComplete(const EventType& event)
{
    if (!Active)
        return;
    const std::string* name = LevelEventName(event);
    if (!name || *name != WaveCompleteId)
        return;
    EndScenario();
}

void EnemyWaveScenario::Say(const std::string& what) const
{
    const GameObject* owner = GetOwner();
    std::printf("EnemyWaveScenario on %s: %s\n", owner ? owner->Name.c_str() : "?", what.c_str());
}

void EnemyWaveScenario::BuildFields()
{
    using T = EnemyWaveScenario;
    AddIsTriggeredField();
    AddTextField("HotSpotName", &T::GetHotSpotName, &T::SetHotSpotName);
    AddTextField("AreaScenarioName", &T::GetAreaScenarioName, &T::SetAreaScenarioName);
    AddIntField("MinSpawn", &T::GetMinSpawn, &T::SetMinSpawn);
    AddIntField("MaxSpawn", &T::GetMaxSpawn, &T::SetMaxSpawn);
    AddIntField("CurrentSpawnCount", &T::GetCurrentSpawnCount, &T::SetCurrentSpawnCount);
    AddIntField("CurrentSpawnCounter", &T::GetCurrentSpawnCounter, &T::SetCurrentSpawnCounter);
    AddFloatField("MinSpawnDelay", &T::GetMinSpawnDelay, &T::SetMinSpawnDelay);
    AddFloatField("MaxSpawnDelay", &T::GetMaxSpawnDelay, &T::SetMaxSpawnDelay);
    AddFloatField("CurrentSpawnDelay", &T::GetCurrentSpawnDelay, &T::SetCurrentSpawnDelay);
    AddFloatField("CurrentSpawnDelayTimer", &T::GetCurrentSpawnDelayTimer, &T::SetCurrentSpawnDelayTimer);
    // These fields reach the prefabs through the member named Slots and the GetEnemyType and
    // SetEnemyType templates, so those names must stay.
    AddEnemySlotFields<T>();
    AddScenarioTriggerIdField();
    AddScenarioStringIdField();
    AddTextField("WaveCompleteId", &T::GetWaveCompleteId, &T::SetWaveCompleteId);
}
