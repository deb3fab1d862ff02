#pragma once
// A cinematic step: turns the camera toward Euler angles (degrees), at most "Translation Speed"
// radians per second. "Offset Vector" is the destination itself with "Offset is Destination",
// else an offset from the camera's angles at Init. With "Increase Sequence" the step ends on
// arrival, or after "Kill Timer" seconds when that is positive.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"
#include "engine/base/math/Vec3.h"

namespace ComponentNames
{
inline constexpr char CamRotator[] = "CamRotator";
}

class CamRotator : public GameComponent<CamRotator, ComponentNames::CamRotator>
{
public:
    void Init() override;
    void Update(float dt) override;

    // "Offset Vector", "Translation Speed", "Kill Timer", "Increase Sequence", "Offset is
    // Destination" after "Active".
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

    Vec3 OffsetVector;
    float TranslationSpeed = 3.0f; // radians per second
    float KillTimer = 0.0f;
    bool IncreaseSequence = false;
    bool OffsetIsDestination = false;

    CompHandle<Transform> CameraHandle;
    float Elapsed = 0.0f;
    // The destination angles. Kept apart from "Offset Vector", so a saved scene keeps the offset
    // and a reload does not add the camera's angles a second time.
    Vec3 Destination;
    bool Arrived = false;
};
