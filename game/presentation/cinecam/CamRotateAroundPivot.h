#pragma once
// A cinematic step: puts the camera below a new pivot object (from the prefab "emptyGO") placed
// at "Pivot Position" and turns the pivot at "Offset Vector" degrees per second, so the camera
// circles that point. The camera keeps its local values, now relative to the pivot, and the
// pivot stays in the scene after the step and the cinematic.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"
#include "engine/base/math/Vec3.h"

namespace ComponentNames
{
inline constexpr char CamRotateAroundPivot[] = "CamRotateAroundPivot";
}

class CamRotateAroundPivot : public GameComponent<CamRotateAroundPivot, ComponentNames::CamRotateAroundPivot>
{
public:
    void Init() override;
    void Update(float dt) override;

    // "Pivot Position", "Offset Vector", "Orbit Speed", "Kill Timer", "Increase Sequence",
    // "Offset is Destination" after "Active".
    static void BuildFields();

    Vec3 GetPivotPosition() const { return PivotPosition; }
    void SetPivotPosition(const Vec3& v) { PivotPosition = v; }
    Vec3 GetOffsetVector() const { return OffsetVector; }
    void SetOffsetVector(const Vec3& v) { OffsetVector = v; }
    float GetOrbitSpeed() const { return OrbitSpeed; }
    void SetOrbitSpeed(float v) { OrbitSpeed = v; }
    float GetKillTimer() const { return KillTimer; }
    void SetKillTimer(float v) { KillTimer = v; }
    bool GetIncreaseSequence() const { return IncreaseSequence; }
    void SetIncreaseSequence(bool v) { IncreaseSequence = v; }
    bool GetOffsetIsDestination() const { return OffsetIsDestination; }
    void SetOffsetIsDestination(bool v) { OffsetIsDestination = v; }

    Vec3 PivotPosition;
    Vec3 OffsetVector; // degrees per second about the pivot's own axes
    float OrbitSpeed = 5.0f;      // kept with the scene only
    float KillTimer = 0.0f;
    bool IncreaseSequence = false;
    bool OffsetIsDestination = false; // kept with the scene only

    CompHandle<Transform> Pivot;
    float Elapsed = 0.0f;
};
