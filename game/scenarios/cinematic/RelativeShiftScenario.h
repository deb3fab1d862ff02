#pragma once
// Places one object relative to another in one step, in the first update after the trigger: it
// can face the target, move to a point in the target's own axes (the whole world point then
// scaled component-wise by "PositionMultiplier") and add a turn; then it ends. Without a target
// (or without the named mover) nothing moves, and it still ends.

#include "engine/core/components/ComponentNames.h"
#include "engine/base/math/Vec3.h"
#include "game/rules/Scenario.h"

#include <string>

namespace ComponentNames
{
inline constexpr char RelativeShiftScenario[] = "RelativeShiftScenario";
}

class Transform;

class RelativeShiftScenario : public Scenario<RelativeShiftScenario, ComponentNames::RelativeShiftScenario>
{
public:
    void Update(float dt) override;

    static void BuildFields();

    const std::string& GetMoveObject() const { return MoveObject; }
    void SetMoveObject(const std::string& v) { MoveObject = v; }
    const std::string& GetTargetObject() const { return TargetObject; }
    void SetTargetObject(const std::string& v) { TargetObject = v; }
    Vec3 GetPositionOffset() const { return PositionOffset; }
    void SetPositionOffset(const Vec3& v) { PositionOffset = v; }
    Vec3 GetPositionMultiplier() const { return PositionMultiplier; }
    void SetPositionMultiplier(const Vec3& v) { PositionMultiplier = v; }
    Vec3 GetMoveRotationOffset() const { return MoveRotationOffset; }
    void SetMoveRotationOffset(const Vec3& v) { MoveRotationOffset = v; }
    Vec3 GetRotationMultiplier() const { return RotationMultiplier; }
    void SetRotationMultiplier(const Vec3& v) { RotationMultiplier = v; }
    bool GetMoveToTarget() const { return MoveToTarget; }
    void SetMoveToTarget(bool v) { MoveToTarget = v; }
    bool GetFaceTarget() const { return FaceTarget; }
    void SetFaceTarget(bool v) { FaceTarget = v; }

    std::string MoveObject; // empty: the own object
    std::string TargetObject;
    Vec3 PositionOffset;                  // along the target's world right, up and forward
    Vec3 PositionMultiplier{1.0f, 1.0f, 1.0f};
    Vec3 MoveRotationOffset;              // degrees
    Vec3 RotationMultiplier{1.0f, 1.0f, 1.0f};
    bool MoveToTarget = true;
    bool FaceTarget = false;

private:
    void Shift(Transform& mover, Transform& target) const;
};
