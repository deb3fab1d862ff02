/*
 * Drives a renderer's alpha from the global running time. Init resolves the handles and Update
 * recomputes the alpha from scratch, so no phase is stored and a skipped update leaves no drift.
 * Objects with the same Frequency therefore pulse in step, whenever they were spawned.
 */
#include "game/player/weapons/WeapHolderAnimation.h"

#include "engine/core/scene/FieldText.h"
#include "engine/core/time/FrameTimer.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/components/Registration.h"

#include <cmath>

REGISTER_COMPONENT(WeapHolderAnimation);

void WeapHolderAnimation::Init()
{
    const GameObject* owner = GetOwner();
    RendererHandle = CompHandle<Renderer>(owner ? owner->GetRenderer() : nullptr);
    TransformHandle = CompHandle<Transform>(owner ? owner->GetTransform() : nullptr);
}

void WeapHolderAnimation::Update(float dt)
{
    (void)dt;
    Renderer* renderer = RendererHandle.Get();
    if (!renderer)
        return;
    // The bracket runs from 0.5 to 1.5. With MinAlpha 0.2 and MaxAlpha 0.8 the alpha swings
    // between 0.5 x 0.6 + 0.2 = 0.5 and 1.5 x 0.6 + 0.2 = 1.1. A Frequency of 2 repeats about
    // every 3.14 seconds.
    renderer->RenderData.Colour.a =
        (std::sin(FrameTimer::ElapsedTime * Frequency) * 0.5f + 1.0f) * (MaxAlpha - MinAlpha) + MinAlpha;
}

void WeapHolderAnimation::BuildFields()
{
    using T = WeapHolderAnimation;
    using namespace FieldText;
    AddField(MakeFieldDescriptor<T>("MinAlpha", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetMinAlpha, &T::SetMinAlpha));
    AddField(MakeFieldDescriptor<T>("MaxAlpha", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetMaxAlpha, &T::SetMaxAlpha));
    AddField(MakeFieldDescriptor<T>("Frequency", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetFrequency, &T::SetFrequency));
    AddField(MakeFieldDescriptor<T>("MaxYScale", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetMaxYScale, &T::SetMaxYScale));
    AddField(MakeFieldDescriptor<T>("DeltaYScale", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetDeltaYScale, &T::SetDeltaYScale));
}
