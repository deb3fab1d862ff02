/*
 * Runs a timed change of the owner's renderer, with a separate decision for texture and colour.
 * Start decides each undecided channel, applies the start texture and ends at once when nothing
 * applies or Duration is negative. Otherwise Update advances Timer, blends the colour and applies
 * the end values when the time is up. The decisions live in States, which both methods consult.
 */
#include "game/scenarios/cinematic/RendererScenario.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/graphics/render/Renderer.h"

REGISTER_COMPONENT(RendererScenario);

namespace
{
constexpr int TextureChannel = 1, SpareChannel = 2, ColourChannel = 3;

Color Sum(const Color& a, const Color& b) { return Color(a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a); }
// Linear in each component: f 0 gives a, and from 0.2 to 0.6 an f of 0.25 gives 0.3.
Color Blend(const Color& a, const Color& b, float f)
{
    return Color(a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f);
}
// NaN compares unequal, so a NaN component counts as a change.
bool Differs(const Color& a, const Color& b) { return a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a; }
} // namespace

Renderer* RendererScenario::OwnRenderer() const
{
    const GameObject* owner = GetOwner();
    return owner ? owner->GetRenderer() : nullptr;
}

void RendererScenario::ApplyEnd(Renderer& renderer) const
{
    if (States.Applies(ColourChannel))
        renderer.SetColor(EndColor);
    if (States.Applies(TextureChannel) && !EndTexOne.empty())
        renderer.SetTexture1(EndTexOne);
}

void RendererScenario::Start()
{
    Renderer* renderer = OwnRenderer();
    if (!renderer)
    {
        EndScenario();
        return;
    }
    // Only an undecided channel is decided, so one that was loaded with its decision does not get
    // its start texture set again.
    if (States.Get(TextureChannel) == ChannelState::Undecided)
    {
        // An empty StartTexOne marks the channel Unchanged even if EndTexOne is set. An empty
        // EndTexOne still counts as a change; ApplyEnd then leaves the start texture on.
        const bool changing = StartTexOne != EndTexOne && !StartTexOne.empty();
        States.Set(TextureChannel, changing ? ChannelState::Changing : ChannelState::Unchanged);
        if (changing)
            renderer->SetTexture1(StartTexOne);
    }
    if (States.Get(ColourChannel) == ChannelState::Undecided)
    {
        States.Set(ColourChannel, Differs(StartColor, EndColor) ? ChannelState::Changing : ChannelState::Unchanged);
        // This must stay inside the undecided branch, or a later start would add the renderer's
        // colour a second time. With a current red of 0.2, a blend from 0 to 0.5 becomes one from
        // 0.2 to 0.7.
        if (States.IsOffset())
        {
            const Color current = renderer->GetColor();
            StartColor = Sum(StartColor, current);
            EndColor = Sum(EndColor, current);
        }
    }
    if (!States.Applies(TextureChannel) && !States.Applies(SpareChannel) && !States.Applies(ColourChannel))
    {
        // Leaves Timer as a finished run would, though no time has passed.
        if (Duration > 0.0f)
            Timer = Duration;
        EndScenario();
        return;
    }
    // A Duration of exactly 0 does not end here; it goes on to the first Update, which applies the
    // end values.
    if (Duration < 0.0f)
    {
        ApplyEnd(*renderer);
        EndScenario();
    }
}

void RendererScenario::Update(float dt)
{
    if (!IsTriggered)
        return;
    // Looked up anew in each update, so a renderer that is gone midway ends the scenario.
    Renderer* renderer = OwnRenderer();
    if (!renderer)
    {
        EndScenario();
        return;
    }
    Timer += dt;
    if (Duration > Timer)
    {
        // With a Duration of 2 and Timer at 0.5 the blend factor is 0.25. The texture waits for
        // ApplyEnd.
        if (States.Applies(ColourChannel))
            renderer->SetColor(Blend(StartColor, EndColor, Timer / Duration));
        return;
    }
    // Cuts off the overshoot of the last step, so 2.01 is stored as 2.
    Timer = Duration;
    ApplyEnd(*renderer);
    EndScenario();
}

void RendererScenario::BuildFields()
{
    using C = RendererScenario;
    AddIsTriggeredField();
    AddFloatField("Duration", &C::GetDuration, &C::SetDuration);
    AddFloatField("Timer", &C::GetTimer, &C::SetTimer);
    AddBoolField("IsOffset", &C::GetIsOffset, &C::SetIsOffset);
    AddTextField("StartTexOne", &C::GetStartTexOne, &C::SetStartTexOne);
    AddColorField("StartColor", &C::GetStartColor, &C::SetStartColor);
    AddTextField("EndTexOne", &C::GetEndTexOne, &C::SetEndTexOne);
    AddColorField("EndColor", &C::GetEndColor, &C::SetEndColor);
    // The packed decisions are a field like Timer, so a scenario loaded midway keeps both its
    // decisions and its elapsed time.
    AddIntField("InternalStates", &C::GetInternalStates, &C::SetInternalStates);
    AddScenarioTriggerIdField();
    AddScenarioStringIdField();
}
