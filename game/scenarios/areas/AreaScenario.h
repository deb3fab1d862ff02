#pragma once
// Ends once the number of colliders of its layers standing in its own object's volume has
// equalled "CompleteCount" for "CompletionDelay" seconds in all: an arena cleared of enemies.
//
// Colliders are counted through the contacts that already existed in the previous frame (the
// stay calls), so one is counted from its second frame inside. The seconds are summed over every
// update in which the count equalled the target in that frame and the one before, consecutive or
// not: a frame with the wrong count pauses the sum without clearing it.

#include "engine/core/components/ComponentNames.h"
#include "game/rules/Scenario.h"

#include <cstdint>

namespace ComponentNames
{
inline constexpr char AreaScenario[] = "AreaScenario";
}

class AreaScenario : public Scenario<AreaScenario, ComponentNames::AreaScenario>
{
public:
    void Update(float dt) override;
    // Counts a collider whose "MaskLayer" is "MaskId" or "MaskTwoId" once triggered.
    void OnCollisionStay(Collision3D* other) override;

    // "IsTriggered", "ScenarioTriggerId", "ScenarioStringId", "MaskId", "MaskTwoId",
    // "CompleteCount", "CompletionDelay" after "Active".
    static void BuildFields();

    int32_t GetMaskId() const { return MaskId; }
    void SetMaskId(int32_t layer) { MaskId = layer; }
    int32_t GetMaskTwoId() const { return MaskTwoId; }
    void SetMaskTwoId(int32_t layer) { MaskTwoId = layer; }
    int32_t GetCompleteCount() const { return CompleteCount; }
    void SetCompleteCount(int32_t count) { CompleteCount = count; }
    float GetCompletionDelay() const { return CompletionDelay; }
    // A negative delay is stored as 0.
    void SetCompletionDelay(float delay) { CompletionDelay = delay < 0.0f ? 0.0f : delay; }

    int32_t MaskId = -1;
    int32_t MaskTwoId = -1;
    int32_t CompleteCount = 0;
    float CompletionDelay = 0.0f;

    int32_t PreviousCount = 0;
    int32_t CurrentCount = 0;
    float StableTime = 0.0f;

protected:
    void OnInit() override;
};
