/*
 * Emits smoke at the player tank by reusing a fixed ring of child objects. Init turns each child
 * into a hidden puff; Update then does two things in order: it starts the next puff when the
 * countdown runs out, and it ages all puffs, deriving height, scale and alpha from the life left.
 * Puffs and NextPuff are shared by both and must be reset together.
 */
#include "game/presentation/effects/Effect_HoverSmoke.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/core/scene/FieldText.h"
#include "game/presentation/LiveComponent.h"

REGISTER_COMPONENT(Effect_HoverSmoke);

void Effect_HoverSmoke::Init()
{
    Puffs.clear();
    NextPuff = 0;
    Transform* own = GetOwner() ? GetOwner()->GetTransform() : nullptr;
    if (!own)
        return;
    std::vector<Transform*> children;
    TransformSystem::Instance()->CollectTransforms(own->Children, children);
    for (Transform* child : children)
    {
        const GameObject* object = child->GetOwner();
        Renderer* renderer = object ? object->GetRenderer() : nullptr;
        if (renderer)
            renderer->SetActive(false);
        // A child without a renderer still takes a slot and its turn; it moves but shows nothing.
        // The starting life only runs a first pass unseen, since the renderers stay off until a
        // puff is emitted.
        Puffs.push_back({InterpolateTime, CompHandle<Transform>(child), CompHandle<Renderer>(renderer)});
    }
}

void Effect_HoverSmoke::Update(float dt)
{
    Countdown -= dt;
    // Without children there is nothing to emit (and no puff to take in turn).
    if (Countdown < 0.0f && !Puffs.empty())
    {
        // The countdown restarts from the full rate, so overshoot is dropped and at most one puff
        // starts per frame.
        Countdown = EmitRate;
        // The tank is searched for by name only when a puff is due and the kept handle is no
        // longer live.
        if (!LiveComponent(Tank))
        {
            const GameObjectHandle found = FindGameObjectHandle("TankPlayer");
            if (const GameObject* tank = found.Get())
                Tank = CompHandle<Transform>(tank->GetTransform());
        }
        // A puff comes round again after the child count times EmitRate. One child at a rate of
        // 0.5 is taken back halfway through its fade and starts over.
        Puff& puff = Puffs[NextPuff];
        Renderer* renderer = LiveComponent(puff.Look);
        if (const Transform* tank = LiveComponent(Tank))
        {
            puff.Life = PuffLife;
            if (renderer)
                renderer->SetActive(true);
            // World positions, so the smoke object may stand anywhere in the scene.
            if (Transform* place = LiveComponent(puff.Place))
                place->SetWorldPosition(tank->GetWorldPosition());
        }
        else if (renderer)
            renderer->SetActive(false);
        NextPuff = (NextPuff + 1) % Puffs.size();
    }
    else if (Countdown < 0.0f)
        Countdown = EmitRate;

    for (Puff& puff : Puffs)
    {
        Renderer* renderer = LiveComponent(puff.Look);
        if (puff.Life > 0.0f)
        {
            puff.Life -= dt;
            // With a life of 1, t runs from 0 to 1: after 0.25 s at the default heights, t is
            // 0.25, y is 0.775 and alpha 0.75. The last step may carry t past 1, but the check at
            // the end of the loop hides the puff in the same frame.
            const float t = 1.0f - puff.Life;
            if (Transform* place = LiveComponent(puff.Place))
            {
                // Only the local y is replaced, so x and z stay where the puff was emitted and the
                // smoke trails behind a moving tank.
                place->Position.y = InitY + (FinalY - InitY) * t;
                const float s = MinScale + (MaxScale - MinScale) * t;
                place->Scale = {s, s, s};
                // Position and Scale are written directly here, so the transform has to be marked
                // as changed by hand.
                place->Dirty = 1;
            }
            if (renderer)
            {
                Color colour = renderer->GetColor();
                colour.a = 1.0f - t;
                renderer->SetColor(colour);
            }
        }
        if (puff.Life <= 0.0f && renderer)
            renderer->SetActive(false);
    }
}

void Effect_HoverSmoke::BuildFields()
{
    using namespace FieldText;
    using E = Effect_HoverSmoke;
    AddField(MakeFieldDescriptor<E>("EmitRate", FieldKind::Plain, &FloatToText<E>, &FloatByValueFromText<E>,
                                    &E::GetEmitRate, &E::SetEmitRate));
    AddField(MakeFieldDescriptor<E>("InitY", FieldKind::Plain, &FloatToText<E>, &FloatByValueFromText<E>,
                                    &E::GetInitY, &E::SetInitY));
    AddField(MakeFieldDescriptor<E>("FinalY", FieldKind::Plain, &FloatToText<E>, &FloatByValueFromText<E>,
                                    &E::GetFinalY, &E::SetFinalY));
    AddField(MakeFieldDescriptor<E>("MinScale", FieldKind::Plain, &FloatToText<E>, &FloatByValueFromText<E>,
                                    &E::GetMinScale, &E::SetMinScale));
    AddField(MakeFieldDescriptor<E>("MaxScale", FieldKind::Plain, &FloatToText<E>, &FloatByValueFromText<E>,
                                    &E::GetMaxScale, &E::SetMaxScale));
    AddField(MakeFieldDescriptor<E>("InterpolateTime", FieldKind::Plain, &FloatToText<E>, &FloatByValueFromText<E>,
                                    &E::GetInterpolateTime, &E::SetInterpolateTime));
}
