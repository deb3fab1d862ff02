#pragma once
// The blast a dying enemy leaves: a flat ring ("exp_ring") that widens on x and z, and an inner
// and an outer sphere ("exp_inner", "exp_outer") that grow and turn about their own y; all
// three fade by their colours' alpha. The object removes itself after "DestroyTime" seconds.
// It deals no damage. A missing part is skipped; the others animate.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/render/Renderer.h"

namespace ComponentNames
{
inline constexpr char Explosion_RingSphere[] = "Explosion_RingSphere";
}

class Explosion_RingSphere : public GameComponent<Explosion_RingSphere, ComponentNames::Explosion_RingSphere>
{
public:
    // The three parts by name, each searched depth first from the own object.
    void Init() override;
    // "DestroyTime" counts down and at 0 or less queues the object's destruction (once); the
    // parts still animate in that frame. Alphas stay within 0 to 1 whatever the fade speeds.
    void Update(float dt) override;

    // "RingScaleSpeed", "RingFadeSpeed", "InnerScaleSpeed", "InnerFadeSpeed",
    // "InnerRotateSpeed", "OuterScaleSpeed", "OuterFadeSpeed", "OuterRotateSpeed",
    // "DestroyTime" after "Active".
    static void BuildFields();

    struct Part
    {
        CompHandle<Transform> Place;
        CompHandle<Renderer> Look;
    };

    float RingScaleSpeed = 0.0f;   // scale units per second on x and z
    float RingFadeSpeed = 0.0f;    // alpha per second
    float InnerScaleSpeed = 0.0f;  // scale units per second, each axis
    float InnerFadeSpeed = 0.0f;
    float InnerRotateSpeed = 0.0f; // degrees per second about the own y
    float OuterScaleSpeed = 0.0f;
    float OuterFadeSpeed = 0.0f;
    float OuterRotateSpeed = 0.0f;
    float DestroyTime = 0.0f;      // seconds left

    Part Ring;
    Part Inner;
    Part Outer;

    float GetRingScaleSpeed() const { return RingScaleSpeed; }
    void SetRingScaleSpeed(float value) { RingScaleSpeed = value; }
    float GetRingFadeSpeed() const { return RingFadeSpeed; }
    void SetRingFadeSpeed(float value) { RingFadeSpeed = value; }
    float GetInnerScaleSpeed() const { return InnerScaleSpeed; }
    void SetInnerScaleSpeed(float value) { InnerScaleSpeed = value; }
    float GetInnerFadeSpeed() const { return InnerFadeSpeed; }
    void SetInnerFadeSpeed(float value) { InnerFadeSpeed = value; }
    float GetInnerRotateSpeed() const { return InnerRotateSpeed; }
    void SetInnerRotateSpeed(float value) { InnerRotateSpeed = value; }
    float GetOuterScaleSpeed() const { return OuterScaleSpeed; }
    void SetOuterScaleSpeed(float value) { OuterScaleSpeed = value; }
    float GetOuterFadeSpeed() const { return OuterFadeSpeed; }
    void SetOuterFadeSpeed(float value) { OuterFadeSpeed = value; }
    float GetOuterRotateSpeed() const { return OuterRotateSpeed; }
    void SetOuterRotateSpeed(float value) { OuterRotateSpeed = value; }
    float GetDestroyTime() const { return DestroyTime; }
    void SetDestroyTime(float value) { DestroyTime = value; }
};
