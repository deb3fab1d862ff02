#pragma once
// A cinematic step: shakes the camera (the step object's parent) through a CameraShake on the
// camera object, created there when it has none, with a new random point every 0.02 s at a radius
// of 0.4. The first update starts nothing and every later one restarts the shake. With "Increase
// Sequence" the step ends after "Duration" seconds: the camera goes back to its rest position and
// the CameraShake is removed (the CamShaker stays and does nothing more).

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/CustomComponent.h"
#include "engine/core/components/GameComponent.h"

namespace ComponentNames
{
inline constexpr char CamShaker[] = "CamShaker";
}

class CameraShake;

class CamShaker : public GameComponent<CamShaker, ComponentNames::CamShaker>
{
public:
    void Init() override;
    void Update(float dt) override;

    // "Duration", "Increase Sequence" after "Active".
    static void BuildFields();

    float GetDuration() const { return Duration; }
    void SetDuration(float v) { Duration = v; }
    bool GetIncreaseSequence() const { return IncreaseSequence; }
    void SetIncreaseSequence(bool v) { IncreaseSequence = v; }

    float Duration = 0.7f;
    bool IncreaseSequence = false;

    float Elapsed = 0.0f;
    CompHandle<CustomComponent> Shake;
    bool RestartPending = false;

private:
    CameraShake* GetShake() const;
    void Finish(CameraShake& shake);
};
