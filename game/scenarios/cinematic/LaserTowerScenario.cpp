/*
 * Steps a tower through its states by named level events and turns it and its beam while it spins.
 * OnInit looks up the parts below the owner and switches the beam off; OnTowerEvent checks each
 * incoming name against TowerStatus, and Update does the work that takes time. TowerStatus is the
 * state they share: an event moves it to ACTIVATING, and Update moves it on to ACTIVE once the
 * rise has stopped. Parts are held through handles and tested at each use, so a tower lacking one
 * still goes through its states.
 */
#include "game/scenarios/cinematic/LaserTowerScenario.h"

#include "engine/core/collision/Collision3D.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/graphics/animation/Animation3D.h"
#include "engine/graphics/render/Renderer.h"
#include "game/scenarios/cinematic/CinematicPlayer.h"


REGISTER_COMPONENT(LaserTowerScenario);

namespace
{
// Indexed by LaserTowerStatus, so the order and number of words must match the enum.
constexpr const char* StatusWords[] = {"INACTIVE", "ACTIVATING", "ACTIVE", "SPINNING", "DEACTIVATING", "DEACTIVATED"};
} // namespace

void LaserTowerScenario::OnInit()
{
    TowerEvents.Reset(MakeCallbackCell<LaserTowerScenario>(this, &LaserTowerScenario::OnTowerEvent));
    // If the trigger flag is already set at init, the subscription is made here; otherwise
    // OnTriggered makes it with the same key. The callback has to be in place first.
    if (IsTriggered)
        TowerEvents.Subscribe(LevelEventType::KeyOf(LEVEL_EVENT_END));
    const GameObject* owner = GetOwner();
    if (Transform* tower = FindBelow(owner, "lasertower"))
    {
        TowerTransform = CompHandle<Transform>(tower);
        if (Animation3D* animation = tower->GetOwner() ? tower->GetOwner()->GetAnimation3D() : nullptr)
        {
            TowerAnimation = CompHandle<Animation3D>(animation);
            // Standing still, to play once on activation.
            animation->SetLooping(false);
            animation->SetPlaying(false);
        }
    }
    const Transform* holder = FindBelow(owner, "laserbeam");
    Transform* beam = holder ? holder->GetChild(0) : nullptr;
    const GameObject* beamObject = beam ? beam->GetOwner() : nullptr;
    if (!beamObject)
        return;
    BeamTransform = CompHandle<Transform>(beam);
    if (Collision3D* collider = beamObject->GetCollision3D())
    {
        BeamCollider = CompHandle<Collision3D>(collider);
        // The beam starts without collision and unseen. FinishActivation shows it, but only the
        // spin event turns the collider on, so a beam that is merely ACTIVE touches nothing.
        collider->Active = 0;
    }
    if (Renderer* renderer = beamObject->GetRenderer())
    {
        BeamRenderer = CompHandle<Renderer>(renderer);
        renderer->Active = 0;
    }
}

void LaserTowerScenario::OnTowerEvent(const EventType& event)
{
    if (!Active)
        return;
    const std::string* name = LevelEventName(event);
    if (!name)
        return;
    // The names are tried in order and a match ends the search even when the state refuses it. If
    // activate and spin were both "go", a second "go" would stop at the ACTIVATE branch and never
    // spin the tower.
    if (*name == ScenarioActivateId)
    {
        if (TowerStatus != INACTIVE)
            return;
        if (Animation3D* animation = TowerAnimation.Get())
            animation->SetPlaying(true);
        TowerStatus = ACTIVATING;
    }
    else if (*name == ScenarioSpinId)
    {
        if (TowerStatus != ACTIVE)
            return;
        if (Collision3D* collider = BeamCollider.Get())
            collider->Active = 1;
        TowerStatus = SPINNING;
    }
    else if (*name == ScenarioDeactivateId)
    {
        // A deactivate that comes during the rise is dropped, not remembered; it has to be sent
        // again once the tower is ACTIVE.
        if (TowerStatus != ACTIVE && TowerStatus != SPINNING)
            return;
        if (Collision3D* collider = BeamCollider.Get())
            collider->Active = 0;
        if (Renderer* renderer = BeamRenderer.Get())
            renderer->Active = 0;
        // FinishActivation has already queued the END, so the scenario is closed by hand here
        // instead of through EndScenario.
        Active = 0;
        QueueLevelEvent(LEVEL_EVENT_START, ScenarioStringId);
        TowerEvents.Unsubscribe();
        TowerStatus = DEACTIVATED;
    }
}

void LaserTowerScenario::Update(float dt)
{
    if (!IsTriggered)
        return;
    if (TowerStatus == ACTIVATING)
    {
        // A tower without its rise animation takes the same way as one whose rise is over, so a
        // script waiting for the activation goes on.
        const Animation3D* animation = TowerAnimation.Get();
        if (animation && animation->IsPlaying())
            return;
        FinishActivation();
    }
    else if (TowerStatus == SPINNING)
    {
        // Scaled by dt, so the speed does not depend on the frame rate: at 22.5 degrees per second
        // a step of 0.02 s turns 0.45 degrees. The tower turns about z and the beam about y.
        const float turn = RotationSpeed * dt;
        if (Transform* tower = TowerTransform.Get())
            tower->RotateDegrees(0.0f, 0.0f, turn);
        if (Transform* beam = BeamTransform.Get())
            beam->RotateDegrees(0.0f, turn, 0.0f);
    }
}

void LaserTowerScenario::FinishActivation()
{
    if (Renderer* renderer = BeamRenderer.Get())
        renderer->Active = 1;
    QueueLevelEvent(LEVEL_EVENT_END, ScenarioStringId);
    TowerStatus = ACTIVE;
}

void LaserTowerScenario::OnDestroyed() { TowerEvents.Unsubscribe(); }

const char* LaserTowerScenario::GetTowerStatusText() const
{
    return TowerStatus >= INACTIVE && TowerStatus <= DEACTIVATED ? StatusWords[TowerStatus] : "UNKNOWN";
}

void LaserTowerScenario::SetTowerStatusText(const char* text)
{
    if (!text)
        return;
    std::string word(text);
    for (char& c : word)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    // The words differ, so at most one matches: "spinning" becomes "SPINNING" and gives 3. Only
    // the number changes; the beam's renderer and collider are left as they are.
    for (int32_t i = INACTIVE; i <= DEACTIVATED; ++i)
        if (word == StatusWords[i])
            TowerStatus = i;
}

void LaserTowerScenario::BuildFields()
{
    using C = LaserTowerScenario;
    AddIsTriggeredField();
    AddFloatField("RotationSpeed", &C::GetRotationSpeed, &C::SetRotationSpeed);
    AddField(MakeFieldDescriptor<C>("TowerStatus", FieldKind::Plain, &FieldText::CStringToText<C>,
                                    &FieldText::CStringFromText<C>, &C::GetTowerStatusText, &C::SetTowerStatusText));
    AddScenarioTriggerIdField();
    AddScenarioStringIdField();
    AddTextField("ScenarioActivateId", &C::GetScenarioActivateId, &C::SetScenarioActivateId);
    AddTextField("ScenarioSpinId", &C::GetScenarioSpinId, &C::SetScenarioSpinId);
    AddTextField("ScenarioDeactivateId", &C::GetScenarioDeactivateId, &C::SetScenarioDeactivateId);
}
