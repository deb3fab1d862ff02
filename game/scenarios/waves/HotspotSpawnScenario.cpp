/*
 * Spawns a single enemy at or under its own object, then ends. Being triggered, either at Init or
 * later, leads to StartDelay, which spawns at once or draws a delay for Update to count down. Both
 * routes meet in SpawnEnemy, which draws from Slots and places the result. The timer staying below
 * CurrentSpawnDelay is the sign that a spawn is still due.
 */
#include "game/scenarios/waves/HotspotSpawnScenario.h"

#include "engine/app/Engine.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/platform/system/Random.h"

#include <cstdio>

REGISTER_COMPONENT(HotspotSpawnScenario);

void HotspotSpawnScenario::OnInit()
{
    if (IsTriggered)
        StartDelay();
}

void HotspotSpawnScenario::OnTriggered()
{
    StartDelay();
}

void HotspotSpawnScenario::StartDelay()
{
    // With a minimum of 3, a maximum of 1 and a remainder of 5000, the delay is 3 + 0.5 * -2 = 2.
    if (MinSpawnDelay > 0.0f)
        CurrentSpawnDelay = static_cast<float>(MinSpawnDelay + (platform::GameRand() % 10000) / 10000.0 *
                                                                    (MaxSpawnDelay - MinSpawnDelay));
    else
        SpawnEnemy();
}

void HotspotSpawnScenario::Update(float dt)
{
    // Once the timer has reached the delay this test fails, so later frames do not spawn again.
    if (!IsTriggered || !(CurrentSpawnDelayTimer < CurrentSpawnDelay))
        return;
    CurrentSpawnDelayTimer += dt;
    if (CurrentSpawnDelayTimer >= CurrentSpawnDelay)
        SpawnEnemy();
}

void HotspotSpawnScenario::SpawnEnemy()
{
    GameObject* owner = GetOwner();
    GameObject* enemy = Slots.DrawAndInstantiate();
    // The draw above returns null without using a random number in this case, so testing
    // afterwards costs nothing.
    if (Slots.FilledCount() == 0)
    {
        const std::string& missing = Slots.MissingName();
        std::printf("HotspotSpawnScenario on %s: %s; nothing is spawned\n", owner ? owner->Name.c_str() : "?",
                    missing.empty() ? "no enemy slot is filled" : ("enemy prefab " + missing + " cannot be loaded").c_str());
    }
    Transform* placed = enemy ? enemy->GetTransform() : nullptr;
    Transform* own = owner ? owner->GetTransform() : nullptr;
    if (placed && own)
    {
        if (SpawnLocally)
            // Under the scenario's object the prefab position already reads relative to it;
            // adding the object's world position as well would put the enemy twice as far out.
            placed->SetParentObject(owner);
        else
        {
            // The world position is read from the matrix, which is refreshed first so that the
            // enemy does not land at an outdated place.
            Engine::Instance()->Transforms.UpdateWorldMatrixNow(own);
            placed->SetPosition(placed->Position + own->GetWorldPosition());
        }
        placed->Dirty = 1;
    }
    // Reached with or without an enemy, so a failed build does not leave the scenario waiting.
    EndScenario();
}

void HotspotSpawnScenario::BuildFields()
{
    using T = HotspotSpawnScenario;
    AddIsTriggeredField();
    AddBoolField("SpawnLocally", &T::GetSpawnLocally, &T::SetSpawnLocally);
    AddFloatField("MinSpawnDelay", &T::GetMinSpawnDelay, &T::SetMinSpawnDelay);
    AddFloatField("MaxSpawnDelay", &T::GetMaxSpawnDelay, &T::SetMaxSpawnDelay);
    AddFloatField("CurrentSpawnDelay", &T::GetCurrentSpawnDelay, &T::SetCurrentSpawnDelay);
    AddFloatField("CurrentSpawnDelayTimer", &T::GetCurrentSpawnDelayTimer, &T::SetCurrentSpawnDelayTimer);
    AddEnemySlotFields<T>();
    AddScenarioTriggerIdField();
    AddScenarioStringIdField();
}
