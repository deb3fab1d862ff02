#pragma once
// The tank's invulnerability shield: hidden until Play, then for "PlayTime" seconds its
// renderer's alpha flickers between "MinAlpha" and the renderer's own alpha and its texture
// scrolls by "ScrollSpeed"; then it hides again. Stop hides it at once (a cinematic starts).

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/base/math/Vec2.h"
#include "engine/graphics/render/Renderer.h"

#include <cstdint>

namespace ComponentNames
{
inline constexpr char ShieldAnimation[] = "ShieldAnimation";
}

class ShieldAnimation : public GameComponent<ShieldAnimation, ComponentNames::ShieldAnimation>
{
public:
    // Takes the own Renderer, keeps its alpha as the top of the flicker and hides it.
    void Init() override;
    // While playing: the flicker alpha and the scroll, then the time runs down; at 0 it hides.
    void Update(float dt) override;

    // Shows the shield for PlayTime seconds; a Play while playing restarts the time.
    void Play();
    // Hides the shield at once with alpha 0.
    void Stop();

    // "PlayTime", "MinAlpha", "FlickerSpeed", "ScrollSpeed" after "Active".
    static void BuildFields();

    float GetPlayTime() const { return PlayTime; }
    void SetPlayTime(float seconds) { PlayTime = seconds; }
    float GetMinAlpha() const { return MinAlpha; }
    void SetMinAlpha(float alpha) { MinAlpha = alpha; }
    float GetFlickerSpeed() const { return FlickerSpeed; }
    void SetFlickerSpeed(float speed) { FlickerSpeed = speed; }
    Vec2 GetScrollSpeed() const { return ScrollSpeed; }
    void SetScrollSpeed(const Vec2& speed) { ScrollSpeed = speed; }

    CompHandle<Renderer> RendererHandle;
    float PlayTime = 1.0f;
    float MinAlpha = 0.0f;
    float FlickerSpeed = 1.0f; // radians per second of remaining time
    Vec2 ScrollSpeed;          // texture units per second, taken off the UV offset
    float Remaining = 0.0f;
    float TopAlpha = 1.0f;
    int32_t Playing = 0;
};
