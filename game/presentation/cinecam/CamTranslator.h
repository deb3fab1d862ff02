#pragma once
// A cinematic step: moves the camera (the step object's parent) toward a point at "Translation
// Speed" units per second. The point is "Offset Vector" itself with "Offset is Destination",
// else that offset from the camera's position at Init; with "Move to Target Obj" it follows the
// object "Target Obj Name". With "Increase Sequence" the step ends on arrival, or after "Kill
// Timer" seconds when that is positive.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/GameObjectHandle.h"
#include "engine/core/objects/Transform.h"
#include "engine/base/math/Vec3.h"

#include <string>

namespace ComponentNames
{
inline constexpr char CamTranslator[] = "CamTranslator";
}

class CamTranslator : public GameComponent<CamTranslator, ComponentNames::CamTranslator>
{
public:
    void Init() override;
    void Update(float dt) override;

    // "Offset Vector", "Translation Speed", "Kill Timer", "Increase Sequence", "Offset is
    // Destination", "Move to Target Obj", "Target Obj Name" after "Active".
    static void BuildFields();

    Vec3 GetOffsetVector() const { return OffsetVector; }
    void SetOffsetVector(const Vec3& v) { OffsetVector = v; }
    float GetTranslationSpeed() const { return TranslationSpeed; }
    void SetTranslationSpeed(float v) { TranslationSpeed = v; }
    float GetKillTimer() const { return KillTimer; }
    void SetKillTimer(float v) { KillTimer = v; }
    bool GetIncreaseSequence() const { return IncreaseSequence; }
    void SetIncreaseSequence(bool v) { IncreaseSequence = v; }
    bool GetOffsetIsDestination() const { return OffsetIsDestination; }
    void SetOffsetIsDestination(bool v) { OffsetIsDestination = v; }
    bool GetMoveToTargetObj() const { return MoveToTargetObj; }
    void SetMoveToTargetObj(bool v) { MoveToTargetObj = v; }
    const std::string& GetTargetObjName() const { return TargetObjName; }
    void SetTargetObjName(const std::string& v) { TargetObjName = v; }

    Vec3 OffsetVector;
    float TranslationSpeed = 3.0f;
    float KillTimer = 0.0f;
    bool IncreaseSequence = false;
    bool OffsetIsDestination = false;
    bool MoveToTargetObj = false;
    std::string TargetObjName = "target";

    CompHandle<Transform> Target;
    CompHandle<Transform> CameraHandle;
    float Elapsed = 0.0f;
    GameObjectHandle TargetObject;
    // The point moved to, in the camera's parent space. Kept apart from "Offset Vector", so a
    // saved scene keeps the offset and a reload does not add the camera's position again.
    Vec3 Destination;
};
