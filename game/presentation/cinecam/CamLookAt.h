#pragma once
// A cinematic step: the camera (the step object's parent) turns toward the object "Object Name",
// at "Look At Speed" radians per second or, with "Enforce Use LookAt", straight at it every frame.
// With "Increase Sequence" the step ends after "Secs Before Kill" seconds (never when that is 0).

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"

#include <string>

namespace ComponentNames
{
inline constexpr char CamLookAt[] = "CamLookAt";
}

class CamLookAt : public GameComponent<CamLookAt, ComponentNames::CamLookAt>
{
public:
    // Takes the camera and the target; "Focus During Awake" looks at the target's local position.
    void Init() override;
    void Update(float dt) override;

    // "Object Name", "Look At Speed", "Secs Before Kill", "Increase Sequence", "Focus During
    // Awake", "Enforce Use LookAt", "Use World Coords" after "Active".
    static void BuildFields();

    const std::string& GetObjectName() const { return ObjectName; }
    void SetObjectName(const std::string& name) { ObjectName = name; }
    float GetLookAtSpeed() const { return LookAtSpeed; }
    void SetLookAtSpeed(float speed) { LookAtSpeed = speed; }
    float GetSecsBeforeKill() const { return SecsBeforeKill; }
    void SetSecsBeforeKill(float seconds) { SecsBeforeKill = seconds; }
    bool GetIncreaseSequence() const { return IncreaseSequence; }
    void SetIncreaseSequence(bool on) { IncreaseSequence = on; }
    bool GetFocusDuringAwake() const { return FocusDuringAwake; }
    void SetFocusDuringAwake(bool on) { FocusDuringAwake = on; }
    bool GetEnforceUseLookAt() const { return EnforceUseLookAt; }
    void SetEnforceUseLookAt(bool on) { EnforceUseLookAt = on; }
    bool GetUseWorldCoords() const { return UseWorldCoords; }
    // Written with the scene, but the value read is dropped: the field only reports.
    void SetUseWorldCoords(bool) {}

    std::string ObjectName = " ";
    float LookAtSpeed = 10.0f;
    float SecsBeforeKill = 2.0f;
    bool IncreaseSequence = false;
    bool FocusDuringAwake = false;
    bool EnforceUseLookAt = false;
    bool UseWorldCoords = false;

    CompHandle<Transform> Target;
    CompHandle<Transform> CameraHandle;
    float Elapsed = 0.0f;
};
