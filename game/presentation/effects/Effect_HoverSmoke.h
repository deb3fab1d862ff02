#pragma once
// Smoke puffs under the hovering player tank "TankPlayer": every "EmitRate" seconds the next of
// its children is shown at the tank and, over one second, sinks from "InitY" to "FinalY" while
// it grows from "MinScale" to "MaxScale" and fades out. The children are reused in turn.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/render/Renderer.h"

#include <cstddef>
#include <vector>

namespace ComponentNames
{
inline constexpr char Effect_HoverSmoke[] = "Effect_HoverSmoke";
}

class Effect_HoverSmoke : public GameComponent<Effect_HoverSmoke, ComponentNames::Effect_HoverSmoke>
{
public:
    static constexpr float PuffLife = 1.0f;

    struct Puff
    {
        float Life = 0.0f; // seconds left
        CompHandle<Transform> Place;
        CompHandle<Renderer> Look;
    };

    // One hidden puff per direct child.
    void Init() override;
    void Update(float dt) override;

    // "EmitRate", "InitY", "FinalY", "MinScale", "MaxScale", "InterpolateTime" after "Active".
    static void BuildFields();
    float GetEmitRate() const { return EmitRate; }
    void SetEmitRate(float v) { EmitRate = v; }
    float GetInitY() const { return InitY; }
    void SetInitY(float v) { InitY = v; }
    float GetFinalY() const { return FinalY; }
    void SetFinalY(float v) { FinalY = v; }
    float GetMinScale() const { return MinScale; }
    void SetMinScale(float v) { MinScale = v; }
    float GetMaxScale() const { return MaxScale; }
    void SetMaxScale(float v) { MaxScale = v; }
    float GetInterpolateTime() const { return InterpolateTime; }
    void SetInterpolateTime(float v) { InterpolateTime = v; }

    float EmitRate = 1.0f; // seconds between puffs
    float InitY = 1.0f;
    float FinalY = 0.1f;
    float MinScale = 0.0f;
    float MaxScale = 0.0f;
    float InterpolateTime = 1.0f; // the life the hidden puffs start with

    float Countdown = 1.0f; // the first puff comes after a second, whatever EmitRate says
    size_t NextPuff = 0;
    std::vector<Puff> Puffs;
    CompHandle<Transform> Tank;
};
