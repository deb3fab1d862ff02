/*
 * Animates one ring that grows, then rises and fades, and can repeat. Update steps through the
 * states, but only Ignite, called from outside, takes a ring out of Waiting. Position, Scale and
 * Colour are working copies that the states advance and then write to the transform and renderer.
 * TakeStart fills them, together with the start values that a repeat goes back to.
 */
#include "game/presentation/effects/Effect_FlameRing.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/core/util/RandomHelpers.h"
#include "engine/platform/system/Random.h"
#include "game/presentation/LiveComponent.h"

REGISTER_COMPONENT(Effect_FlameRing);

namespace
{
Color Scaled(const Color& c, float s)
{
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}
Color Plus(const Color& c, const Color& d)
{
    return {c.r + d.r, c.g + d.g, c.b + d.b, c.a + d.a};
}
} // namespace

void Effect_FlameRing::Init()
{
    State = Waiting;
    ColourRate = Color{};
    // Has to run before the renderer is switched off, because it fills the handle used for that.
    TakeStart();
    if (Renderer* renderer = LiveComponent(OwnRenderer))
        renderer->SetActive(false);
}

void Effect_FlameRing::TakeStart()
{
    const GameObject* owner = GetOwner();
    Transform* transform = owner ? owner->GetTransform() : nullptr;
    Renderer* renderer = owner ? owner->GetRenderer() : nullptr;
    OwnTransform = CompHandle<Transform>(transform);
    OwnRenderer = CompHandle<Renderer>(renderer);
    if (transform)
    {
        // The parent may just have moved, so the world matrix is brought up to date before the
        // position is read from it.
        if (TransformSystem* system = TransformSystem::Instance())
            system->UpdateWorldMatrixNow(transform);
        StartPosition = transform->GetWorldPosition();
        StartScale = transform->Scale;
    }
    if (renderer)
        StartColour = renderer->GetColor();
    Position = StartPosition;
    Scale = StartScale;
    Colour = StartColour;
}

void Effect_FlameRing::Ignite()
{
    if (Renderer* renderer = LiveComponent(OwnRenderer))
        renderer->SetActive(true);
    State = Growing;
    // The rate is the whole way to the grown size, so growing takes 1 / Speed seconds from any
    // start scale.
    ScaleRate = GrownScale - Scale;
    // Maps a random number from 0 to 32767 onto -SpinRange to +SpinRange.
    Spin = SpinRange * (2.0f * static_cast<float>(platform::GameRand()) / 32767.0f) - SpinRange;
    // Needs the new ScaleRate. A ring that grows by 2 in x climbs about 13 units while growing.
    PositionRate = Vec3(0.0f, ScaleRate.x * 2.0f * 3.2499998f, 0.0f);
}

void Effect_FlameRing::WriteTransform()
{
    if (Transform* transform = LiveComponent(OwnTransform))
    {
        // The position is kept in world space, so a lit ring does not follow later moves of its
        // parent.
        transform->SetWorldPosition(Position);
        transform->Scale = Scale;
        transform->Dirty = 1;
    }
}

void Effect_FlameRing::Update(float dt)
{
    Transform* transform = LiveComponent(OwnTransform);
    Renderer* renderer = LiveComponent(OwnRenderer);
    switch (State)
    {
    case Growing:
        Scale += ScaleRate * (Speed * dt);
        Position += PositionRate * (Speed * dt);
        WriteTransform();
        if (transform)
            transform->RotateRadians(0.0f, Spin * Speed * dt, 0.0f);
        // Only x decides when growing is over, and the scale may overshoot a little.
        if (Scale.x >= GrownScale.x)
        {
            State = Rising;
            ColourRate = {-1.0f, -1.0f, -1.0f, -1.0f};
            PositionRate = RandomConeDirection({0.0f, 1.0f, 0.0f}, 1.0f) * RiseSpeed;
            // Taken from the scale actually reached, so any overshoot is absorbed and the faded
            // size is met after one second. A start alpha of 1 runs out in the same time.
            ScaleRate = FadedScale - Scale;
        }
        break;
    case Rising:
        // From a start alpha of 1, the doubled alpha is 1 at the half-way switch, so it does not
        // jump there; at 0.25 left it shows 0.5.
        Colour = Plus(Colour, Scaled(ColourRate, dt));
        Position += PositionRate * dt;
        Scale += ScaleRate * dt;
        if (transform)
            transform->RotateRadians(0.0f, Spin * Speed * dt, 0.0f);
        WriteTransform();
        // The ring keeps its start colour until half faded, then glows at twice the colour left.
        if (Colour.a <= 0.5f && renderer)
            renderer->SetColor(Scaled(Colour, 2.0f));
        if (Colour.a <= 0.0f)
        {
            State = Finished;
            if (renderer)
                renderer->SetActive(false);
        }
        break;
    case Finished:
        // Loop is read only here, so clearing it in the middle of a cycle lets that cycle play to
        // its end.
        if (!Loop)
            break;
        // The start values go back before Ignite, which works out its growth rate from the current
        // scale.
        Position = StartPosition;
        Scale = StartScale;
        Colour = StartColour;
        WriteTransform();
        if (renderer)
            renderer->SetColor(StartColour);
        Ignite();
        break;
    default:
        break;
    }
}
