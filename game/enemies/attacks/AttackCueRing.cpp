/*
 * Keeps one cue's state: Bind stores handles and the start scale, Play works out the rate of
 * change, and Advance applies it frame by frame until it calls Stop. Parts are looked up through
 * their handles at each use, so Bind has to come before Play.
 */
#include "game/enemies/attacks/AttackCueRing.h"

#include "engine/core/objects/GameObject.h"

#include <cmath>

Renderer* AttackCueRing::RendererOf(const Transform* transform)
{
    const GameObject* owner = transform ? transform->GetOwner() : nullptr;
    return owner ? owner->GetRenderer() : nullptr;
}

void AttackCueRing::Bind(Transform* ring, Renderer* ringRenderer, const std::vector<Renderer*>& arrows)
{
    RingTransform = CompHandle<Transform>(ring);
    RingRenderer = CompHandle<Renderer>(ringRenderer);
    ArrowRenderers.clear();
    for (Renderer* arrow : arrows)
        ArrowRenderers.emplace_back(arrow);
    StartScale = ring ? ring->Scale : Vec3();
    CurrentScale = StartScale;
}

void AttackCueRing::SetDuration(float seconds)
{
    // The negated test also turns away NaN, for which a plain "seconds <= 0" would be false.
    if (!(seconds > 0.0f))
        return;
    const float rate = 1.0f / seconds;
    // An infinite duration gives rate 0 and one like 1e-39 overflows to infinity; both keep the
    // old rate.
    if (std::isfinite(rate) && rate > 0.0f)
        RingRate = rate;
}

void AttackCueRing::Play()
{
    Playing = true;
    // Start 1.0 and rate 0.5 give (0.1 - 1.0) x 0.5 = -0.45 per second. A rate written during play
    // waits for the next Play.
    ScaleRate = (EndScale - StartScale) * RingRate;
    WriteRingScale(StartScale);
    ShowAll(true);
    CurrentScale = StartScale;
}

void AttackCueRing::Stop()
{
    Playing = false;
    ShowAll(false);
}

void AttackCueRing::Advance(float dt)
{
    if (!Playing)
        return;
    CurrentScale = CurrentScale + ScaleRate * dt;
    WriteRingScale(CurrentScale);
    // Written so that a rate or scale that is not a number ends the cue too.
    if (EndScale.x >= CurrentScale.x || !(ScaleRate.x < 0.0f))
        Stop();
}

void AttackCueRing::ShowAll(bool shown)
{
    if (Renderer* ring = RingRenderer.Get())
        ring->SetActive(shown);
    for (const CompHandle<Renderer>& handle : ArrowRenderers)
        if (Renderer* arrow = handle.Get())
            arrow->SetActive(shown);
}

void AttackCueRing::WriteRingScale(const Vec3& scale)
{
    if (Transform* ring = RingTransform.Get())
        ring->SetScale(scale);
}
