#pragma once
// Moves, turns and scales a target (the own object, or the object "TargetName") from start to
// end values: local position, Euler degrees and scale, linearly over "ShiftDuration" seconds, or
// at once when that is negative. With "IsOffset" the target's current values are added to start
// and end, for each channel decided at this start only: a channel decided before (a saved scene)
// already holds its sums, so a reload never adds them twice. A missing target ends it at once.

#include "engine/core/components/ComponentNames.h"
#include "engine/base/math/Vec3.h"
#include "game/rules/Scenario.h"
#include "game/scenarios/cinematic/ChannelStates.h"

#include <string>

namespace ComponentNames
{
inline constexpr char TransformScenario[] = "TransformScenario";
}

class Transform;

class TransformScenario : public Scenario<TransformScenario, ComponentNames::TransformScenario>
{
public:
    void Start();
    void Update(float dt) override;

    static void BuildFields();

    float GetShiftDuration() const { return ShiftDuration; }
    void SetShiftDuration(float v) { ShiftDuration = v; }
    float GetShiftTimer() const { return ShiftTimer; }
    void SetShiftTimer(float v) { ShiftTimer = v; }
    bool GetIsOffset() const { return States.IsOffset(); }
    void SetIsOffset(bool v) { States.SetIsOffset(v); }
    Vec3 GetStartPosition() const { return StartPosition; }
    void SetStartPosition(const Vec3& v) { StartPosition = v; }
    Vec3 GetStartRotate() const { return StartRotate; }
    void SetStartRotate(const Vec3& v) { StartRotate = v; }
    Vec3 GetStartScale() const { return StartScale; }
    void SetStartScale(const Vec3& v) { StartScale = v; }
    Vec3 GetEndPosition() const { return EndPosition; }
    void SetEndPosition(const Vec3& v) { EndPosition = v; }
    Vec3 GetEndRotate() const { return EndRotate; }
    void SetEndRotate(const Vec3& v) { EndRotate = v; }
    Vec3 GetEndScale() const { return EndScale; }
    void SetEndScale(const Vec3& v) { EndScale = v; }
    int32_t GetInternalStates() const { return States.Packed; }
    void SetInternalStates(int32_t v) { States.Packed = v; }
    const std::string& GetTargetName() const { return TargetName; }
    void SetTargetName(const std::string& v) { TargetName = v; }

    float ShiftDuration = -1.0f;
    float ShiftTimer = 0.0f;
    Vec3 StartPosition;
    Vec3 StartRotate;
    Vec3 StartScale{1.0f, 1.0f, 1.0f};
    Vec3 EndPosition;
    Vec3 EndRotate;
    Vec3 EndScale{1.0f, 1.0f, 1.0f};
    ChannelStates States;
    std::string TargetName;

protected:
    void OnInit() override
    {
        if (IsTriggered)
            Start();
    }
    void OnTriggered() override { Start(); }

private:
    // Null when the named object is gone (the own object's Transform otherwise).
    Transform* ResolveTarget(bool& found) const;
    void Apply(Transform& target, float f) const;
};
