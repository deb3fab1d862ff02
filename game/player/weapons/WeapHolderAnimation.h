#pragma once
// Makes its object's renderer pulse in alpha with the running time, for weapon drops and
// holders. "MaxYScale" and "DeltaYScale" are kept for the files and do nothing.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/render/Renderer.h"

namespace ComponentNames
{
inline constexpr char WeapHolderAnimation[] = "WeapHolderAnimation";
}

class WeapHolderAnimation : public GameComponent<WeapHolderAnimation, ComponentNames::WeapHolderAnimation>
{
public:
    // Takes the own Renderer and Transform.
    void Init() override;
    // alpha = (sin(elapsed x Frequency) x 0.5 + 1) x (MaxAlpha - MinAlpha) + MinAlpha; the pulse
    // sits in the upper part of the range and above it, which the drawn colour clamps.
    void Update(float dt) override;

    // "MinAlpha", "MaxAlpha", "Frequency", "MaxYScale", "DeltaYScale" after "Active".
    static void BuildFields();

    float GetMinAlpha() const { return MinAlpha; }
    void SetMinAlpha(float v) { MinAlpha = v; }
    float GetMaxAlpha() const { return MaxAlpha; }
    void SetMaxAlpha(float v) { MaxAlpha = v; }
    float GetFrequency() const { return Frequency; }
    void SetFrequency(float v) { Frequency = v; }
    float GetMaxYScale() const { return MaxYScale; }
    void SetMaxYScale(float v) { MaxYScale = v; }
    float GetDeltaYScale() const { return DeltaYScale; }
    void SetDeltaYScale(float v) { DeltaYScale = v; }

    float Frequency = 2.0f; // radians per second
    float MinAlpha = 0.0f;
    float MaxAlpha = 1.0f;
    float MaxYScale = 3.0f;
    float DeltaYScale = 1.0f;
    CompHandle<Renderer> RendererHandle;
    CompHandle<Transform> TransformHandle;
};
