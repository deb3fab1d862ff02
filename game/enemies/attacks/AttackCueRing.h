#pragma once
// The shrinking ring and the arrows of an enemy's attack warning, shared by the cue components
// (Enemy_AtkCue with one arrow, Enemy_SFRed_AtkCue with three). Play shows everything and puts
// the ring back to the scale it was authored at; each frame the ring shrinks linearly toward
// 0.1, and once its x scale is 0.1 or less everything is hidden again. Stop keeps the scale the
// ring has reached.
//
// The change per second is worked out at every Play from the ring rate of that moment, so an
// enemy that writes the rate in its own Init gets its charge time whichever of the two starts
// first.

#include "engine/core/components/CompHandle.h"
#include "engine/core/objects/Transform.h"
#include "engine/base/math/Vec3.h"
#include "engine/graphics/render/Renderer.h"

#include <vector>

class AttackCueRing
{
public:
    static constexpr float EndScaleValue = 0.1f;

    // Keeps the ring's Transform and Renderer and the arrows' Renderers (each may be null: a
    // missing part is skipped by every step); the start scale is the ring's local scale now,
    // zero without a ring.
    void Bind(Transform* ring, Renderer* ringRenderer, const std::vector<Renderer*>& arrows);

    // The Renderer of the transform's object, or null.
    static Renderer* RendererOf(const Transform* transform);

    // Playing; ring and arrows shown; the ring back at its start scale. Restarts a cue that plays.
    void Play();
    // Not playing; ring and arrows hidden.
    void Stop();
    // While playing: the ring's scale moves by the change per second x dt; at 0.1 or less on x
    // (only x is compared) the cue stops. A ring that cannot shrink (a rate of 0 or less, which
    // only code can write) stops in its first frame instead of showing for good.
    void Advance(float dt);

    // "AnimDuration": 1 / ring rate. Setting 0 or less (or a value whose inverse is not a
    // positive finite rate) keeps the rate.
    float GetDuration() const { return 1.0f / RingRate; }
    void SetDuration(float seconds);

    // Per second; enemies write it directly (1 / their charge time).
    float RingRate = 1.0f;
    bool Playing = false;
    CompHandle<Transform> RingTransform;
    CompHandle<Renderer> RingRenderer;
    std::vector<CompHandle<Renderer>> ArrowRenderers;
    Vec3 StartScale;
    Vec3 EndScale{EndScaleValue, EndScaleValue, EndScaleValue};
    Vec3 ScaleRate;
    Vec3 CurrentScale;

private:
    void ShowAll(bool shown);
    void WriteRingScale(const Vec3& scale);
};
