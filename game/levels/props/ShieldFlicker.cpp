/*
 * Drives one renderer's alpha from a countdown. A matching contact sets the alpha and fills
 * FlickerTime, and Update runs that time down while deriving the alpha from what is left, so no
 * separate fade state is kept.
 */
#include "game/levels/props/ShieldFlicker.h"

#include "engine/core/collision/Collision3D.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/FieldText.h"
#include "engine/graphics/render/Renderer.h"

REGISTER_COMPONENT(ShieldFlicker);

Renderer* ShieldFlicker::GetRenderer()
{
    if (Renderer* renderer = Shape.Get())
        return renderer;
    GameObject* owner = GetOwner();
    Shape = CompHandle<Renderer>(owner ? owner->GetRenderer() : nullptr);
    return Shape.Get();
}

void ShieldFlicker::SetAlpha(float alpha)
{
    if (Renderer* renderer = GetRenderer())
        renderer->RenderData.Colour.a = alpha;
}

void ShieldFlicker::Init()
{
    // A contact before Init may already have fetched the renderer; returning here keeps its flare
    // from being overwritten by the resting alpha.
    if (Shape.Get())
        return;
    GetRenderer();
    SetAlpha(ObjectOpacity);
}

void ShieldFlicker::OnCollisionEnter(Collision3D* other)
{
    if (!other || (other->MaskLayer != MaskId && other->MaskLayer != MaskTwoId))
        return;
    // Exactly 0 means idle. Without FlickerLimited, a contact during a fade refills the whole
    // duration.
    if (FlickerTime != 0.0f && FlickerLimited)
        return;
    // With no renderer the timer stays untouched, so the contact does not block a later one.
    if (!GetRenderer())
        return;
    SetAlpha(FlickerOpacity);
    FlickerTime = FlickerDuration;
}

void ShieldFlicker::Update(float dt)
{
    if (!(FlickerTime > 0.0f))
        return;
    FlickerTime -= dt;
    if (FlickerTime <= 0.0f)
    {
        // The overshoot is cut to exactly 0, since the contact test compares with 0 and a small
        // negative rest would count as a running flicker.
        FlickerTime = 0.0f;
        SetAlpha(ObjectOpacity);
        return;
    }
    // With opacities 0.5 and 1.0, a duration of 2 and 1 second left, the alpha is 0.5 + 0.5 * 1 /
    // 2 = 0.75.
    SetAlpha(ObjectOpacity + (FlickerOpacity - ObjectOpacity) * FlickerTime / FlickerDuration);
}

void ShieldFlicker::BuildFields()
{
    using namespace FieldText;
    using S = ShieldFlicker;
    AddField(MakeFieldDescriptor<S>("MaskId", FieldKind::Plain, &IntToText<S>, &IntByValueFromText<S>, &S::GetMaskId,
                                    &S::SetMaskId));
    AddField(MakeFieldDescriptor<S>("MaskTwoId", FieldKind::Plain, &IntToText<S>, &IntByValueFromText<S>,
                                    &S::GetMaskTwoId, &S::SetMaskTwoId));
    AddField(MakeFieldDescriptor<S>("ObjectOpacity", FieldKind::Plain, &FloatToText<S>, &FloatByValueFromText<S>,
                                    &S::GetObjectOpacity, &S::SetObjectOpacity));
    AddField(MakeFieldDescriptor<S>("FlickerOpacity", FieldKind::Plain, &FloatToText<S>, &FloatByValueFromText<S>,
                                    &S::GetFlickerOpacity, &S::SetFlickerOpacity));
    AddField(MakeFieldDescriptor<S>("FlickerDuration", FieldKind::Plain, &FloatToText<S>, &FloatByValueFromText<S>,
                                    &S::GetFlickerDuration, &S::SetFlickerDuration));
    // The countdown is a field too, so an object given a value above 0 begins fading without any
    // contact.
    AddField(MakeFieldDescriptor<S>("FlickerTime", FieldKind::Plain, &FloatToText<S>, &FloatByValueFromText<S>,
                                    &S::GetFlickerTime, &S::SetFlickerTime));
    AddField(MakeFieldDescriptor<S>("FlickerLimited", FieldKind::Bool, &BoolToText<S>, &BoolFromText<S>,
                                    &S::GetFlickerLimited, &S::SetFlickerLimited));
}
