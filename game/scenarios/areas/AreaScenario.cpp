/*
 * Counts matching contacts between updates and ends the scenario after the count has matched its
 * target for long enough. OnCollisionStay fills CurrentCount; Update compares it with the previous
 * frame's count, then starts a new tally.
 */
#include "game/scenarios/areas/AreaScenario.h"

#include "engine/core/collision/Collision3D.h"
#include "engine/core/components/Registration.h"
#include "game/rules/AreaVolume.h"

REGISTER_COMPONENT(AreaScenario);

void AreaScenario::OnInit()
{
    CheckAreaVolume(*this, ComponentNames::AreaScenario);
}

void AreaScenario::OnCollisionStay(Collision3D* other)
{
    if (!IsTriggered || !other)
        return;
    if (other->MaskLayer == MaskId || other->MaskLayer == MaskTwoId)
        ++CurrentCount;
}

void AreaScenario::Update(float dt)
{
    if (!IsTriggered)
        return;
    // With a target of 0 and counts of 2, 0, 0 over three updates, just the third adds its dt.
    if (PreviousCount == CurrentCount && CurrentCount == CompleteCount)
    {
        StableTime += dt;
        if (StableTime >= CompletionDelay)
        {
            StableTime = 0.0f;
            EndScenario();
        }
    }
    PreviousCount = CurrentCount;
    // Without this reset the contacts of successive frames would add up.
    CurrentCount = 0;
}

void AreaScenario::BuildFields()
{
    using T = AreaScenario;
    AddIsTriggeredField();
    AddScenarioTriggerIdField();
    AddScenarioStringIdField();
    AddIntField("MaskId", &T::GetMaskId, &T::SetMaskId);
    AddIntField("MaskTwoId", &T::GetMaskTwoId, &T::SetMaskTwoId);
    AddIntField("CompleteCount", &T::GetCompleteCount, &T::SetCompleteCount);
    AddFloatField("CompletionDelay", &T::GetCompletionDelay, &T::SetCompletionDelay);
}
