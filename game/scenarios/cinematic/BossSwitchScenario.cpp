/*
 * Runs a switch that is worked by key presses while a collider on TankLayer touches it, and queues
 * an end once enough hold time has built up. OnCollisionStay starts a press, Update carries it on
 * through StepPress and drains the hold time between presses, and OnFailEvent can close the switch
 * early. SwitchState, SwitchHoldTimer and SwitchPressRotateAngle are the shared progress. OnInit
 * has to run first, because it finds the hammer and the glow renderer and binds the fail handler.
 */
#include "game/scenarios/cinematic/BossSwitchScenario.h"

#include "engine/core/audio/Audio.h"
#include "engine/core/collision/Collision3D.h"
#include "engine/core/components/Registration.h"
#include "engine/core/input/Input.h"
#include "engine/core/objects/GameObject.h"
#include "engine/graphics/render/Renderer.h"
#include "game/scenarios/cinematic/CinematicPlayer.h"

#include <algorithm>

REGISTER_COMPONENT(BossSwitchScenario);

namespace
{
// The first two are layers SetLayer gives to the switch's own collider; TankLayer is compared with
// the other collider of a contact.
constexpr int32_t PressableLayer = 8;
constexpr int32_t LockedLayer = 6;
constexpr int32_t TankLayer = 3;
constexpr int SpaceKey = 57;
} // namespace

uint32_t BossSwitchScenario::RegisterType()
{
    // Registered with its own "Active" builder: that field's setter moves the glow and the layer.
    ComponentRegistry::Register(ClassTypeId, &BuildOwnFields, &BuildOwnActiveField, &Create, ClassName,
                                &ReadFieldTable);
    return ClassTypeId;
}

void BossSwitchScenario::BuildOwnActiveField()
{
    // Keeps a repeated call from adding the field a second time.
    static bool built = false;
    if (built)
        return;
    built = true;
    using C = BossSwitchScenario;
    AddField(MakeFieldDescriptor<C>("Active", FieldKind::Bool, &FieldDescriptor::BoolToText<C>, &FieldDescriptor::BoolFromText<C>,
                                    &C::GetActiveField, &C::SetActiveField));
}

void BossSwitchScenario::SetLayer(int32_t layer) const
{
    const GameObject* owner = GetOwner();
    if (Collision3D* collider = owner ? owner->GetCollision3D() : nullptr)
        collider->SetMaskLayer(layer);
}

// The alpha of the given colour is ignored in favour of SwitchGlowCurrent, so a change of state
// does not make the pulse jump.
void BossSwitchScenario::TakeColour(const Color& colour) const
{
    if (Renderer* field = Field.Get())
        field->SetColor(Color(colour.r, colour.g, colour.b, SwitchGlowCurrent));
}

void BossSwitchScenario::OnInit()
{
    SetLayer(IsTriggered ? PressableLayer : LockedLayer);
    const GameObject* owner = GetOwner();
    if (Transform* hammer = FindBelow(owner, "switch_hammer"))
    {
        // Kept as a handle and resolved at each use, so a hammer that has been destroyed is
        // skipped.
        Hammer = CompHandle<Transform>(hammer);
        hammer->SetPosition(Vec3(0.0f, SwitchStartHeight, 0.0f));
        hammer->SetEulerDegreesVec(Vec3(0.0f, SwitchStartAngle, 0.0f));
    }
    const Transform* field = FindBelow(owner, "switch_field");
    if (Renderer* renderer = field && field->GetOwner() ? field->GetOwner()->GetRenderer() : nullptr)
    {
        Field = CompHandle<Renderer>(renderer);
        switch (static_cast<BossSwitchState>(SwitchState))
        {
        case BossSwitchState::Inactive: TakeColour(SwitchGlowInactive); break;
        case BossSwitchState::InRange: TakeColour(SwitchGlowInRange); break;
        case BossSwitchState::Done:
            TakeColour(SwitchGlowDone);
            // Overrides the layer chosen at the top of OnInit, which looked at the trigger flag
            // alone.
            SetLayer(LockedLayer);
            break;
        // Any other stored state shows black at the current glow alpha.
        default: renderer->SetColor(Color(0.0f, 0.0f, 0.0f, SwitchGlowCurrent)); break;
        }
        renderer->Active = 1;
    }
    // Pressing is not a registered field, so it is rebuilt from the angle: a switch loaded with
    // its press at 30 degrees carries on with that press.
    Pressing = SwitchPressRotateAngle != 0.0f;
    FailEvents.Reset(MakeCallbackCell<BossSwitchScenario>(this, &BossSwitchScenario::OnFailEvent));
    if (IsTriggered)
        Activate();
}

void BossSwitchScenario::Activate()
{
    if (Renderer* field = Field.Get())
        field->Active = 1;
    // A finished switch stays locked even when it is activated again.
    SetLayer(SwitchState == static_cast<int32_t>(BossSwitchState::Done) ? LockedLayer : PressableLayer);
    FailEvents.Subscribe(LevelEventType::KeyOf(LEVEL_EVENT_END));
}

// The reverse of Activate: the glow is hidden, the collider locked, and ends can no longer fail
// the switch. The progress values are left as they are.
void BossSwitchScenario::Deactivate()
{
    if (Renderer* field = Field.Get())
        field->Active = 0;
    SetLayer(LockedLayer);
    FailEvents.Unsubscribe();
}

void BossSwitchScenario::SetActiveField(bool value)
{
    if (value == (Active != 0))
        return;
    Active = value ? 1 : 0;
    // Before the trigger just the flag is stored; glow and layer are left alone.
    if (!IsTriggered)
        return;
    if (Renderer* field = Field.Get())
        field->Active = Active;
    SetLayer(value ? PressableLayer : LockedLayer);
}

void BossSwitchScenario::OnCollisionStay(Collision3D* other)
{
    if (!IsTriggered || SwitchState == static_cast<int32_t>(BossSwitchState::Done))
        return;
    // A nonzero angle means a press is still turning, so a further key press does not restart it.
    if (!other || other->GetMaskLayer() != TankLayer || !Input::WasKeyPressed(SpaceKey) ||
        SwitchPressRotateAngle != 0.0f)
        return;
    // This only starts the press; the hammer moves when Update next calls StepPress.
    Pressing = true;
    const GameObject* owner = GetOwner();
    if (Audio* sound = owner ? owner->GetAudio() : nullptr)
        sound->Play();
    if (SwitchState != static_cast<int32_t>(BossSwitchState::InRange))
    {
        TakeColour(SwitchGlowInRange);
        SwitchState = static_cast<int32_t>(BossSwitchState::InRange);
    }
}

// Moves the glow alpha up and down between SwitchGlowMin and SwitchGlowMax at SwitchGlowMultiplier
// per second, turning round at either limit.
void BossSwitchScenario::Glow(float dt)
{
    float g = 0.0f;
    if (SwitchGlowInc)
    {
        g = SwitchGlowCurrent + SwitchGlowMultiplier * dt;
        if (g >= SwitchGlowMax)
        {
            // With a maximum of 1, a value of 0.95 and a step of 0.1, the sum 1.05 is reflected to
            // 0.95 and the direction flips.
            g = 2.0f * SwitchGlowMax - g; // mirrored at the limit
            // A very long frame can reflect past the other limit: 1.9 against a range of 0.5 to 1
            // gives 0.1, which is held at 0.5.
            g = g > SwitchGlowMax ? SwitchGlowMax : g < SwitchGlowMin ? SwitchGlowMin : g;
            SwitchGlowInc = false;
        }
    }
    else
    {
        g = SwitchGlowCurrent - SwitchGlowMultiplier * dt;
        if (g <= SwitchGlowMin)
        {
            g = 2.0f * SwitchGlowMin - g;
            g = g < SwitchGlowMin ? SwitchGlowMin : g > SwitchGlowMax ? SwitchGlowMax : g;
            SwitchGlowInc = true;
        }
    }
    SwitchGlowCurrent = g;
    if (Renderer* field = Field.Get())
    {
        // Changes alpha alone, so the colour last set by TakeColour survives.
        Color c = field->GetColor();
        c.a = g;
        field->SetColor(c);
    }
}

void BossSwitchScenario::PoseHammer(bool withPress) const
{
    Transform* hammer = Hammer.Get();
    if (!hammer)
        return;
    // The hold time as a fraction of its duration; a zero duration would divide by zero, so it
    // gives the start pose.
    const float t = SwitchHoldDuration != 0.0f ? SwitchHoldTimer / SwitchHoldDuration : 0.0f;
    hammer->SetPosition(Vec3(0.0f, SwitchStartHeight + (SwitchEndHeight - SwitchStartHeight) * t, 0.0f));
    const float angle = SwitchStartAngle + (SwitchEndAngle - SwitchStartAngle) * t;
    // Half the hold time on angles 0 to 90 gives 45 degrees; a press that has turned 30 degrees
    // makes it 75. While releasing, the press angle is left out.
    hammer->SetEulerDegreesVec(Vec3(0.0f, angle + (withPress ? SwitchPressRotateAngle : 0.0f), 0.0f));
}

void BossSwitchScenario::StepPress(float dt)
{
    // An angle of 0 marks the first step of a press; the collider stays locked until the turn is
    // complete.
    if (SwitchPressRotateAngle == 0.0f)
        SetLayer(LockedLayer);
    // Hold time carries over from press to press. With a turn of 90 degrees at 180 per second and
    // a press multiplier of 1, one press adds about 0.5 seconds, so a duration of 3 needs about
    // six presses, more if time drains between them.
    SwitchHoldTimer = std::min(SwitchHoldTimer + SwitchPressMultiplier * dt, SwitchHoldDuration);
    SwitchPressRotateAngle = std::min(SwitchPressRotateAngle + SwitchPressRotateAmount * dt, SwitchPressRotateTotalAngle);
    PoseHammer(true);
    if (SwitchPressRotateAngle < SwitchPressRotateTotalAngle)
        return;
    SetLayer(PressableLayer);
    // Exact comparison works because std::min stores SwitchHoldDuration itself once it is reached.
    // The test waits for the end of the turn, so a hold time that fills midway does not finish the
    // switch until then.
    if (SwitchHoldTimer == SwitchHoldDuration)
    {
        TakeColour(SwitchGlowDone);
        SetLayer(LockedLayer);
        SwitchState = static_cast<int32_t>(BossSwitchState::Done);
        const GameObject* owner = GetOwner();
        if (Audio* sound = owner ? owner->GetAudio() : nullptr)
            sound->PlayOneShot(LockSoundClip);
        QueueLevelEvent(LEVEL_EVENT_END, ScenarioStringId);
    }
    // OnCollisionStay accepts a new press only at angle 0, so this reset is what allows the next
    // one.
    SwitchPressRotateAngle = 0.0f;
    Pressing = false;
}

void BossSwitchScenario::Update(float dt)
{
    // Runs ahead of the state test, so the glow keeps pulsing before the trigger and after the
    // switch is done.
    Glow(dt);
    if (SwitchState == static_cast<int32_t>(BossSwitchState::Done) || !IsTriggered)
        return;
    if (Pressing)
    {
        StepPress(dt);
        // Returning here keeps the hold time from draining while a press is turning.
        return;
    }
    if (SwitchHoldTimer > 0.0f)
    {
        // Drains toward 0 and stops there; the hammer moves back along the same path it was
        // pushed.
        SwitchHoldTimer = std::max(SwitchHoldTimer - SwitchReleaseMultiplier * dt, 0.0f);
        PoseHammer(false);
    }
    // InRange lasts for the press that set it; the first update after the turn brings back the
    // inactive colour.
    if (SwitchState == static_cast<int32_t>(BossSwitchState::InRange))
    {
        TakeColour(SwitchGlowInactive);
        SwitchState = static_cast<int32_t>(BossSwitchState::Inactive);
    }
}

void BossSwitchScenario::OnFailEvent(const EventType& event)
{
    // A switch that has already finished can no longer fail.
    if (SwitchState == static_cast<int32_t>(BossSwitchState::Done))
        return;
    const std::string* name = LevelEventName(event);
    // An empty fail name means no fail event: unnamed ENDs (forks, toggles) must not fail it.
    if (!name || ScenarioFailedId.empty() || *name != ScenarioFailedId)
        return;
    TakeColour(SwitchGlowFailed);
    SetLayer(LockedLayer);
    // Failure shares the Done state with success, which stops presses and hold time alike.
    // Listeners tell them apart by the event: success queues an END, failure an UPDATE, both under
    // ScenarioStringId.
    SwitchState = static_cast<int32_t>(BossSwitchState::Done);
    QueueLevelEvent(LEVEL_EVENT_UPDATE, ScenarioStringId);
}

// Running progress such as the state, hold timer, press angle and glow is registered next to the
// tuning values, and OnInit works from whatever these hold.
void BossSwitchScenario::BuildFields()
{
    using C = BossSwitchScenario;
    AddIsTriggeredField();
    AddIntField("SwitchState", &C::GetSwitchState, &C::SetSwitchState);
    AddFloatField("SwitchStartAngle", &C::GetValue<&C::SwitchStartAngle>, &C::SetValue<&C::SwitchStartAngle>);
    AddFloatField("SwitchEndAngle", &C::GetValue<&C::SwitchEndAngle>, &C::SetValue<&C::SwitchEndAngle>);
    AddFloatField("SwitchStartHeight", &C::GetValue<&C::SwitchStartHeight>, &C::SetValue<&C::SwitchStartHeight>);
    AddFloatField("SwitchEndHeight", &C::GetValue<&C::SwitchEndHeight>, &C::SetValue<&C::SwitchEndHeight>);
    AddFloatField("SwitchHoldDuration", &C::GetValue<&C::SwitchHoldDuration>, &C::SetValue<&C::SwitchHoldDuration>);
    AddFloatField("SwitchHoldTimer", &C::GetValue<&C::SwitchHoldTimer>, &C::SetValue<&C::SwitchHoldTimer>);
    AddFloatField("SwitchPressMultiplier", &C::GetValue<&C::SwitchPressMultiplier>,
                  &C::SetAbsolute<&C::SwitchPressMultiplier>);
    AddFloatField("SwitchReleaseMultiplier", &C::GetValue<&C::SwitchReleaseMultiplier>,
                  &C::SetAbsolute<&C::SwitchReleaseMultiplier>);
    AddFloatField("SwitchPressRotateAmount", &C::GetValue<&C::SwitchPressRotateAmount>,
                  &C::SetAbsolute<&C::SwitchPressRotateAmount>);
    AddFloatField("SwitchPressRotateTotalAngle", &C::GetValue<&C::SwitchPressRotateTotalAngle>,
                  &C::SetAbsolute<&C::SwitchPressRotateTotalAngle>);
    AddFloatField("SwitchPressRotateAngle", &C::GetValue<&C::SwitchPressRotateAngle>,
                  &C::SetAbsolute<&C::SwitchPressRotateAngle>);
    AddFloatField("SwitchGlowMultiplier", &C::GetValue<&C::SwitchGlowMultiplier>,
                  &C::SetAbsolute<&C::SwitchGlowMultiplier>);
    AddFloatField("SwitchGlowMin", &C::GetValue<&C::SwitchGlowMin>, &C::SetUnit<&C::SwitchGlowMin>);
    AddFloatField("SwitchGlowMax", &C::GetValue<&C::SwitchGlowMax>, &C::SetUnit<&C::SwitchGlowMax>);
    AddFloatField("SwitchGlowCurrent", &C::GetValue<&C::SwitchGlowCurrent>, &C::SetValue<&C::SwitchGlowCurrent>);
    AddBoolField("SwitchGlowInc", &C::GetSwitchGlowInc, &C::SetSwitchGlowInc);
    AddColorField("SwitchGlowInactive", &C::GetColour<&C::SwitchGlowInactive>, &C::SetColour<&C::SwitchGlowInactive>);
    AddColorField("SwitchGlowInRange", &C::GetColour<&C::SwitchGlowInRange>, &C::SetColour<&C::SwitchGlowInRange>);
    AddColorField("SwitchGlowDone", &C::GetColour<&C::SwitchGlowDone>, &C::SetColour<&C::SwitchGlowDone>);
    AddColorField("SwitchGlowFailed", &C::GetColour<&C::SwitchGlowFailed>, &C::SetColour<&C::SwitchGlowFailed>);
    AddScenarioTriggerIdField();
    AddScenarioStringIdField();
    AddTextField("ScenarioFailedId", &C::GetScenarioFailedId, &C::SetScenarioFailedId);
    AddField(MakeFieldDescriptor<C>("LockSoundClip", FieldKind::AudioClip, &FieldText::AudioClipToText<C>,
                                    &FieldText::AudioClipRefFromText<C>, &C::GetLockSoundClip, &C::SetLockSoundClip));
}
