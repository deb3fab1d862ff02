#pragma once
// One ring of a flame burst, driven by the Effect_Flame on its parent: once ignited it grows
// quickly while rising, then drifts up at a slant, spinning and fading; while it loops it starts
// over from where it first stood.

#include "engine/base/math/Color.h"
#include "engine/base/math/Vec3.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/render/Renderer.h"

#include <cstdint>

namespace ComponentNames
{
inline constexpr char Effect_FlameRing[] = "Effect_FlameRing";
}

class Effect_FlameRing : public GameComponent<Effect_FlameRing, ComponentNames::Effect_FlameRing>
{
public:
    enum : int32_t
    {
        Waiting = 0,
        Growing = 1,
        Rising = 2,
        Finished = 3,
    };

    // Takes the start values and hides the ring.
    void Init() override;
    void Update(float dt) override;

    // The start placement, scale and colour from where the ring stands now, its world matrix
    // brought up to date first. The flame calls it again once it has moved itself, so the rings
    // start in the flame whichever of the two starts first.
    void TakeStart();
    // Shown, growing toward GrownScale with a random spin (one draw).
    void Ignite();

    bool Loop = true;
    int32_t State = Waiting;
    CompHandle<Transform> OwnTransform;
    CompHandle<Renderer> OwnRenderer;
    float Speed = 8.0f;
    float SpinRange = 0.5f;
    float Spin = 0.0f; // radians per unit of Speed x dt
    Vec3 StartPosition; // world
    Vec3 StartScale;
    Color StartColour;
    Vec3 Position; // world
    Vec3 Scale;
    Color Colour;
    Vec3 PositionRate;
    Vec3 ScaleRate;
    Color ColourRate;
    Vec3 GrownScale{0.5f, 0.375f, 0.5f};
    Vec3 FadedScale{0.05f, 0.0375f, 0.05f};
    float RiseSpeed = 5.5f;

private:
    void WriteTransform();
};
