#pragma once
// Keeps scenery inside a box ahead of the eye: its children become roots at start, and each one
// that falls out of a side of the box (centred "DistInFront" ahead of the eye) is moved across
// it by one box size, at most once per axis a frame.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"

#include <vector>

namespace ComponentNames
{
inline constexpr char ObjectBoxRepeater[] = "ObjectBoxRepeater";
}

class ObjectBoxRepeater : public GameComponent<ObjectBoxRepeater, ComponentNames::ObjectBoxRepeater>
{
public:
    void Init() override;
    void Update(float dt) override;

    // "Width", "Depth", "Height", "DistInFront" after "Active".
    static void BuildFields();
    float GetWidth() const { return Width; }
    void SetWidth(float v) { Width = v; }
    float GetDepth() const { return Depth; }
    void SetDepth(float v) { Depth = v; }
    float GetHeight() const { return Height; }
    void SetHeight(float v) { Height = v; }
    float GetDistInFront() const { return DistInFront; }
    void SetDistInFront(float v) { DistInFront = v; }

    float Width = 150.0f;  // along world x
    float Depth = 150.0f;  // along world z
    float Height = 150.0f; // along world y
    float DistInFront = 75.0f;
    std::vector<CompHandle<Transform>> Objects;
    // Taken at start; the full sizes are read every frame.
    float HalfWidth = 0.0f;
    float HalfHeight = 0.0f;
    float HalfDepth = 0.0f;
};
