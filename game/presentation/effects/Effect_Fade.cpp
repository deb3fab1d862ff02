/*
 * Lowers the alpha of a renderer a little each update until it is used up, then lets go of the
 * renderer.
 */
#include "game/presentation/effects/Effect_Fade.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/FieldText.h"
#include "game/presentation/LiveComponent.h"

REGISTER_COMPONENT(Effect_Fade);

void Effect_Fade::Init()
{
    const GameObject* owner = GetOwner();
    Target = CompHandle<Renderer>(owner ? owner->GetRenderer() : nullptr);
}

void Effect_Fade::Update(float dt)
{
    Renderer* renderer = LiveComponent(Target);
    if (!renderer)
        return;
    // The colour is read back every time, so the fade starts from whatever alpha the renderer has.
    // From 1, the default rate takes 4 seconds.
    Color colour = renderer->GetColor();
    colour.a -= FadeRate * dt;
    renderer->SetColor(colour);
    if (colour.a <= 0.0f)
    {
        renderer->SetActive(false);
        // With the handle empty, later updates return at the top.
        Target = CompHandle<Renderer>();
    }
}

void Effect_Fade::BuildFields()
{
    using namespace FieldText;
    using E = Effect_Fade;
    AddField(MakeFieldDescriptor<E>("FadeRate", FieldKind::Plain, &FloatToText<E>, &FloatByValueFromText<E>,
                                    &E::GetFadeRate, &E::SetFadeRate));
}
