/*
 * Runs a timed flicker and texture scroll on the owner's renderer. Init records the renderer's
 * alpha and hides it, Play shows it and fills the timer, and Update animates until the timer runs
 * out or Stop cuts it short. Playing gates the animation, while the renderer's Active flag gates
 * the drawing, so the two are switched together.
 */
#include "game/player/weapons/ShieldAnimation.h"

#include "engine/core/scene/FieldText.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/components/Registration.h"

#include <cmath>

REGISTER_COMPONENT(ShieldAnimation);

void ShieldAnimation::Init()
{
    const GameObject* owner = GetOwner();
    Renderer* renderer = owner ? owner->GetRenderer() : nullptr;
    RendererHandle = CompHandle<Renderer>(renderer);
    Remaining = PlayTime;
    if (renderer)
    {
        // Read before Update and Stop overwrite the same alpha; afterwards the renderer no longer
        // holds the original value.
        TopAlpha = renderer->RenderData.Colour.a;
        renderer->Active = 0;
    }
}

void ShieldAnimation::Play()
{
    Playing = 1;
    Remaining = PlayTime;
    if (Renderer* renderer = RendererHandle.Get())
        renderer->Active = 1;
}

void ShieldAnimation::Stop()
{
    Playing = 0;
    Remaining = 0.0f;
    if (Renderer* renderer = RendererHandle.Get())
    {
        renderer->Active = 0;
        renderer->RenderData.Colour.a = 0.0f;
    }
}

void ShieldAnimation::Update(float dt)
{
    if (!Playing)
        return;
    Renderer* renderer = RendererHandle.Get();
    if (renderer)
    {
        // The sine is mapped from -1..1 to 0..1, then to MinAlpha..TopAlpha. With 0.2 and 0.8, a
        // sine of 0 gives 0.5 x 0.6 + 0.2 = 0.5.
        renderer->RenderData.Colour.a =
            (std::sin(Remaining * FlickerSpeed) * 0.5f + 0.5f) * (TopAlpha - MinAlpha) + MinAlpha;
        Vec2& uv = renderer->RenderData.UV1;
        const float u = uv.x - ScrollSpeed.x * dt;
        const float v = uv.y - ScrollSpeed.y * dt;
        // Subtracting the floor keeps the offset from 0 up to 1, for negative values too: 0.1 -
        // 0.3 = -0.2 becomes -0.2 + 1 = 0.8.
        uv.x = u - std::floor(u);
        uv.y = v - std::floor(v);
    }
    Remaining -= dt;
    if (Remaining <= 0.0f)
    {
        Playing = 0;
        if (renderer)
            renderer->Active = 0;
    }
}

void ShieldAnimation::BuildFields()
{
    using T = ShieldAnimation;
    using namespace FieldText;
    AddField(MakeFieldDescriptor<T>("PlayTime", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetPlayTime, &T::SetPlayTime));
    AddField(MakeFieldDescriptor<T>("MinAlpha", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetMinAlpha, &T::SetMinAlpha));
    AddField(MakeFieldDescriptor<T>("FlickerSpeed", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetFlickerSpeed, &T::SetFlickerSpeed));
    AddField(MakeFieldDescriptor<T>("ScrollSpeed", FieldKind::Plain, &Vec2ToText<T>, &Vec2FromText<T>,
                                    &T::GetScrollSpeed, &T::SetScrollSpeed));
}
