#pragma once
// A bobbing float: each frame the object moves along its own axes by Magnitude x dt x
// cos(Speed x t), so it swings by Magnitude / Speed about where it started (an axis whose Speed
// is 0 drifts at Magnitude a second).

#include "engine/base/math/Vec3.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"

namespace ComponentNames
{
inline constexpr char Bobble[] = "Bobble";
}

class Bobble : public GameComponent<Bobble, ComponentNames::Bobble>
{
public:
    // The phase wraps after 62831.855 s (10000 turns), keeping it precise in long runs.
    static constexpr float PhaseWrap = 62831.855f;

    void Init() override;
    void Update(float dt) override;

    // "Magnitude", "Speed" after "Active".
    static void BuildFields();
    Vec3 GetMagnitude() const { return Magnitude; }
    void SetMagnitude(const Vec3& v) { Magnitude = v; }
    Vec3 GetSpeed() const { return Speed; }
    void SetSpeed(const Vec3& v) { Speed = v; }

    Vec3 Magnitude; // units per second per axis
    Vec3 Speed;     // radians per second per axis
    float Phase = 0.0f;
    CompHandle<Transform> Own;
};
